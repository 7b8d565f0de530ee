// A format's page bands and its own page range, made in code: the charges in force at each page
// count, the split, the author's arithmetic and the searches by them, the table's orders, and
// the rows of a format that does not print the page count. Every figure is worked out by hand.

#include "catalogue/CompareSources.h"
#include "common/Catalogues.h"
#include "common/ComparisonOrder.h"
#include "pricing/AuthorCopies.h"
#include "pricing/Comparison.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PlotGeometry.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"
#include "pricing/ServiceComparison.h"

#include <QtTest>

#include <cmath>
#include <numeric>
#include <random>

using namespace vopra;

namespace {

// The store's black-and-white paperback: $2.30 flat up to 108 pages, and from 110 pages $1.00
// and $0.012 for every page, none of them in the base price.
TBook FlatThenLinear()
{
    TBook book = BookPrices(2.30, 0.0);
    book.Bands = {TPageBand{110, 1.00, 0.012, 0}};
    return book;
}

// The store's terms: 60 % of the list price less printing, 50 % below 9.99, all of what remains
// to the author; its books have 24 to 828 pages, and a base price covers 100 of them unless a
// format says otherwise.
TTerms StoreTerms()
{
    TTerms terms;
    terms.SetDistributionRate(TDecimal::Parse(u"0.4"));
    terms.SetLowPriceBand(9.99, TDecimal::Parse(u"0.5"));
    terms.SetAuthorShare(TDecimal::Parse(u"1"));
    terms.SetPageRange(24, 828);
    return terms;
}

TCatalogue Catalogue(const QList<TBook>& books, const TTerms& terms = StoreTerms())
{
    return CatalogueMaker().Terms(terms).Formats(books);
}

} // namespace

class TestPageBands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The charges in force and the print cost they give: the shown cents and the exact decimal.
    void chargesAtThePageCount_data()
    {
        QTest::addColumn<TBook>("book");
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<int>("band");
        QTest::addColumn<qint32>("covered");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("exact");
        const TBook flat = FlatThenLinear();
        QTest::newRow("flat, 100 pages") << flat << 100 << 0 << 100 << qint64{230} << "2.3";
        QTest::newRow("flat, 108 pages") << flat << 108 << 0 << 100 << qint64{230} << "2.3";
        QTest::newRow("the page before the band") << flat << 109 << 0 << 100 << qint64{230} << "2.3";
        QTest::newRow("the band's first page") << flat << 110 << 1 << 0 << qint64{232} << "2.32";
        QTest::newRow("112 pages") << flat << 112 << 1 << 0 << qint64{234} << "2.344";
        QTest::newRow("280 pages") << flat << 280 << 1 << 0 << qint64{436} << "4.36";

        // From 300 pages $5.00 covering 300 of them, then $0.01 a page.
        TBook second = flat;
        second.Bands << TPageBand{300, 5.00, 0.01, 300};
        QTest::newRow("before the second band") << second << 299 << 1 << 0 << qint64{459} << "4.588";
        QTest::newRow("the second band's first page") << second << 300 << 2 << 300 << qint64{500} << "5";
        QTest::newRow("in the second band") << second << 350 << 2 << 300 << qint64{550} << "5.5";

        // A band that states no pages of its own takes the format's.
        TBook ownCovered = BookPrices(2.30, 0.0);
        ownCovered.PagesInBasePrice = 24;
        ownCovered.Bands = {TPageBand{110, 1.00, 0.012, std::nullopt}};
        QTest::newRow("a band with the format's pages")
            << ownCovered << 110 << 1 << 24 << qint64{203} << "2.032";
        QTest::newRow("below it, the format's own") << ownCovered << 100 << 0 << 24 << qint64{230} << "2.3";

        TBook covering = BookPrices(4.50, 0.012);
        covering.PagesInBasePrice = 24;
        QTest::newRow("the format's own pages, no band")
            << covering << 100 << 0 << 24 << qint64{541} << "5.412";
        QTest::newRow("the catalogue's pages")
            << BookPrices(4.50, 0.012) << 250 << 0 << 100 << qint64{630} << "6.3";
    }
    void chargesAtThePageCount()
    {
        QFETCH(TBook, book);
        QFETCH(qint32, pages);
        QFETCH(int, band);
        QFETCH(qint32, covered);
        QFETCH(qint64, cents);
        QFETCH(QString, exact);
        const TTerms terms = StoreTerms();
        const TPrintCharges charges = ChargesAt(book, pages, terms);
        QCOMPARE(charges.Band, band);
        QCOMPARE(charges.PagesInBasePrice, covered);
        QCOMPARE(ShownCents(PrintCost(pages, book, terms)), std::optional<qint64>(cents));
        QCOMPARE(DecimalText(ExactPrintCost(pages, charges)), exact);
        // The split's print cost and the exported one are these.
        QCOMPARE(ShownCents(SplitPrice(pages, book, 6.0, terms).NewBase), std::optional<qint64>(cents));
        QCOMPARE(DecimalText(ExactSplit(pages, book, 600, terms).PrintCost), exact);
    }

    // The main window's texts and the exported amounts at 112 pages: the band's $2.344.
    void theSplitByTheBandInForce()
    {
        const TBook book = FlatThenLinear();
        const TTerms terms = StoreTerms();
        // 6.00 is below 9.99: distribution takes 3.00, and 6.00 - 3.00 - 2.344 = 0.656 remains.
        const TSplitTexts texts = SplitTexts(112, &book, 6.0, terms, FormatSettings);
        QCOMPARE((QStringList{texts.PrintCost, texts.DistributionFees, texts.ServiceShare, texts.YourMake}),
                 (QStringList{"$02.34", "$03.00", "$00.00", "$00.66"}));
        // 5.99 - 2.995 - 2.344 = 0.651, exactly.
        const TExactSplit exact = ExactSplit(112, book, 599, terms);
        QCOMPARE((QStringList{DecimalText(exact.PrintCost), DecimalText(exact.Distribution),
                              DecimalText(exact.YourMake)}),
                 (QStringList{"2.344", "2.995", "0.651"}));
    }

    // Author Copies and the plot at 112 pages: the band's 2.344, shown $02.34, and Your Make at
    // $6.00 of 0.656, shown $00.66; a plot of another band's prices is another plot.
    void theOtherWindowsPriceByTheBandInForce()
    {
        const TBook book = FlatThenLinear();
        TAuthorCopiesInputs inputs;
        inputs.Copies = 10;
        const TAuthorCopies copies = AuthorCopies(inputs, 112, book, 6.0, StoreTerms());
        QCOMPARE(copies.PrintCostPerCopy, std::optional<qint64>(234));
        QCOMPARE(copies.ThroughStores, std::optional<qint64>(660));
        const QList<QPointF> curve = YourMakeCurve(112, book, StoreTerms(), {600, 600, 1});
        QCOMPARE(curve.size(), 1);
        QCOMPARE(ShownCents(curve.front().y()), std::optional<qint64>(66));
        TBook flatter = book;
        flatter.Bands.front().BasePrice = 0.90;
        QVERIFY(!(TPlotFormat{QStringLiteral("0"), book} == TPlotFormat{QStringLiteral("0"), flatter}));
    }

    // Break-even: 0.5 × price ≥ the print cost below 9.99. For $3.00 at 112 pages the low-price
    // band would need 0.5 × price ≥ 5.344, 10.688, beyond it; above it 0.6 × 9.99 - 2.344 = 3.65.
    void theSearchesByTheBandInForce_data()
    {
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<double>("target");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("break-even, flat at 108 pages") << 108 << 0.0 << qint64{460};
        QTest::newRow("break-even, the band at 112 pages") << 112 << 0.0 << qint64{469};
        QTest::newRow("break-even, the band at 280 pages") << 280 << 0.0 << qint64{872};
        QTest::newRow("$3.00, the band at 112 pages") << 112 << 3.0 << qint64{999};
        QTest::newRow("$3.00, the band at 280 pages") << 280 << 3.0 << qint64{1227};
    }
    void theSearchesByTheBandInForce()
    {
        QFETCH(qint32, pages);
        QFETCH(double, target);
        QFETCH(qint64, cents);
        const TPriceSearch found = target == 0
                                       ? BreakEvenPrice(pages, FlatThenLinear(), StoreTerms())
                                       : PriceForTarget(pages, FlatThenLinear(), StoreTerms(), target);
        QVERIFY(found.Found);
        QCOMPARE(found.Cents, cents);
    }

    // A format's range lies within the catalogue's; it takes the catalogue's ends it states none of.
    void aFormatsPageRange_data()
    {
        QTest::addColumn<std::optional<qint32>>("min");
        QTest::addColumn<std::optional<qint32>>("max");
        QTest::addColumn<qint32>("from");
        QTest::addColumn<qint32>("to");
        QTest::newRow("none of its own") << std::optional<qint32>() << std::optional<qint32>() << 24 << 828;
        QTest::newRow("a hardcover's")
            << std::optional<qint32>(75) << std::optional<qint32>(550) << 75 << 550;
        QTest::newRow("its most pages alone")
            << std::optional<qint32>() << std::optional<qint32>(40) << 24 << 40;
        QTest::newRow("beyond the catalogue's")
            << std::optional<qint32>(10) << std::optional<qint32>(900) << 24 << 828;
    }
    void aFormatsPageRange()
    {
        QFETCH(std::optional<qint32>, min);
        QFETCH(std::optional<qint32>, max);
        QFETCH(qint32, from);
        QFETCH(qint32, to);
        TBook book;
        book.MinPages = min;
        book.MaxPages = max;
        const TPageRange range = PageRangeOf(book, StoreTerms());
        QCOMPARE(range, (TPageRange{from, to}));
        QVERIFY(range.Holds(from) && range.Holds(to) && !range.Holds(from - 1) && !range.Holds(to + 1));
        QCOMPARE(FormatRangeText(range),
                 QStringLiteral("This format prints %1 to %2 pages.").arg(from).arg(to));
    }

    // The tooltip's lines, the prices as the fields show them.
    void theBandsListed()
    {
        TBook book = FlatThenLinear();
        book.Bands << TPageBand{300, 5.00, 0.01, 300};
        QCOMPARE(BandsText(book, StoreTerms(), FormatSettings),
                 QStringLiteral("Below 110 pages: Base Price $2.30, Price Per Page (> 100) $0.000\n"
                                "From 110 pages: Base Price $1.00, Price Per Page (> 0) $0.012\n"
                                "From 300 pages: Base Price $5.00, Price Per Page (> 300) $0.010"));
        QVERIFY(BandsText(BookPrices(4.5, 0.012), StoreTerms(), FormatSettings).isEmpty());
    }

    // At 112 pages: the flat-then-linear $2.344, a flat $2.34, and $1.00 + 112 × $0.012 with no
    // page in the base price, $2.344; a format of 24 to 100 pages, the cheapest, goes last.
    void theTableOrdersByTheBandInForce_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("Base Price") << int(BaseColumn) << false << QList<int>{1, 0, 2, 3};
        QTest::newRow("Base Price, descending") << int(BaseColumn) << true << QList<int>{0, 2, 1, 3};
        QTest::newRow("Your Make") << int(YouColumn) << false << QList<int>{0, 2, 1, 3};
        QTest::newRow("Break-even Price") << int(BreakEvenColumn) << false << QList<int>{1, 0, 2, 3};
        QTest::newRow("Break-even Price, descending")
            << int(BreakEvenColumn) << true << QList<int>{0, 2, 1, 3};
    }
    void theTableOrdersByTheBandInForce()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QList<int>, order);
        TBook perCopy = BookPrices(1.00, 0.012);
        perCopy.PagesInBasePrice = 0;
        TBook short_ = BookPrices(0.50, 0.0);
        short_.MaxPages = 100;
        const TCatalogue catalogue = Catalogue({FlatThenLinear(), BookPrices(2.34, 0.0), perCopy, short_});
        TComparison comparison(catalogue);
        comparison.SetInputs({112, 6.0, 1.0, 0.0}, FormatSettings);
        QCOMPARE(Entries(comparison, column, descending), order);
        QVERIFY(comparison.HasOwnPageRanges());
        QVERIFY(!comparison.PrintsPageCount(3) && comparison.PrintsPageCount(0));
        // 1.00 + 112 × 0.012 = 2.344: $4.69 breaks even, as the flat-then-linear format does.
        QCOMPARE(comparison.Row(2).Value(BreakEvenColumn), CentPrice(469));
        QCOMPARE(comparison.ExactValueTexts(0)[CellOf(BaseColumn)], QStringLiteral("2.344"));
        // At 100 pages every format prints the page count, the flat one at $2.30.
        comparison.SetInputs({100, 6.0, 1.0, 0.0}, FormatSettings);
        QVERIFY(comparison.PrintsPageCount(3));
        QCOMPARE(comparison.Row(0).Text(BaseColumn), QStringLiteral("$02.30"));
    }

    // Formats with bands, pages of their own and ranges of their own, here and in the catalogue
    // compared with: along every order by an amount, the rows whose formats print the page count
    // first, then the others, each by its value never falling (rising descending), and the rows
    // without the amount last.
    void everyAmountOrderFollowsTheValuesWithBands()
    {
        std::mt19937 random(11);
        const auto books = [&random] {
            QList<TBook> made;
            for (int i = 0; i < 80; ++i) {
                TBook book = BookPrices(static_cast<double>(random() % 800) / 100,
                                        static_cast<double>(random() % 30) / 1000);
                if (random() % 3 == 0)
                    book.PagesInBasePrice = static_cast<qint32>(random() % 200);
                qint32 from = 0;
                for (int band = static_cast<int>(random() % 4); band > 0; --band) {
                    from += 1 + static_cast<qint32>(random() % 250);
                    std::optional<qint32> covered;
                    if (random() % 2 == 0)
                        covered = static_cast<qint32>(random() % 300);
                    book.Bands << TPageBand{from, static_cast<double>(random() % 900) / 100,
                                            static_cast<double>(random() % 20) / 1000, covered};
                }
                if (random() % 4 == 0) {
                    book.MinPages = 24 + static_cast<qint32>(random() % 100);
                    book.MaxPages = *book.MinPages + static_cast<qint32>(random() % 400);
                }
                made << book;
            }
            return made;
        };
        const TCatalogue catalogue = Catalogue(books());
        const TCatalogue other = Catalogue(books());
        TComparison comparison(catalogue);
        comparison.SetOther(&other);
        for (const qint32 pages : {24, 109, 110, 317, 828}) {
            for (const double price : {0.0, 5.99, 19.99}) {
                comparison.SetInputs({pages, price, 2.0, 30.0}, FormatSettings);
                for (const TColumnDescription& description : ColumnDescriptions()) {
                    if (description.Kind != TColumnKind::Amount)
                        continue;
                    const int column = description.Column;
                    for (const bool descending : {true, false}) {
                        const QByteArray where =
                            QStringLiteral("%1 pages, price %2, column %3%4")
                                .arg(pages)
                                .arg(price)
                                .arg(column)
                                .arg(descending ? QStringLiteral(" descending") : QString())
                                .toLatin1();
                        int group = 0; // 0 printing the page count, 1 not, 2 without the amount
                        double previous = descending ? HUGE_VAL : -HUGE_VAL;
                        for (const int entry : Entries(comparison, column, descending)) {
                            const TCompareRow& row = comparison.Row(entry);
                            const int now = !row.HasValue(column)               ? 2
                                            : comparison.PrintsPageCount(entry) ? 0
                                                                                : 1;
                            QVERIFY2(now >= group, where.constData());
                            if (now != group)
                                previous = descending ? HUGE_VAL : -HUGE_VAL;
                            group = now;
                            if (now == 2)
                                continue;
                            const double value = row.Value(column);
                            QVERIFY2(descending ? value <= previous : value >= previous, where.constData());
                            previous = value;
                        }
                    }
                }
            }
        }
    }

    // Several catalogues: a row whose format does not print the page count goes after every row
    // that does, of any catalogue, and says why; the catalogue's other rows stay among them.
    void aRowOfAFormatThatDoesNotPrintThePageCount()
    {
        const TCatalogue main = Catalogue({BookPrices(4.0, 0.0), BookPrices(9.0, 0.0)});
        TBook hardcover = BookPrices(1.0, 0.0);
        hardcover.MinPages = 75;
        hardcover.MaxPages = 550;
        TTerms acme = StoreTerms();
        acme.SetService(QStringLiteral("Acme"));
        TCompareSources set(main, QStringLiteral("main.ini"));
        set.Add(QStringLiteral("acme.ini"), Catalogue({hardcover, BookPrices(6.0, 0.0)}, acme));
        TServiceComparison services(set);
        services.SetInputs({600, 20.0, 1.0, 0.0}, FormatSettings);
        QVERIFY(services.PrintsPageCount(1));
        QVERIFY(!services.PrintsPageCount(1, 0) && services.PrintsPageCount(1, 1));
        QCOMPARE(services.OutOfRangeText(1, 0),
                 QStringLiteral("Acme does not print 600 pages in this format: its books have 75 to 550."));
        QVERIFY(services.OutOfRangeText(1, 1).isEmpty());
        // By the print cost: 4, 6, 9, then the hardcover's 1 either way.
        const QList<QPair<int, int>> ascending{{0, 0}, {1, 1}, {0, 1}, {1, 0}};
        const QList<QPair<int, int>> descending{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (const bool down : {false, true}) {
            services.Order(BaseColumn, down);
            QList<QPair<int, int>> rows;
            for (int rank = 0; rank < services.EntryCount(); ++rank) {
                const auto [catalogue, entry] = services.Locate(services.EntryAt(rank));
                rows << qMakePair(catalogue, entry);
            }
            QCOMPARE(rows, down ? descending : ascending);
        }
        // Its amounts are worked out all the same.
        QCOMPARE(services.Row(services.EntryOf(1, 0)).Text(BaseColumn), QStringLiteral("$01.00"));
        services.SetInputs({500, 20.0, 1.0, 0.0}, FormatSettings);
        QVERIFY(services.PrintsPageCount(1, 0));
        QVERIFY(services.OutOfRangeText(1, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPageBands)
#include "tst_pagebands.moc"
