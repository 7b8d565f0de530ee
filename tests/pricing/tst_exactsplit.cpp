// The split as an author works it out: catalogue doubles read as the decimals they were written
// as, each step exact, and the amounts written back in decimal.

#include "common/DecimalSettings.h"
#include "platform/ExtendedFloat.h"
#include "platform/StrToFloat.h"
#include "pricing/ExactSplit.h"

#include <QtTest>

#include <cstdlib>
#include <limits>

using namespace vopra;

namespace {

// Reads text with a point as the decimal separator, by way of StrToFloat and StoreDouble. The
// result may differ in the last place from what the compiler makes of the same literal, so rows
// built with Number and rows built with a plain literal test different inputs.
double Number(const QString& text)
{
    return StoreDouble(StrToFloat(text, Settings(u'.')));
}

// Builds the expected value from decimal text such as "12/1000". GMP doesn't reduce a fraction
// read from a string, and its equality presumes reduced operands, so without canonicalize 12/1000
// would not compare equal to 3/250.
mpq_class Fraction(const char* text)
{
    mpq_class value(text, 10);
    value.canonicalize();
    return value;
}

} // namespace

// Each slot ending in _data fills a table that Qt Test feeds, row by row, to the slot of the same
// name without the suffix. The slots share no state, so rows can be added or run alone. Expected
// values are held as text and turned into exact fractions in the test body, which keeps binary
// rounding out of them.
class TestExactSplit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doublesAreTheDecimalsWritten_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("fraction");
        QTest::newRow("0.012") << Number("0.012") << "12/1000";
        QTest::newRow("0.1") << 0.1 << "1/10";
        QTest::newRow("4.36, read as a price") << Number("4.36") << "436/100";
        // Read as a price, these land a unit in the last place from the nearest double: the
        // decimal they were written as reads back to it all the same.
        QTest::newRow("0.011227, read as a price") << Number("0.011227") << "11227/1000000";
        QTest::newRow("0.002877, read as a price") << Number("0.002877") << "2877/1000000";
        QTest::newRow("a whole number") << 280.0 << "280";
        QTest::newRow("negative") << -3.5 << "-7/2";
        QTest::newRow("zero") << 0.0 << "0";
        // A rational has no signed zero, so both zeros must give the same fraction.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("small") << 1e-5 << "1/100000";
        // All 17 digits must survive: a conversion that settled for fewer would give 4.634, a
        // different number.
        QTest::newRow("17 digits") << 4.6339999999999995 << "46339999999999995/10000000000000000";
        // The expected denominator is a 1 followed by 324 zeros, that is 5e-324, the shortest
        // decimal that reads back as this double. Its exact binary value has far more digits and
        // is not what is wanted.
        QTest::newRow("the smallest double")
            << std::numeric_limits<double>::denorm_min() << "5/1" + QString(324, u'0');
        // Seventeen digits and 292 zeros make the 309 digits of 1.7976931348623157e308. The
        // double's exact integer value differs from this in its lower digits.
        QTest::newRow("the largest double")
            << std::numeric_limits<double>::max() << "17976931348623157" + QString(292, u'0');
    }
    void doublesAreTheDecimalsWritten()
    {
        QFETCH(double, value);
        QFETCH(QString, fraction);
        QCOMPARE(WrittenDecimal(value), Fraction(qPrintable(fraction)));
    }

    // The program's reading of a price is not always the nearest double: the decimal written is
    // still the one found, not the shortest text of that other double.
    void aPriceReadOffTheNearestDoubleIsStillItsDecimal()
    {
        for (const char* text : {"0.011227", "0.002877"}) {
            // Guards the premise: if the two readings agreed, the comparison below would no longer
            // cover a double that is off the nearest one.
            QVERIFY(Number(QString::fromLatin1(text)) != std::strtod(text, nullptr));
            QCOMPARE(DecimalText(WrittenDecimal(Number(QString::fromLatin1(text)))),
                     QString::fromLatin1(text));
        }
    }

    // A fraction with a finite decimal expansion is written in full, however many places it takes;
    // the others are rounded to six places, and trailing zeros are dropped.
    void decimalTexts_data()
    {
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("4.634") << "4634/1000"
                               << "4.634";
        QTest::newRow("-11.606") << "-11606/1000"
                                 << "-11.606";
        QTest::newRow("8.2445") << "82445/10000"
                                << "8.2445";
        QTest::newRow("whole") << "12/1"
                               << "12";
        QTest::newRow("trailing zeros dropped") << "450/100"
                                                << "4.5";
        QTest::newRow("zero") << "0"
                              << "0";
        // Six places would not hold this value, but as its expansion ends it is not rounded.
        QTest::newRow("a finite decimal of seven places") << "1/2000000"
                                                          << "0.0000005";
        QTest::newRow("many digits") << "1/1024"
                                     << "0.0009765625";
        QTest::newRow("one third, 6 places") << "1/3"
                                             << "0.333333";
        QTest::newRow("two thirds round up") << "-2/3"
                                             << "-0.666667";
        QTest::newRow("after a 7 % tax") << "1231/107"
                                         << "11.504673";
        // The value is about -0.00000033, so the sign has to be decided after rounding, or the
        // text would be "-0".
        QTest::newRow("rounds to zero without a sign") << "-1/3000000"
                                                       << "0";
        // 999.99999967 carries through every nine into the whole part, and the zeros left behind
        // the point are then dropped.
        QTest::newRow("rounds up to a whole number") << "2999999999/3000000"
                                                     << "1000";
    }
    void decimalTexts()
    {
        QFETCH(QString, fraction);
        QFETCH(QString, text);
        QCOMPARE(DecimalText(Fraction(qPrintable(fraction))), text);
    }

    // Always the given places, halves away from zero, with the separator given.
    void fixedDecimalTexts_data()
    {
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("exact") << "563/1000" << 3 << QChar(u'.') << "0.563";
        // 0.5625 is an exact tie; rounding halves to even would give 0.562.
        QTest::newRow("a half up") << "5625/10000" << 3 << QChar(u'.') << "0.563";
        // 0.56249 must be rounded once: going through 0.5625 first would wrongly end at 0.563.
        QTest::newRow("just below a half") << "56249/100000" << 3 << QChar(u'.') << "0.562";
        QTest::newRow("trailing zeros kept") << "35/4" << 3 << QChar(u'.') << "8.750";
        QTest::newRow("decimal comma") << "889/4" << 1 << QChar(u',') << "222,3";
        QTest::newRow("zero") << "0" << 3 << QChar(u'.') << "0.000";
        // 12.5 goes up to 13, and with no places the separator is left out too.
        QTest::newRow("no places") << "25/2" << 0 << QChar(u'.') << "13";
        QTest::newRow("rounds up to a whole number") << "2999999/3000" << 3 << QChar(u'.') << "1000.000";
        QTest::newRow("negative") << "-1/8" << 3 << QChar(u'.') << "-0.125";
        QTest::newRow("negative, a half away from zero") << "-1/8" << 2 << QChar(u'.') << "-0.13";
        QTest::newRow("negative, more than a whole") << "-49/4" << 1 << QChar(u'.') << "-12.3";
        QTest::newRow("rounds to zero without a sign") << "-1/3000" << 3 << QChar(u'.') << "0.000";
    }
    void fixedDecimalTexts()
    {
        QFETCH(QString, fraction);
        QFETCH(int, decimals);
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        QCOMPARE(FixedDecimalText(Fraction(qPrintable(fraction)), decimals, separator), text);
    }

    // Each worked out on paper from the figures as written.
    void splitsAsWorkedOutByHand_data()
    {
        // The name picks a branch in the test body; an empty one leaves the default terms as they
        // are.
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("pricePerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<qint64>("cents");
        // Print cost, distribution, service's share, Your Make, tax.
        QTest::addColumn<QStringList>("amounts");
        // 4.5 + 150 * 0.012 = 6.3; 5.99 / 2 = 2.995; 5.99 - 2.995 - 6.3 = -3.305.
        QTest::newRow("own terms at 250 pages")
            << ""
            << "4.5"
            << "0.012" << 250 << qint64(599) << QStringList{"6.3", "2.995", "-0.661", "-2.644", "0"};
        // 1 + 280 * 0.012 = 4.36; below 9.99 the store keeps half: 8.71 - 4.355 - 4.36.
        QTest::newRow("store, in its band")
            << "store"
            << "1"
            << "0.012" << 280 << qint64(871) << QStringList{"4.36", "4.355", "0", "-0.005", "0"};
        // 12.26 is over 9.99, so the ordinary rate applies: 12.26 * 0.4 = 4.904, and 12.26 - 4.904
        // - 4.36 = 2.996.
        QTest::newRow("store, above its band")
            << "store"
            << "1"
            << "0.012" << 280 << qint64(1226) << QStringList{"4.36", "4.904", "0", "2.996", "0"};
        // 12.31 / 1.07 = 1231/107; half of it less 4.5 is 134/107.
        QTest::newRow("7 % tax") << "tax"
                                 << "4.5"
                                 << "0" << 100 << qint64(1231)
                                 << QStringList{"4.5", "5.752336", "0.250467", "1.001869", "0.805327"};
        // 8.9 - 2.65125 = 6.24875, of which 35 % to the author.
        QTest::newRow("a share of 35 %")
            << "share"
            << "2.65125"
            << "0.015" << 100 << qint64(1780) << QStringList{"2.65125", "8.9", "4.0616875", "2.1870625", "0"};
    }
    void splitsAsWorkedOutByHand()
    {
        QFETCH(QString, terms);
        QFETCH(QString, basePrice);
        QFETCH(QString, pricePerPage);
        QFETCH(int, pages);
        QFETCH(qint64, cents);
        QFETCH(QStringList, amounts);
        // Starts from the default terms, and each branch overrides just what its rows need. The
        // rows without an override therefore pin the defaults: half for distribution, 100 pages in
        // the base price and 80 % to the author.
        TTerms stated;
        if (terms == u"store") {
            stated.SetDistributionRate(TDecimal::Parse(u"0.4"));
            stated.SetLowPriceBand(Number("9.99"), TDecimal::Parse(u"0.5"));
            stated.SetAuthorShare(TDecimal::Parse(u"1"));
            // With no pages included, all 280 are charged; the default 100 would give 1 + 180 *
            // 0.012 = 3.16 instead of 4.36.
            stated.SetPagesInBasePrice(0);
        } else if (terms == u"tax") {
            stated.SetSalesTax(TDecimal::Parse(u"0.07"));
        } else if (terms == u"share") {
            stated.SetAuthorShare(TDecimal::Parse(u"0.35"));
        }
        TBook book;
        book.BasePrice = Number(basePrice);
        book.PricePerPage = Number(pricePerPage);
        const TExactSplit split = ExactSplit(pages, book, cents, stated);
        // The entries of amounts are matched by position, so a row must list five in this order.
        // Amounts without a finite decimal are checked here to six places only.
        QCOMPARE(DecimalText(split.PrintCost), amounts[0]);
        QCOMPARE(DecimalText(split.Distribution), amounts[1]);
        QCOMPARE(DecimalText(split.ServiceShare), amounts[2]);
        QCOMPARE(DecimalText(split.YourMake), amounts[3]);
        QCOMPARE(DecimalText(split.SalesTax), amounts[4]);
        // Every step exact: the parts add up to the price.
        mpq_class price(static_cast<long>(cents), 100);
        // Needed before the comparison: 1780/100 has to become 89/5.
        price.canonicalize();
        // Adds the fractions, not their texts: in the tax row the rounded texts add up to
        // 12.309999, while the exact parts give 12.31.
        QCOMPARE(split.Distribution + split.PrintCost + split.ServiceShare + split.YourMake + split.SalesTax,
                 price);
    }
};

QTEST_GUILESS_MAIN(TestExactSplit)
#include "tst_exactsplit.moc"
