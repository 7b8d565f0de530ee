// Several catalogues side by side, each under its own terms: every order of the rows against
// working out every row and sorting, the rows of a catalogue that does not print the page
// count, and each channel of a catalogue as a service of its own.

#include "catalogue/CompareSources.h"
#include "catalogue/ConfigLoader.h"
#include "common/Catalogues.h"
#include "common/ScratchDir.h"
#include "pricing/ServiceComparison.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

using namespace vopra;

namespace {

// A catalogue file of `count` formats with random prices, many of them equal, under `terms`.
QByteArray RandomCatalogue(std::mt19937& random, int count, const char* terms)
{
    CatalogueText text;
    text.General(terms);
    for (int i = 0; i < count; ++i)
        text.Format("Quality=Q" + QByteArray::number(random() % 7)
                    + "\nStyle=" + (random() % 2 ? "paperback" : "Paperback")
                    + "\nBasePrice=" + QByteArray::number(static_cast<int>(random() % 900) / 100.0)
                    + "\nPricePerPage=" + QByteArray::number(static_cast<int>(random() % 30) / 1000.0));
    return text;
}

// The rows' sort keys as the order shows them: the group (in range, out of range, no amount),
// then the value, negated descending.
std::pair<int, double> KeyOf(const TServiceComparison& services, int entry, int column, bool descending)
{
    const TCompareRow& row = services.Row(entry);
    if (!row.Error.isEmpty() || !row.HasValue(column))
        return {2, 0.0};
    const double value = row.Value(column);
    return {services.PrintsPageCount(services.Locate(entry).first) ? 0 : 1, descending ? -value : value};
}

// Terms that give the author everything after distribution and printing, the base price
// covering no page, with distribution at `rate`.
TTerms AllToTheAuthor(const QString& service, const char16_t* rate)
{
    TTerms terms;
    terms.SetService(service);
    terms.SetAuthorShare(TDecimal::Parse(u"1"));
    terms.SetPagesInBasePrice(0);
    terms.SetDistributionRate(TDecimal::Parse(rate));
    return terms;
}

} // namespace

class TestServiceComparison : public QObject {
    Q_OBJECT

    TScratchDir dir_;

private Q_SLOTS:
    void everyAmountOrderIsTheOrderOfEveryRowsValue()
    {
        std::mt19937 random(17);
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), RandomCatalogue(random, 40, ""));
        const TCatalogue main = ReadCatalogueFile(mainFile, TFormatSettings());
        TCompareSources set(main, mainFile);
        set.Add(dir_.Place(QStringLiteral("store.ini"),
                           RandomCatalogue(random, 50,
                                           "Service=Store\nDistributionRate=0.4\nLowPriceBelow=9.99\n"
                                           "LowPriceDistributionRate=0.6\nAuthorShare=0.6")),
                TFormatSettings());
        set.Add(
            dir_.Place(QStringLiteral("taxed.ini"),
                       RandomCatalogue(random, 30,
                                       "Service=Taxed\nSalesTax=0.07\nAuthorShare=1\nPagesInBasePrice=24\n"
                                       "MinPages=24\nMaxPages=300")),
            TFormatSettings());
        TServiceComparison services(set);
        QCOMPARE(services.EntryCount(), 120);
        // Each order at every price in turn, so that an order kept from the last price is checked too.
        for (const qint32 pages : {100, 317}) {
            for (const TColumnDescription& description : ColumnDescriptions()) {
                if (description.Cell < 0)
                    continue;
                const int column = description.Column;
                for (const bool descending : {false, true}) {
                    for (const double price : {5.99, 12.49, 250.0}) {
                        services.SetInputs({pages, price, 3.0, 40.0}, FormatSettings);
                        const QByteArray where =
                            QStringLiteral("%1 pages, price %2, column %3%4")
                                .arg(pages)
                                .arg(price)
                                .arg(column)
                                .arg(descending ? QStringLiteral(" descending") : QString())
                                .toLatin1();
                        services.Order(column, descending);
                        QList<int> order;
                        QList<std::pair<int, double>> keys;
                        for (int rank = 0; rank < services.EntryCount(); ++rank) {
                            order << services.EntryAt(rank);
                            keys << KeyOf(services, order.back(), column, descending);
                        }
                        // Every row once, and the keys as sorting every row's gives them.
                        QList<int> entries = order;
                        std::sort(entries.begin(), entries.end());
                        QList<int> all(services.EntryCount());
                        std::iota(all.begin(), all.end(), 0);
                        QVERIFY2(entries == all, where.constData());
                        QList<std::pair<int, double>> sorted;
                        for (int entry = 0; entry < services.EntryCount(); ++entry)
                            sorted << KeyOf(services, entry, column, descending);
                        std::sort(sorted.begin(), sorted.end());
                        QVERIFY2(keys == sorted, where.constData());
                        // A row asked for out of turn is the same, and each entry's rank is its row.
                        for (const int rank : {services.EntryCount() / 2, 3, services.EntryCount() - 1})
                            QVERIFY2(services.EntryAt(rank) == order[rank], where.constData());
                        for (int rank = 0; rank < services.EntryCount(); ++rank)
                            QVERIFY2(services.RankOf(order[rank]) == rank, where.constData());
                    }
                }
            }
        }
    }

    // By a text, the rows of all catalogues together as QString::compare with case aside orders
    // the texts, ties by catalogue; by the service, the catalogues' rows together by name, each in
    // its catalogue's order; by the index and unsorted, catalogue after catalogue.
    void theTextOrdersRankEveryRowTogether_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("unsorted") << -1;
        QTest::newRow("index") << int(IndexColumn);
        QTest::newRow("quality") << int(QualityColumn);
        QTest::newRow("style") << int(StyleColumn);
        QTest::newRow("service") << int(ServiceColumn);
    }
    void theTextOrdersRankEveryRowTogether()
    {
        QFETCH(int, column);
        std::mt19937 random(29);
        const QString mainFile =
            dir_.Place(QStringLiteral("zeta.ini"), RandomCatalogue(random, 25, "Service=Zeta"));
        const TCatalogue main = ReadCatalogueFile(mainFile, TFormatSettings());
        TCompareSources set(main, mainFile);
        set.Add(dir_.Place(QStringLiteral("alpha.ini"), RandomCatalogue(random, 15, "Service=alpha")),
                TFormatSettings());
        set.Add(dir_.Place(QStringLiteral("mid.ini"), RandomCatalogue(random, 20, "Service=Mid")),
                TFormatSettings());
        TServiceComparison services(set);
        services.SetInputs({120, 9.99, 1.0, 0.0}, FormatSettings);
        const auto text = [&](int entry) {
            const auto [catalogue, part] = services.Locate(entry);
            return column == ServiceColumn ? services.ServiceName(catalogue)
                                           : services.Part(catalogue).Text(part, column);
        };
        for (const bool descending : {false, true}) {
            services.Order(column, descending);
            QList<int> order;
            for (int rank = 0; rank < services.EntryCount(); ++rank)
                order << services.EntryAt(rank);
            // The order a stable sort of every entry by its text gives; descending, the texts
            // reversed and ties still by catalogue, then by each catalogue's order.
            QList<int> expected(services.EntryCount());
            std::iota(expected.begin(), expected.end(), 0);
            if (column == IndexColumn && descending)
                std::reverse(expected.begin(), expected.end());
            if (column >= 0 && ColumnDescription(column).Order == TColumnOrder::Text) {
                std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                    const int compared = QString::compare(text(a), text(b), Qt::CaseInsensitive);
                    return descending ? compared > 0 : compared < 0;
                });
            }
            QCOMPARE(order, expected);
            for (int rank = 0; rank < services.EntryCount(); ++rank)
                QCOMPARE(services.RankOf(order[rank]), rank);
        }
        if (column == ServiceColumn) {
            services.Order(column, false);
            QCOMPARE(services.Locate(services.EntryAt(0)).first, 1);  // alpha
            QCOMPARE(services.Locate(services.EntryAt(15)).first, 2); // Mid
            QCOMPARE(services.Locate(services.EntryAt(35)).first, 0); // Zeta
        }
    }

    // At 317 pages the taxed catalogue prints none of its books: every one after every in-range
    // row by any amount, either way, and said why, its name as written ("%2" a marker of no
    // message).
    void aCatalogueThatDoesNotPrintThePageCount()
    {
        std::mt19937 random(5);
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), RandomCatalogue(random, 10, ""));
        const TCatalogue main = ReadCatalogueFile(mainFile, TFormatSettings());
        TCompareSources set(main, mainFile);
        set.Add(dir_.Place(QStringLiteral("short.ini"),
                           RandomCatalogue(random, 10, "Service=Short %2 Runs\nMinPages=24\nMaxPages=300")),
                TFormatSettings());
        TServiceComparison services(set);
        services.SetInputs({317, 30.0, 1.0, 0.0}, FormatSettings);
        QVERIFY(services.PrintsPageCount(0));
        QVERIFY(!services.PrintsPageCount(1));
        QCOMPARE(services.OutOfRangeText(1),
                 QStringLiteral("Short %2 Runs does not print 317 pages: its books have 24 to 300."));
        QVERIFY(services.OutOfRangeText(0).isEmpty());
        for (const bool descending : {false, true}) {
            services.Order(YouColumn, descending);
            for (int rank = 0; rank < 20; ++rank)
                QCOMPARE(services.Locate(services.EntryAt(rank)).first, rank < 10 ? 0 : 1);
        }
        // Its rows are worked out all the same.
        QVERIFY(services.Row(services.EntryOf(1, 0)).HasValue(YouColumn));
        services.SetInputs({300, 30.0, 1.0, 0.0}, FormatSettings);
        QVERIFY(services.PrintsPageCount(1));
    }

    // Rows made ahead, the catalogues' on threads, are the rows each catalogue makes when one is
    // asked for; the steps rise to the end, and a stop raises EAbort.
    void rowsMadeAheadAreTheRowsMadeWhenAskedFor()
    {
        std::mt19937 random(29);
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), RandomCatalogue(random, 300, ""));
        const TCatalogue main = ReadCatalogueFile(mainFile, TFormatSettings());
        TCompareSources set(main, mainFile);
        // More rows than one step makes.
        set.Add(dir_.Place(QStringLiteral("store.ini"),
                           RandomCatalogue(random, 20000, "Service=Store\nDistributionRate=0.4")),
                TFormatSettings());
        set.Add(dir_.Place(QStringLiteral("taxed.ini"),
                           RandomCatalogue(random, 700, "Service=Taxed\nSalesTax=0.07\nAuthorShare=1")),
                TFormatSettings());
        const TCompareInputs inputs{250, 14.99, 6.0, 500.0, TPriceEnding::NinetyNine};
        TServiceComparison ahead(set);
        ahead.SetInputs(inputs, FormatSettings);
        QStringList steps;
        ahead.MakeRows([&](qint64 done, qint64 total) {
            steps << QStringLiteral("%1 of %2").arg(done).arg(total);
            return true;
        });
        QCOMPARE(steps, (QStringList{"8192 of 20000", "16384 of 20000", "20000 of 20000"}));
        TServiceComparison asked(set);
        asked.SetInputs(inputs, FormatSettings);
        QCOMPARE(ahead.EntryCount(), 21000);
        for (int entry = 0; entry < asked.EntryCount(); ++entry) {
            const TCompareRow& made = ahead.Row(entry);
            const TCompareRow& row = asked.Row(entry);
            QCOMPARE(made.Error, row.Error);
            QCOMPARE(made.Texts, row.Texts);
            QCOMPARE(made.Valid, row.Valid);
            for (std::size_t cell = 0; cell < row.Values.size(); ++cell)
                QCOMPARE(std::bit_cast<quint64>(made.Values[cell]), std::bit_cast<quint64>(row.Values[cell]));
        }
        TServiceComparison stopped(set);
        QVERIFY_THROWS_EXCEPTION(EAbort, stopped.MakeRows([](qint64, qint64) { return false; }));
    }
    // Each channel of each catalogue is a service, on the catalogue's formats under the
    // channel's distribution, ranked with the others. At 200 pages and $15.00, all to the
    // author after distribution and printing: Printer's paperback prints for 1 + 200 * 0.012 =
    // 3.40 and its hardcover for 5.5 + 200 * 0.02 = 9.50, Wholesale's format for 2 + 200 * 0.01
    // = 4.00. Through Printer's store (40 %) the paperback makes 15 - 6 - 3.40 = 5.60, the
    // hardcover 15 - 6 - 9.50 = -0.50; through its expanded distribution (60 %) 15 - 9 - 3.40 =
    // 2.60 and -3.50; Wholesale makes 15 - 6 - 4 = 5.00 at 40 % and 15 - 8.25 - 4 = 2.75 at 55 %.
    void channelsAreRankedAsServices()
    {
        TTerms store = AllToTheAuthor(QStringLiteral("Printer"), u"0.4");
        store.SetLowPriceBand(9.99, TDecimal::Parse(u"0.5"));
        const TCatalogue printer =
            CatalogueMaker()
                .Terms(store)
                .Formats({Format(QStringLiteral("Paperback"), 1, 0.012),
                          Format(QStringLiteral("Hardcover"), 5.5, 0.02)})
                .FirstChannel(QStringLiteral("Store"))
                // Its own distribution, and no price band.
                .Channel(QStringLiteral("Expanded"), AllToTheAuthor(QStringLiteral("Printer"), u"0.6"));
        TCatalogue wholesale =
            CatalogueMaker()
                .Terms(AllToTheAuthor(QStringLiteral("Wholesale"), u"0.4"))
                .Format(Format(QStringLiteral("Trade"), 2, 0.01))
                .FirstChannel(QStringLiteral("40 %"))
                .Channel(QStringLiteral("55 %"), AllToTheAuthor(QStringLiteral("Wholesale"), u"0.55"));
        TCompareSources sources(printer, QStringLiteral("printer.ini"));
        sources.Add(QStringLiteral("wholesale.ini"), std::move(wholesale));
        TServiceComparison services(sources);
        QCOMPARE(services.Count(), 4);
        QCOMPARE(services.EntryCount(), 2 + 2 + 1 + 1);

        const auto shown = [&services](int column) {
            QStringList rows;
            for (int rank = 0; rank < services.EntryCount(); ++rank) {
                const auto [service, entry] = services.Locate(services.EntryAt(rank));
                rows << QStringLiteral("%1 %2 %3")
                            .arg(services.ServiceName(service),
                                 services.Part(service).Text(entry, QualityColumn),
                                 services.Part(service).Row(entry).Text(column));
            }
            return rows;
        };
        services.SetInputs({200, 15.0, 1.0, 0.0}, FormatSettings);
        services.Order(YouColumn, true);
        QCOMPARE(shown(YouColumn),
                 (QStringList{"Printer: Store Paperback $05.60", "Wholesale: 40 % Trade $05.00",
                              "Wholesale: 55 % Trade $02.75", "Printer: Expanded Paperback $02.60",
                              "Printer: Store Hardcover -$00.50", "Printer: Expanded Hardcover -$03.50"}));
        // Below $9.99 the store takes half, its expanded distribution still 60 %: at $8.00 the
        // paperback makes 8 - 4 - 3.40 = 0.60 and 8 - 4.80 - 3.40 = -0.20. It breaks even at
        // 3.40 / 0.5 = 6.80 in the store's band and at 3.40 / 0.4 = 8.50 beyond.
        services.SetInputs({200, 8.0, 1.0, 0.0}, FormatSettings);
        services.Order(-1, false);
        const int storePaperback = services.EntryOf(0, 0);
        const int expandedPaperback = services.EntryOf(1, 0);
        QCOMPARE(services.Row(storePaperback).Text(YouColumn), QStringLiteral("$00.60"));
        QCOMPARE(services.Row(expandedPaperback).Text(YouColumn), QStringLiteral("-$00.20"));
        QCOMPARE(services.Row(storePaperback).Text(BreakEvenColumn), QStringLiteral("$06.80"));
        QCOMPARE(services.Row(expandedPaperback).Text(BreakEvenColumn), QStringLiteral("$08.50"));
        // The channels share the catalogue's formats, texts and all.
        QCOMPARE(&services.Part(0).BookOf(1), &services.Part(1).BookOf(1));

        // Compared with another catalogue, the one service is the main window's channel against
        // the other's of the same name: Expanded at 60 % against 50 %, the paperback making
        // 15 - 9 - 3.40 = 2.60 and 15 - 7.50 - 3.40 = 4.10.
        TCatalogue newer =
            CatalogueMaker()
                .Terms(store)
                .Format(Format(QStringLiteral("Paperback"), 1, 0.012))
                .Channel(QStringLiteral("Expanded"), AllToTheAuthor(QStringLiteral("Printer"), u"0.5"));
        sources.CompareWith(QStringLiteral("newer.ini"), std::move(newer));
        sources.SetMainChannel(1);
        services.Rebuild();
        services.SetInputs({200, 15.0, 1.0, 0.0}, FormatSettings);
        QCOMPARE(services.Count(), 1);
        QCOMPARE(services.Row(0).Text(YouColumn), QStringLiteral("$02.60"));
        QCOMPARE(services.Row(0).Text(OtherYouColumn), QStringLiteral("$04.10"));
        QCOMPARE(services.Row(0).Text(ChangeColumn), QStringLiteral("$01.50"));
    }
};

QTEST_GUILESS_MAIN(TestServiceComparison)
#include "tst_servicecomparison.moc"
