// The comparison of 100,000 formats without a window: each order the table can be sorted in,
// the first time (a text column's ranks made then) and again, and what a keystroke in the page
// count costs while sorted by an amount (the rows shown computed, the order made again), with
// page bands too, and
// the pairing of its formats with those of a new price list of as many; and the same keystroke
// and a price step with three such catalogues side by side, each under its own terms.
//
//   ./build/dev/bench/bench_comparison

#include "LargeCatalogue.h"
#include "ThreadTime.h"
#include "catalogue/CompareSources.h"
#include "pricing/CatalogueMatch.h"
#include "pricing/Comparison.h"
#include "pricing/ServiceComparison.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace vopra;

namespace {

constexpr qint32 FormatCount = 100'000;

QString Summary(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("median %1, max %2 ms, %3 runs")
        .arg(ms[ms.size() / 2], 0, 'f', 2)
        .arg(ms.back(), 0, 'f', 2)
        .arg(ms.size());
}

// A new price list made from `catalogue`: every format repriced, the formats shuffled when asked,
// `changed` of them removed and as many added under a name the catalogue does not hold. The
// count stays, so the section numbers do too.
TCatalogue NewPriceList(TCatalogue catalogue, bool shuffled, int changed)
{
    std::mt19937 random(11);
    const auto anywhere = [&] { return static_cast<qsizetype>(random() % quint64(catalogue.Books.size())); };
    if (shuffled)
        std::shuffle(catalogue.Books.begin(), catalogue.Books.end(), random);
    for (TBook& book : catalogue.Books)
        book.BasePrice += 0.25;
    for (int i = 0; i < changed; ++i)
        catalogue.Books.removeAt(anywhere());
    for (int i = 0; i < changed; ++i) {
        TBook added = catalogue.Books.at(anywhere());
        added.Quality = QStringLiteral("Economy");
        catalogue.Books.insert(anywhere(), added);
    }
    return catalogue;
}

} // namespace

class BenchComparison : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("distinct");
        QTest::newRow("Index") << int(IndexColumn) << false;
        QTest::newRow("Quality") << int(QualityColumn) << false;
        QTest::newRow("Paper Size") << int(PaperSizeColumn) << false;
        QTest::newRow("Quality, every one distinct") << int(QualityColumn) << true;
        QTest::newRow("Base Price") << int(BaseColumn) << false;
        QTest::newRow("Your Make") << int(YouColumn) << false;
    }
    void order()
    {
        QFETCH(int, column);
        QFETCH(bool, distinct);
        TCatalogue catalogue = LargeCatalogue(FormatCount, distinct);
        SeparateTexts(catalogue);
        TComparison comparison(catalogue);
        comparison.SetInputs({250, 19.99, 1.0}, FormatSettings);
        std::vector<int> order;
        QList<double> first;
        QList<double> again;
        for (int run = 0; run < 10; ++run) {
            comparison.Rebuild();
            comparison.SetInputs({250, 19.99, 1.0}, FormatSettings);
            double start = ThreadMs();
            comparison.Order(column, false, order);
            first << ThreadMs() - start;
            start = ThreadMs();
            comparison.Order(column, true, order);
            again << ThreadMs() - start;
        }
        QCOMPARE(order.size(), std::size_t(FormatCount));
        qInfo("first order (keys made): %s", qPrintable(Summary(first)));
        qInfo("the other way: %s", qPrintable(Summary(again)));
    }

    void keystrokeWhileSortedByAnAmount_data()
    {
        QTest::addColumn<bool>("bands");
        QTest::newRow("without bands") << false;
        QTest::newRow("every format with two bands and a range of its own") << true;
    }
    void keystrokeWhileSortedByAnAmount()
    {
        QFETCH(bool, bands);
        TCatalogue catalogue = LargeCatalogue(FormatCount);
        SeparateTexts(catalogue);
        if (bands) {
            // Flat up to 119 pages, then a charge per copy and every page, then from 140 pages
            // a base price of its own covering 140; a few formats print up to 130 pages only.
            for (qsizetype i = 0; i < catalogue.Books.size(); ++i) {
                TBook& book = catalogue.Books[i];
                book.Bands = {TPageBand{120, book.BasePrice / 2, book.PricePerPage, 0},
                              TPageBand{140, book.BasePrice, book.PricePerPage / 2, 140}};
                if (i % 16 == 0)
                    book.MaxPages = 130;
            }
        }
        TComparison comparison(catalogue);
        std::vector<int> order;
        QList<double> keystrokes;
        for (int run = 0; run < 60; ++run) {
            const double start = ThreadMs();
            comparison.SetInputs({100 + run, 19.99, 1.0}, FormatSettings);
            comparison.Order(YouColumn, false, order);
            // The rows a window shows.
            for (int row = 0; row < 40; ++row)
                QVERIFY(comparison.Row(order[row]).Error.isEmpty());
            keystrokes << ThreadMs() - start;
        }
        qInfo("a new page count, the order by Your Make and 40 rows: %s", qPrintable(Summary(keystrokes)));
    }

    // A keystroke in the page count and a price step while sorted by Your Make: the new inputs,
    // the order, and the 40 rows a window shows, with one catalogue, with three, and with three
    // of two sales channels each.
    void servicesWhileSortedByYourMake_data()
    {
        QTest::addColumn<int>("catalogues");
        QTest::addColumn<bool>("channels");
        QTest::newRow("one catalogue") << 1 << false;
        QTest::newRow("three catalogues") << 3 << false;
        QTest::newRow("three catalogues of two channels") << 3 << true;
    }
    void servicesWhileSortedByYourMake()
    {
        QFETCH(int, catalogues);
        QFETCH(bool, channels);
        // A second channel that pays the author less of each sale.
        const auto twoChannels = [channels](TCatalogue& catalogue) {
            if (!channels)
                return;
            TChannel expanded{QStringLiteral("Expanded"), catalogue.Terms};
            expanded.Terms.SetDistributionRate(TDecimal::Parse(u"0.6"));
            catalogue.Channels << expanded;
        };
        TCatalogue main = LargeCatalogue(FormatCount);
        SeparateTexts(main);
        twoChannels(main);
        TCompareSources set(main, QStringLiteral("main.ini"));
        if (catalogues == 3) {
            TCatalogue store = LargeCatalogue(FormatCount);
            SeparateTexts(store);
            store.Terms.SetAuthorShare(TDecimal::Parse(u"0.6"));
            store.Terms.SetDistributionRate(TDecimal::Parse(u"0.4"));
            twoChannels(store);
            set.Add(QStringLiteral("store.ini"), std::move(store));
            TCatalogue taxed = LargeCatalogue(FormatCount);
            SeparateTexts(taxed);
            taxed.Terms.SetSalesTax(TDecimal::Parse(u"0.07"));
            twoChannels(taxed);
            set.Add(QStringLiteral("taxed.ini"), std::move(taxed));
        }
        TServiceComparison services(set);
        const auto showRows = [&] {
            for (int row = 0; row < 40; ++row)
                QVERIFY(services.Row(services.EntryAt(row)).Error.isEmpty());
        };
        // On the clock: other catalogues are ordered on other threads, which this thread's
        // processor time would leave out.
        QList<double> keystrokes;
        QList<double> steps;
        QElapsedTimer clock;
        for (int run = 0; run < 40; ++run) {
            clock.start();
            services.SetInputs({100 + run, 19.99, 1.0}, FormatSettings);
            services.Order(YouColumn, true);
            showRows();
            keystrokes << static_cast<double>(clock.nsecsElapsed()) / 1e6;
            clock.start();
            services.SetInputs({100 + run, 20.0, 1.0}, FormatSettings);
            services.Order(YouColumn, true);
            showRows();
            steps << static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        qInfo("a new page count: %s", qPrintable(Summary(keystrokes)));
        qInfo("a price step: %s", qPrintable(Summary(steps)));
    }

    void match_data()
    {
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<bool>("shuffled");
        QTest::newRow("few names, shuffled") << false << true;
        QTest::newRow("every Quality distinct, in order") << true << false;
        QTest::newRow("every Quality distinct, shuffled") << true << true;
    }
    void match()
    {
        QFETCH(bool, distinct);
        QFETCH(bool, shuffled);
        constexpr int Changed = 50;
        TCatalogue current = LargeCatalogue(FormatCount, distinct);
        TCatalogue other = NewPriceList(current, shuffled, Changed);
        SeparateTexts(current);
        SeparateTexts(other);
        QList<double> ms;
        TCatalogueMatch match;
        for (int run = 0; run < 15; ++run) {
            const double start = ThreadMs();
            match = MatchCatalogues(current, other);
            ms << ThreadMs() - start;
        }
        QCOMPARE(std::count(match.OtherOf.cbegin(), match.OtherOf.cend(), -1), Changed);
        QCOMPARE(match.OnlyInOther.size(), std::size_t(Changed));
        qInfo("100,000 formats against a new price list of as many: %s", qPrintable(Summary(ms)));
    }
};

QTEST_GUILESS_MAIN(BenchComparison)
#include "bench_comparison.moc"
