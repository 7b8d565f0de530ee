// Every format side by side without a window: which entries a catalogue gives, what a row
// holds, and the orders, checked against literal figures and, for the text columns, against
// QString's own case-insensitive comparison.

#include "common/Catalogues.h"
#include "common/ComparisonOrder.h"
#include "pricing/Comparison.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <numeric>
#include <random>
#include <vector>

using namespace vopra;

// Qt's meta-type system has to know the type before a test table can hold it in a column. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(vopra::TCompareInputs)

namespace {

// `count` formats, the sections `numbers` named q and s after their numbers.
TCatalogue Sections(qint32 count, const QList<qint32>& numbers)
{
    CatalogueMaker catalogue;
    catalogue.Count(count);
    for (const qint32 number : numbers) {
        // Both prices are zero, as these cases look only at numbers and names. With q and s
        // followed by the section's number, a text shows which section it came from.
        TBook book = Format(QStringLiteral("q%1").arg(number), 0.0, 0.0);
        book.Style = QStringLiteral("s%1").arg(number);
        catalogue.Section(number, book);
    }
    return catalogue;
}

// One format for each text, in the order of the list, so that entry i of a comparison shows the
// text at index i. The text order test relies on this.
TCatalogue Qualities(const QStringList& qualities)
{
    CatalogueMaker catalogue;
    for (const QString& quality : qualities)
        catalogue.Format(Format(quality, 0.0, 0.0));
    return catalogue;
}

} // namespace

// The slots share no members: each builds its own catalogue and comparison, so they can run alone
// or in any order. A slot with the suffix _data supplies the rows for the slot named like it.
class TestComparison : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesAreTheSectionsAndOneForTheRest_data();
    void entriesAreTheSectionsAndOneForTheRest();
    void aRowHoldsOneSplitAndBothPrices_data();
    void aRowHoldsOneSplitAndBothPrices();
    void newInputsRemakeTheRows();
    void orderByValue_data();
    void orderByValue();
    void anAmountOrderFollowsEveryRowsValue();
    void anOrderIsMadeAgainWhereAnInputItFollowsChanges_data();
    void anOrderIsMadeAgainWhereAnInputItFollowsChanges();
    void costsApartOnlyInTheirLastBitsOrderExactly_data();
    void costsApartOnlyInTheirLastBitsOrderExactly();
    void searchedPricesOrderByTheExactPrintCost_data();
    void searchedPricesOrderByTheExactPrintCost();
    void searchedPricesOrderByTheExactPrintCostOfOwnCharges();
    void anotherCatalogueAddsItsAmountsAndItsOwnFormats();
    void textOrderIsQtsCaseInsensitiveOrder_data();
    void textOrderIsQtsCaseInsensitiveOrder();
};

void TestComparison::entriesAreTheSectionsAndOneForTheRest_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QList<qint32>>("numbers");
    // The expected format number of each entry, from the first entry to the last; the two columns
    // after it give the last entry's quality text and its name.
    QTest::addColumn<QList<qint32>>("formats");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("lastName");

    QTest::newRow("every format has a section")
        << 3 << QList<qint32>{0, 1, 2} << QList<qint32>{0, 1, 2} << "q2"
        << "2: q2, s2";
    // Formats 2, 4 and 5 have no section. They share one entry after the sections, which carries
    // the lowest of their numbers, 2, and counts all three in its text.
    QTest::newRow("gaps: the first of them stands for all")
        << 6 << QList<qint32>{0, 1, 3} << QList<qint32>{0, 1, 3, 2} << "3 formats without a section"
        << "formats without a section";
    QTest::newRow("one without a section")
        << 2 << QList<qint32>{1} << QList<qint32>{1, 0} << "1 format without a section"
        << "formats without a section";
    // Section 5 lies beyond the two formats, so it gives no entry, and format 1 is the only one
    // left without a section.
    QTest::newRow("sections beyond the count are not shown")
        << 2 << QList<qint32>{0, 5} << QList<qint32>{0, 1} << "1 format without a section"
        << "formats without a section";
    // The highest format number here is 2147483646. Three entries stand for all the formats, so a
    // walk over the entries stays short where one over the formats would not.
    QTest::newRow("the largest count keeps the entries few")
        << 2147483647 << QList<qint32>{0, 2147483646} << QList<qint32>{0, 2147483646, 1}
        << "2147483645 formats without a section"
        << "formats without a section";
    QTest::newRow("no format") << 0 << QList<qint32>{} << QList<qint32>{} << ""
                               << "";
}

void TestComparison::entriesAreTheSectionsAndOneForTheRest()
{
    QFETCH(qint32, count);
    QFETCH(QList<qint32>, numbers);
    QFETCH(QList<qint32>, formats);
    QFETCH(QString, last);
    QFETCH(QString, lastName);
    const TCatalogue catalogue = Sections(count, numbers);
    const TComparison comparison(catalogue);

    QList<qint32> shown;
    for (int entry = 0; entry < comparison.EntryCount(); ++entry) {
        shown << comparison.FormatOf(entry);
        // The way from entry to format and back must end at the same entry, also for the entry
        // that stands for several formats, whose FormatOf gives the first of them.
        QCOMPARE(comparison.EntryOf(comparison.FormatOf(entry)), entry);
    }
    QCOMPARE(shown, formats);
    // An empty catalogue makes this -1. The conditions below then use a null string instead of
    // asking for an entry that does not exist; it compares equal to the empty text in the table.
    const int lastEntry = comparison.EntryCount() - 1;
    QCOMPARE(lastEntry < 0 ? QString() : comparison.Text(lastEntry, QualityColumn), last);
    QCOMPARE(lastEntry < 0 ? QString() : comparison.Name(lastEntry), lastName);
    // The shared entry has a quality text, but no number or style, and its book has no base price.
    if (lastEntry >= 0 && comparison.IsMissing(lastEntry)) {
        QCOMPARE(comparison.Text(lastEntry, IndexColumn), QString());
        QCOMPARE(comparison.Text(lastEntry, StyleColumn), QString());
        QCOMPARE(comparison.BookOf(lastEntry).BasePrice, 0.0);
    }
    QCOMPARE(comparison.EntryOf(-1), -1);
    // The count itself is the first number past the last format. For an empty catalogue that is 0,
    // so even format 0 has no entry there.
    QCOMPARE(comparison.EntryOf(std::max(count, 0)), -1);
}

// The amounts follow from the print cost and the price. At 250 pages the cost is 4.50 + 150 *
// 0.012 = 6.30. Half of 19.99, 9.995, goes to distribution, leaving 3.695, split 20 to 80 into
// 0.739 and 2.956. The break-even price is twice the cost, 12.60, and a target of 5 adds 2 * 5 /
// 0.8 = 12.50, giving 25.10.
void TestComparison::aRowHoldsOneSplitAndBothPrices_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<qint32>("pages");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("target");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("values");

    // A format of $4.50 and 1.2 cents a page.
    QTest::newRow("100 pages, $5.99")
        << QChar(u'.') << 100 << 5.99 << 1.0
        << QStringList{"$04.50", "$03.00", "-$00.30", "-$01.20", "$09.00", "$11.50"}
        << QList<double>{4.5, 2.995, -0.301, -1.204, 9.0, 11.5};
    // The separator changes the texts only; the values stay plain doubles.
    QTest::newRow("comma, 250 pages, $19.99, a target of $5")
        << QChar(u',') << 250 << 19.99 << 5.0
        << QStringList{"$06,30", "$09,99", "$00,74", "$02,96", "$12,60", "$25,10"}
        << QList<double>{6.3, 9.995, 0.739, 2.956, 12.6, 25.1};
}

void TestComparison::aRowHoldsOneSplitAndBothPrices()
{
    QFETCH(QChar, separator);
    QFETCH(qint32, pages);
    QFETCH(double, price);
    QFETCH(double, target);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, values);
    TFormatSettings settings;
    settings.DecimalSeparator = separator;

    const TBook book = BookPrices(4.5, 0.012);
    // The terms are default ones and the inputs name only pages, price and target, so the amounts
    // depend on nothing but the book and the three figures of the table.
    const TCompareRow row = CompareRow({pages, price, target}, &book, TTerms(), nullptr, TTerms(), settings);
    QCOMPARE(row.Error, QString());
    const std::array columns{BaseColumn, DistColumn, VopraColumn, YouColumn, BreakEvenColumn, TargetColumn};
    QStringList shown;
    for (const TCompareColumn column : columns)
        shown << row.Text(column);
    QCOMPARE(shown, texts);
    // The values come from arithmetic in doubles and may miss the decimal figures in their last
    // bits, so they are held to a tolerance far below a cent, while the texts above must match
    // exactly.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        QVERIFY2(std::fabs(row.Value(columns[i]) - values[qsizetype(i)]) < 1e-12,
                 qPrintable(QString::number(i)));
        QVERIFY(row.HasValue(columns[i]));
    }
    // A column the row holds no cells of, a name or one out of range, has no text and no value.
    std::vector<int> uncomputed = {-1, ColumnCount};
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Source == TColumnSource::Names)
            uncomputed.push_back(description.Column);
    }
    for (const int column : uncomputed) {
        QVERIFY2(row.Text(column).isNull() && !row.HasValue(column) && row.Value(column) == 0.0,
                 qPrintable(QString::number(column)));
    }

    // A print cost beyond a double: the split's message and no amount.
    const TBook huge = BookPrices(DBL_MAX, DBL_MAX);
    // One page more than the table's count makes sure that pages beyond the base price are charged
    // at both 100 and 250. At exactly 100 pages the second DBL_MAX would add nothing and the print
    // cost would still be finite.
    const TCompareRow overflowing =
        CompareRow({pages + 1, price, target}, &huge, TTerms(), nullptr, TTerms(), settings);
    QCOMPARE(overflowing.Error, QStringLiteral("Floating point overflow"));
    QCOMPARE(overflowing.Text(BaseColumn), QString());
    // No cell may be marked valid, not even the distribution fee, which by itself would not
    // overflow.
    QCOMPARE(std::count(overflowing.Valid.cbegin(), overflowing.Valid.cend(), true), 0);
}

// The comparison is kept while its inputs change one at a time, so a row left over from earlier
// inputs would show an old text. SetInputs returns whether anything changed.
void TestComparison::newInputsRemakeTheRows()
{
    const TCatalogue catalogue =
        CatalogueMaker().Formats({BookPrices(4.5, 0.012), BookPrices(DBL_MAX, DBL_MAX)});
    TComparison comparison(catalogue);
    QVERIFY(comparison.SetInputs({100, 5.99, 1.0}, TFormatSettings{}));
    QCOMPARE(comparison.Row(0).Text(BaseColumn), QStringLiteral("$04.50"));
    // The same inputs again change nothing, and the result says so.
    QVERIFY(!comparison.SetInputs({100, 5.99, 1.0}, TFormatSettings{}));

    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    // A new separator alone counts as a change, since the rows hold formatted texts.
    QVERIFY(comparison.SetInputs({100, 5.99, 1.0}, comma));
    QCOMPARE(comparison.Row(0).Text(BaseColumn), QStringLiteral("$04,50"));
    // Twice the pages adds 100 * 0.012 = 1.20 to the 4.50.
    QVERIFY(comparison.SetInputs({200, 5.99, 1.0}, comma));
    QCOMPARE(comparison.Row(0).Text(BaseColumn), QStringLiteral("$05,70"));
    // The price for a target of 2 is twice the cost and 2 * 2 / 0.8, that is 11.40 + 5.00 = 16.40.
    QVERIFY(comparison.SetInputs({200, 5.99, 2.0}, comma));
    QCOMPARE(comparison.Row(0).Text(TargetColumn), QStringLiteral("$16,40"));
    QCOMPARE(comparison.Row(1).Error, QStringLiteral("Floating point overflow"));
}

void TestComparison::orderByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("order");
    // Bases 10, 9, 100, -5, -1, 0.5, 20, 3, 7.25, 11, 2, 1000; qualities as in the test.
    QTest::newRow("Index, descending")
        << int(IndexColumn) << true << QList<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("Base Price") << int(BaseColumn) << false
                                << QList<int>{3, 4, 5, 10, 7, 8, 1, 0, 9, 6, 2, 11};
    // What is left for the author falls as the print cost rises, so the descending order equals
    // the ascending one by base price. The Vopra share, a part of the same remainder, likewise
    // runs in reverse when ascending.
    QTest::newRow("Your Make, descending")
        << int(YouColumn) << true << QList<int>{3, 4, 5, 10, 7, 8, 1, 0, 9, 6, 2, 11};
    QTest::newRow("Vopra Share") << int(VopraColumn) << false
                                 << QList<int>{11, 2, 6, 9, 0, 1, 8, 7, 10, 5, 4, 3};
    QTest::newRow("Break-even Price")
        << int(BreakEvenColumn) << false << QList<int>{3, 4, 5, 10, 7, 8, 1, 0, 9, 6, 2, 11};
    // The fee depends on the sale price alone and is the same in all twelve rows. Descending must
    // keep ties in catalogue order, not turn the whole list round.
    QTest::newRow("Distribution Fees: all equal, catalogue order")
        << int(DistColumn) << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("Quality, case aside")
        << int(QualityColumn) << false << QList<int>{1, 5, 7, 9, 11, 0, 2, 4, 6, 8, 10, 3};
    // The one d comes first, then the four c of either case, the two b and the five a. Within each
    // group the entries still ascend, as 4, 6, 8, 10 do for c.
    QTest::newRow("Quality, descending, ties in catalogue order")
        << int(QualityColumn) << true << QList<int>{3, 4, 6, 8, 10, 0, 2, 1, 5, 7, 9, 11};
    QTest::newRow("Style, all empty")
        << int(StyleColumn) << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void TestComparison::orderByValue()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, order);
    const double bases[] = {10, 9, 100, -5, -1, 0.5, 20, 3, 7.25, 11, 2, 1000};
    const char* qualities[] = {"b", "A", "b", "d", "C", "a", "c", "A", "c", "a", "C", "a"};
    QList<TBook> books;
    for (int i = 0; i < 12; ++i) {
        // With nothing charged per page the print cost is the base price at any page count, so the
        // expected orders can be read off the bases, the negative ones included.
        TBook book = BookPrices(bases[i], 0.0);
        book.Quality = QString::fromLatin1(qualities[i]);
        books << book;
    }
    const TCatalogue catalogue = CatalogueMaker().Formats(books);
    TComparison comparison(catalogue);
    comparison.SetInputs({250, 5.99, 1.0}, FormatSettings);
    QCOMPARE(Entries(comparison, column, descending), order);
}

// The orders by an amount are made from the print cost alone; the values they show must still
// run in order, at any inputs, with a row whose price search fails or whose split overflows last
// in both directions.
void TestComparison::anAmountOrderFollowsEveryRowsValue()
{
    // A fixed seed gives the same sequence on every run, so a failure can be repeated. The bases
    // run from -3.00 to 16.99 and the page charges from 0 to 0.039.
    std::mt19937 random(7);
    QList<TBook> books;
    for (int i = 0; i < 60; ++i) {
        // Whole cents and tenths of a cent, negative bases among them, and many equal costs.
        books << BookPrices(static_cast<double>(static_cast<int>(random() % 2000) - 300) / 100,
                            static_cast<double>(random() % 40) / 1000);
    }
    // No price up to the limit breaks even; the split overflows but at 100 pages; nothing to print;
    // a print cost whose split overflows at the largest sale price only, the lowest of them all.
    books << BookPrices(600000.0, 0.0) << BookPrices(DBL_MAX, DBL_MAX) << BookPrices(0.0, 0.0)
          << BookPrices(-DBL_MAX, 0.0);
    TCatalogue catalogue = CatalogueMaker().Formats(books);
    // The untaxed pass has to come first: the tax is set on the catalogue itself and not taken off
    // again.
    for (const bool taxed : {false, true}) {
        // Then with a sales tax, which the Sales Tax column shows.
        if (taxed)
            catalogue.Terms.SetSalesTax(TDecimal::Parse(u"0.07"));
        TComparison comparison(catalogue);
        // At 1 and 100 pages the base price covers everything, so the cost is the base alone. At
        // 317 and 500 the page charges count too, and the formats may change places.
        for (const qint32 pages : {1, 100, 317, 500}) {
            for (const double price : {0.0, 5.99, DBL_MAX, 19.99, 250.0}) {
                // The last pass leaves 500 pages at $250 set, and the two checks after the loops
                // use those inputs. Entry 61, the book of two DBL_MAX prices, overflows there and
                // has no amount.
                comparison.SetInputs({pages, price, 25.0, 40.0}, FormatSettings);
                for (const TColumnDescription& description : ColumnDescriptions()) {
                    // A negative Cell marks a column without an amount in the row, so there is no
                    // value to follow.
                    if (description.Cell < 0)
                        continue;
                    const int column = description.Column;
                    // Descending first: an order made afresh, not from the ascending one just made.
                    for (const bool descending : {true, false}) {
                        const QList<int> order = Entries(comparison, column, descending);
                        const QByteArray where =
                            QStringLiteral("%1 pages, price %2, %3%4%5")
                                .arg(pages)
                                .arg(price)
                                .arg(description.Title)
                                .arg(descending ? QStringLiteral(" descending") : QString())
                                .arg(taxed ? QStringLiteral(", taxed") : QString())
                                .toLatin1();
                        bool seenNone = false;
                        // The start is an infinity on the side that lets any first value pass.
                        double previous = descending ? HUGE_VAL : -HUGE_VAL;
                        for (const int entry : order) {
                            const TCompareRow& row = comparison.Row(entry);
                            const bool valid = row.Error.isEmpty() && row.HasValue(column);
                            // A row can lack the amount because its whole split failed or because
                            // only this column has none; both must come after the rows that have
                            // it.
                            if (!valid) {
                                seenNone = true;
                                continue;
                            }
                            // Rows without the amount ("never", "none up to ...") last, either way.
                            QVERIFY2(!seenNone, where.constData());
                            const double value = row.Value(column);
                            // Equal neighbours pass, as many formats share a cost. Whether ties
                            // keep catalogue order is left to the tests with literal orders.
                            QVERIFY2(descending ? value <= previous : value >= previous, where.constData());
                            previous = value;
                        }
                    }
                }
            }
        }
        // A row without the amount goes last either way.
        QCOMPARE(Entries(comparison, YouColumn, false).back(), 61);
        QCOMPARE(Entries(comparison, YouColumn, true).back(), 61);
    }
}

// Which change of the inputs may change an order: the page count any order by an amount, and
// what decides the rows without the amount, which go last either way.
void TestComparison::anOrderIsMadeAgainWhereAnInputItFollowsChanges_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<TCompareInputs>("now");
    QTest::addColumn<bool>("changed");
    // The same figures the test names as the inputs of the earlier order. Each set below differs
    // from them in one field, so a row shows the effect of that field alone.
    const TCompareInputs sorted{100, 5.99, 1.0, 40.0, TPriceEnding::AnyCent};
    TCompareInputs pages = sorted;
    pages.PageCount = 101;
    TCompareInputs price = sorted;
    price.Price = 6.99;
    TCompareInputs target = sorted;
    target.Target = 2.0;
    TCompareInputs costs = sorted;
    costs.Costs = 0.0;
    TCompareInputs ending = sorted;
    ending.Ending = TPriceEnding::NinetyNine;
    QTest::newRow("Index, pages") << int(IndexColumn) << true << pages << false;
    QTest::newRow("Quality, pages") << int(QualityColumn) << false << pages << false;
    QTest::newRow("Base Price, pages") << int(BaseColumn) << false << pages << true;
    // The sale price moves no print cost, so the order stands.
    QTest::newRow("Base Price, price") << int(BaseColumn) << true << price << false;
    QTest::newRow("Sales Tax, pages") << int(TaxColumn) << false << pages << true;
    QTest::newRow("Your Make, price") << int(YouColumn) << true << price << false;
    QTest::newRow("Break-even Price, ending") << int(BreakEvenColumn) << false << ending << false;
    // Ascending, a format too dear to have a price is last by its cost anyway. Descending, it
    // would be first and has to be moved behind the others, so the order depends on which formats
    // find a price, and the ending can change that.
    QTest::newRow("Break-even Price, descending, ending") << int(BreakEvenColumn) << true << ending << true;
    // The target plays no part in a break-even price, so even the descending order stands, unlike
    // that of the price for the target below.
    QTest::newRow("Break-even Price, descending, target") << int(BreakEvenColumn) << true << target << false;
    QTest::newRow("Price for Target, target") << int(TargetColumn) << false << target << false;
    QTest::newRow("Price for Target, descending, target") << int(TargetColumn) << true << target << true;
    QTest::newRow("Price for Target, descending, ending") << int(TargetColumn) << true << ending << true;
    QTest::newRow("Copies to Recover, costs") << int(CopiesColumn) << false << costs << true;
    QTest::newRow("Copies to Recover, price") << int(CopiesColumn) << false << price << false;
    // The price can decide which formats ever recover the costs. Those that do not go last, which
    // matters to the descending order but not to the ascending one above.
    QTest::newRow("Copies to Recover, descending, price") << int(CopiesColumn) << true << price << true;
    QTest::newRow("Other Break-even Price, descending, ending")
        << int(OtherBreakEvenColumn) << true << ending << true;
    // An order by the change between the catalogues is expected to be made again for a new price
    // and for a new target alike.
    QTest::newRow("Change in Your Make, price") << int(ChangeColumn) << false << price << true;
    QTest::newRow("Change in Your Make, target") << int(ChangeColumn) << true << target << true;
    // Without a column there is no amount to sort by, so no input matters.
    QTest::newRow("no column, pages") << -1 << false << pages << false;
}

void TestComparison::anOrderIsMadeAgainWhereAnInputItFollowsChanges()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(TCompareInputs, now);
    QFETCH(bool, changed);
    // One format has only one possible order, so the answer has to come from the inputs and the
    // column, not from comparing two orders.
    const TCatalogue catalogue = CatalogueMaker().Formats({BookPrices(4.5, 0.012)});
    TComparison comparison(catalogue);
    comparison.SetInputs(now, TFormatSettings{});
    // The new inputs are already set; the ones passed here are those the earlier order was made
    // with.
    QCOMPARE(comparison.OrderChanged(column, descending, {100, 5.99, 1.0, 40.0, TPriceEnding::AnyCent}),
             changed);
}

// Print costs a unit in the last place apart, which the sort's first passes cannot tell apart,
// and equal ones: ordered by the whole value all the same, ties in catalogue order.
void TestComparison::costsApartOnlyInTheirLastBitsOrderExactly_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("order");
    // Bases b + 2 ulp, b, b + 1 ulp, b, b + 2 ulp, b + 1 ulp, and 4.25 below them all.
    QTest::newRow("Base Price") << int(BaseColumn) << false << QList<int>{6, 1, 3, 2, 5, 0, 4};
    // The bases b + 2 ulp at 0 and 4 come first, then b + 1 ulp at 2 and 5, then b at 1 and 3.
    // Each pair stays in catalogue order although the direction is turned.
    QTest::newRow("Base Price, descending") << int(BaseColumn) << true << QList<int>{0, 4, 2, 5, 1, 3, 6};
    QTest::newRow("Your Make, descending") << int(YouColumn) << true << QList<int>{6, 1, 3, 2, 5, 0, 4};
}

void TestComparison::costsApartOnlyInTheirLastBitsOrderExactly()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, order);
    const double b = 4.5;
    // The next double above 4.5, about 8.9e-16 away, which no amount rounded to cents could show.
    const double up1 = std::nextafter(b, HUGE_VAL);
    const double up2 = std::nextafter(up1, HUGE_VAL);
    QList<TBook> books;
    // At 100 pages with no page charge, each print cost is exactly the base given here, so no
    // arithmetic blurs the differences.
    for (const double base : {up2, b, up1, b, up2, up1, 4.25})
        books << BookPrices(base, 0.0);
    const TCatalogue catalogue = CatalogueMaker().Formats(books);
    TComparison comparison(catalogue);
    comparison.SetInputs({100, 5.99, 1.0}, FormatSettings);
    QCOMPARE(Entries(comparison, column, descending), order);
}

// Prices of more digits than a double tells apart, at 849 pages (749 beyond the base price):
//   a  4.359999999999998 + 749 * 0.0000000000000000027979999999999997 = 4.36000000000000009570...
//   b  4.359999999999999 + 749 * 0.0000000000000000013199999999999997 = 4.35999999999999998868...
//   c  4.36
// So a breaks even at 8.73 (twice its cost, rounded up), b and c at 8.72, and for a target of
// $1.00 (twice the cost and 2.50) a needs 11.23, b and c 11.22. In doubles a's print cost is the
// lowest of the three, so an order by it would put a's prices before the lower ones of b and c.
void TestComparison::searchedPricesOrderByTheExactPrintCost_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<qint64>>("cents"); // of entries 0 to 3
    // With a fifth format far dearer, whose prices in units of the last place are too large for
    // the sort's 128-bit costs: its break-even lies beyond the prices searched, so it goes last.
    QTest::addColumn<bool>("dear");
    // Entries 0 and 3 are both a. Entries 1 and 2, b and c, share the price of 8.72 but not the
    // exact cost: c costs a trace more, so the descending orders put 2 before 1. Only 0 and 3 are
    // true ties and keep catalogue order both ways.
    const QList<qint64> breakEven{873, 872, 872, 873};
    QTest::newRow("Break-even Price")
        << int(BreakEvenColumn) << false << QList<int>{1, 2, 0, 3} << breakEven << false;
    QTest::newRow("Break-even Price, descending")
        << int(BreakEvenColumn) << true << QList<int>{0, 3, 2, 1} << breakEven << false;
    QTest::newRow("Price for Target") << int(TargetColumn) << false << QList<int>{1, 2, 0, 3}
                                      << QList<qint64>{1123, 1122, 1122, 1123} << false;
    QTest::newRow("Break-even Price, a dear format")
        << int(BreakEvenColumn) << false << QList<int>{1, 2, 0, 3, 4} << breakEven << true;
    // The dear format stays last here too, although its cost is the highest and a plain reversal
    // would put it first.
    QTest::newRow("Break-even Price, a dear format, descending")
        << int(BreakEvenColumn) << true << QList<int>{0, 3, 2, 1, 4} << breakEven << true;
}

// The same formats, each stating the pages its base price covers (the catalogue's 100), so that
// the sort takes every format's own charges: the order is the exact one all the same.
void TestComparison::searchedPricesOrderByTheExactPrintCostOfOwnCharges()
{
    TBook a = BookPrices(4.359999999999998, 2.7979999999999997e-18);
    TBook b = BookPrices(4.359999999999999, 1.3199999999999997e-18);
    TBook c = BookPrices(4.36, 0.0);
    // The number equals the catalogue's own, so the costs are those worked out above and the
    // expected orders are the same.
    for (TBook* book : {&a, &b, &c})
        book->PagesInBasePrice = 100;
    const TCatalogue catalogue = CatalogueMaker().Formats({a, b, c, a});
    TComparison comparison(catalogue);
    comparison.SetInputs({849, 5.99, 1.0}, FormatSettings);
    // The list stands in parentheses because QCOMPARE is a macro, and the commas between the
    // braces would otherwise split it into several arguments.
    QCOMPARE(Entries(comparison, BreakEvenColumn, false), (QList<int>{1, 2, 0, 3}));
    QCOMPARE(Entries(comparison, BreakEvenColumn, true), (QList<int>{0, 3, 2, 1}));
}

void TestComparison::searchedPricesOrderByTheExactPrintCost()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, order);
    QFETCH(QList<qint64>, cents);
    QFETCH(bool, dear);
    const TBook a = BookPrices(4.359999999999998, 2.7979999999999997e-18);
    const TBook b = BookPrices(4.359999999999999, 1.3199999999999997e-18);
    // This guards the premise: in doubles a must look cheaper than b, the reverse of the exact
    // costs. Were it not so, an order by the rounded cost would pass as well and the test would
    // prove nothing.
    QVERIFY(PrintCost(849, a, TTerms()) < PrintCost(849, b, TTerms()));
    // The second a at the end gives an exact tie, which must keep catalogue order in both
    // directions.
    QList<TBook> books{a, b, BookPrices(4.36, 0.0), a};
    if (dear)
        books << BookPrices(1e20, 0.0);
    const TCatalogue catalogue = CatalogueMaker().Formats(books);
    TComparison comparison(catalogue);
    comparison.SetInputs({849, 5.99, 1.0}, FormatSettings);
    // Only the first four entries are checked for a price, as the dear one has none. This ties the
    // order tested below to prices that really are a cent apart.
    for (int entry = 0; entry < 4; ++entry)
        QCOMPARE(comparison.Row(entry).Value(column), CentPrice(cents[entry]));
    QCOMPARE(Entries(comparison, column, descending), order);
}

// Formats a, b, c and one without a section here; c dearer by 50 cents, a as it was, b gone, a
// new d and one without a section there.
void TestComparison::anotherCatalogueAddsItsAmountsAndItsOwnFormats()
{
    // Formats 0 to 2 have sections; the count of 4 adds format 3 without one. The other catalogue
    // is built the same way, with c at 0, a at 1 and d at 2.
    const TCatalogue catalogue =
        CatalogueMaker()
            .Formats({Format(QStringLiteral("a"), 4.5, 0.012), Format(QStringLiteral("b"), 8.25, 0.02),
                      Format(QStringLiteral("c"), 6.0, 0.015)})
            .Count(4);
    const TCatalogue other =
        CatalogueMaker()
            .Formats({Format(QStringLiteral("c"), 6.5, 0.015), Format(QStringLiteral("a"), 4.5, 0.012),
                      Format(QStringLiteral("d"), 1.0, 0.0)})
            .Count(4);
    TComparison comparison(catalogue);
    comparison.SetInputs({100, 5.99, 1.0}, FormatSettings);
    // The other catalogue is set after the inputs, and the rows must take its amounts at those
    // inputs without their being set again.
    comparison.SetOther(&other);
    QVERIFY(comparison.HasOther());
    // The four entries of this catalogue and one more for d, which only the other has. The formats
    // without a section on the two sides share entry 3.
    QCOMPARE(comparison.EntryCount(), 5);
    // Only b, at 1, has nothing on the other side. The entry for d counts as matched, since it
    // does have a format there.
    QCOMPARE((QList<bool>{comparison.HasMatch(0), comparison.HasMatch(1), comparison.HasMatch(2),
                          comparison.HasMatch(3), comparison.HasMatch(4)}),
             (QList<bool>{true, false, true, true, true}));
    // a is format 1 there, c is 0 and d is 2: these are the other catalogue's numbers, not
    // entries.
    QCOMPARE((QList<qint32>{comparison.OtherFormatOf(0), comparison.OtherFormatOf(2),
                            comparison.OtherFormatOf(4)}),
             (QList<qint32>{1, 0, 2}));
    QVERIFY(comparison.IsOtherOnly(4));
    // An entry that only the other catalogue has carries no format number of this one. Its names
    // come from the other, while its index cell stays empty.
    QCOMPARE(comparison.FormatOf(4), -1);
    QCOMPARE(comparison.Text(4, QualityColumn), QStringLiteral("d"));
    QCOMPARE(comparison.Text(4, IndexColumn), QString());

    // At $5.99 Your Make is 0.8 * (2.995 - print cost).
    const auto cells = [&](int entry) {
        const TCompareRow& row = comparison.Row(entry);
        return QStringList{row.Text(YouColumn), row.Text(OtherYouColumn), row.Text(OtherBreakEvenColumn),
                           row.Text(ChangeColumn)};
    };
    QCOMPARE(cells(0), (QStringList{"-$01.20", "-$01.20", "$09.00", "$00.00"}));
    QCOMPARE(cells(1), (QStringList{"-$04.20", "", "", ""}));
    // For c the costs are 6.00 and 6.50, so Your Make is 0.8 * (2.995 - 6.00) = -2.404 here and
    // -2.804 there, a change of -0.40. The break-even price there is twice 6.50.
    QCOMPARE(cells(2), (QStringList{"-$02.40", "-$02.80", "$13.00", "-$00.40"}));
    // Nothing is charged on either side, so the make is 0.8 * 2.995 = 2.396 in both and the
    // break-even price is zero, a real amount and not a missing one.
    QCOMPARE(cells(3), (QStringList{"$02.40", "$02.40", "$00.00", "$00.00"}));
    // d has amounts in the other's columns only. The change needs both sides, so it is empty, as
    // it is for b above.
    QCOMPARE(cells(4), (QStringList{"", "$01.60", "$02.00", ""}));
    // QCOMPARE compares doubles with a small relative tolerance, so a difference of two computed
    // amounts may miss -0.4 in its last bits.
    QCOMPARE(comparison.Row(2).Value(ChangeColumn), -0.4);

    // Rows without the amount last, either way; ties in catalogue order.
    QCOMPARE(Entries(comparison, ChangeColumn, false), (QList<int>{2, 0, 3, 1, 4}));
    QCOMPARE(Entries(comparison, ChangeColumn, true), (QList<int>{0, 3, 2, 1, 4}));
    // By the other's make, c has -2.804, a has -1.204, d has 1.596 and entry 3 has 2.396. The
    // entry for b has no amount there and goes last.
    QCOMPARE(Entries(comparison, OtherYouColumn, false), (QList<int>{2, 0, 4, 3, 1}));
    QCOMPARE(Entries(comparison, OtherBreakEvenColumn, true), (QList<int>{2, 0, 4, 3, 1}));
    // This time the entry without the amount is 4, as d has no price in this catalogue.
    QCOMPARE(Entries(comparison, YouColumn, false), (QList<int>{1, 2, 0, 3, 4}));
    // In a text column d's entry takes part by its name from the other catalogue, and the entry
    // without a section comes ahead of the letters.
    QCOMPARE(Entries(comparison, QualityColumn, false), (QList<int>{3, 0, 1, 2, 4}));

    // Without the other catalogue its own entry goes away, the matches end, and rows already made
    // with its amounts must lose them.
    comparison.SetOther(nullptr);
    QCOMPARE(comparison.EntryCount(), 4);
    QVERIFY(!comparison.HasMatch(0));
    QCOMPARE(comparison.Row(0).Text(OtherYouColumn), QString());
}

void TestComparison::textOrderIsQtsCaseInsensitiveOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    // In ASCII "[" and "_" lie between "Z" and "a", so their place shows whether letters are
    // folded to lower or to upper case. The prefixes and the empty text check that a shorter text
    // comes first.
    QTest::newRow("ASCII, case and prefixes")
        << QStringList{"b", "", "B", "ab", "AB", "a", "Ab", "a b", "A", "_", "["};
    // Several of these fold to another letter: U+212A to k, U+017F to s, and the three forms of
    // sigma to one. The accented e written as one character and as two stays different, as
    // QString::compare does not normalize.
    QTest::newRow("folding beyond ASCII") << QStringList{QStringLiteral("stra\u00DFe"),
                                                         "STRASSE",
                                                         QStringLiteral("\u1E9E"),
                                                         QStringLiteral("\u00DF"),
                                                         "ss",
                                                         QStringLiteral("\u212A"),
                                                         "k",
                                                         "K",
                                                         QStringLiteral("\u03A3"),
                                                         QStringLiteral("\u03C3"),
                                                         QStringLiteral("\u03C2"),
                                                         QStringLiteral("\u0130"),
                                                         QStringLiteral("\u0131"),
                                                         "i",
                                                         "I",
                                                         QStringLiteral("\u017F"),
                                                         "s",
                                                         QStringLiteral("\u13A0"),
                                                         QStringLiteral("\uAB70"),
                                                         QStringLiteral("e\u0301"),
                                                         QStringLiteral("\u00E9"),
                                                         QStringLiteral("\u00C9")};
    // The comparison goes by character code and not by the rules of a language, so the words
    // beginning with U+00E9 in either case come after both spellings of zebra.
    QTest::newRow("letters beyond ASCII, case aside") << QStringList{
        QStringLiteral("\u00E9clair"), "Zebra", QStringLiteral("\u00C9clair"), "eclair", "zebra",
        QStringLiteral("\u00C9CLAIR"), "Eclair"};
    // U+10400 is the pair D801 DC00 and U+10428, its lower case, is D801 DC28, so folding needs
    // both halves. The lone halves are parts of the same pairs. U+FFFF is above any surrogate as a
    // code unit but below these characters as a code point, so the two ways of comparing part
    // here.
    QTest::newRow("surrogate pairs and lone halves")
        << QStringList{QStringLiteral("\U00010400"),
                       QStringLiteral("\U00010428"),
                       QStringLiteral("\U00010401"),
                       QStringLiteral("\U0001E900"),
                       QStringLiteral("\U0001E922"),
                       QString(QChar(0xD801)),
                       QString(QChar(0xDC00)),
                       QString(QChar(0xDC28)) + QStringLiteral("x"),
                       QStringLiteral("a") + QChar(0xD801),
                       QStringLiteral("\uFFFF"),
                       QStringLiteral("\U0001F600"),
                       QStringLiteral("\U00010400a")};

    // Random texts from every kind above.
    const QList<char16_t> units{u'a',      u'A',      u'b',      u'B',      u'z',      u' ',
                                u'\u00DF', u'\u1E9E', u'\u212A', u'k',      u'\u03A3', u'\u03C3',
                                u'\u03C2', u'\u0130', u'\u0131', u'\u13A0', u'\uAB70', 0xD801,
                                0xDC00,    0xDC28,    0xD83D,    0xDE00,    u'\uFFFF'};
    // The fixed seed makes the 600 texts the same on every run.
    std::mt19937 random(11);
    QStringList texts;
    for (int i = 0; i < 600; ++i) {
        QString text;
        // Lengths run from 0 to 4, so empty texts and ties are frequent. The halves are drawn
        // separately and may form a pair, stand alone or come in the wrong order.
        for (auto length = random() % 5; length > 0; --length)
            text += QChar(units[random() % units.size()]);
        texts << text;
    }
    QTest::newRow("600 random texts") << texts;
}

void TestComparison::textOrderIsQtsCaseInsensitiveOrder()
{
    QFETCH(QStringList, texts);
    const TCatalogue catalogue = Qualities(texts);
    const TComparison comparison(catalogue);
    for (const bool descending : {false, true}) {
        // The expected order is a list of entry numbers that starts in catalogue order and is
        // sorted by the texts they point to.
        QList<int> expected(texts.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The stable sort keeps equal texts in catalogue order. Descending turns the comparison
        // round instead of reversing the result, so ties ascend in that direction too, as the
        // comparison's own orders must.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const int compared = QString::compare(texts[a], texts[b], Qt::CaseInsensitive);
            return descending ? compared > 0 : compared < 0;
        });
        QCOMPARE(Entries(comparison, QualityColumn, descending), expected);
    }
}

// The main function made here starts a core application without a GUI, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
