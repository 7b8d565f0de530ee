/*
 * Checks the split of a sale price into print cost, distribution fees, service share and author's
 * share, along with the cent steps and the reading of typed prices. Known amounts are compared as
 * shown texts; random and extreme ones go through SplitPrice and through a second calculation in
 * extended precision, and have to agree bit for bit or overflow together. The step and reading
 * tests compare bit patterns too, since a double one place off can show the same text. The
 * extended calculation needs a long double wider than a double.
 */
#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/DoubleBits.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QtTest>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

using namespace vopra;

namespace {

// Equal texts mean equal bits, so 0.0 and -0.0 differ, and a failure prints the pattern. QCOMPARE
// on the doubles themselves would accept a near value.
QString Hex(double value)
{
    return QStringLiteral("0x%1").arg(Bits(value), 16, 16, QLatin1Char('0'));
}

// The split worked out step by step in extended variables, with the overflow test written out
// as "the double nearest would be infinite".
struct TReference {
    double Base, Dist, Vopra, You;
    bool Overflow;
};

bool Fits(long double value)
{
    // The midpoint between DBL_MAX, (2 - 2^-52) * 2^1023, and 2^1024. It takes 54 bits, one more
    // than a double has, so it has to be a long double. The test below is strict because a tie
    // rounds to even, which here is infinity.
    const long double halfwayAboveMax = std::ldexp(2.0L - 0x1p-53L, 1023);
    return std::fabs(value) < halfwayAboveMax;
}

// Mirrors the program's own terms only: 100 pages in the base price, half to distribution, then 80
// and 20 %. For 5.99 and a cost of 4.50 the fees are 2.995, the remainder -1.505, and the shares
// -1.204 and -0.301.
TReference ReferenceSplit(qint32 pageCount, double basePrice, double pricePerPage, double total)
{
    TReference r{};
    // Subtracted in 64 bits, since INT_MIN - 100 does not fit in 32.
    const long double offset = static_cast<long double>(static_cast<long long>(pageCount) - 100LL);
    long double x = offset * static_cast<long double>(pricePerPage);
    x = x + static_cast<long double>(basePrice);
    if (!Fits(x))
        return {0, 0, 0, 0, true};
    // The cost is rounded to a double here, and that rounded value is what the remainder uses
    // below; keeping the extended one would change last bits.
    r.Base = static_cast<double>(x);
    x = static_cast<long double>(total) / 2.0L;
    r.Dist = static_cast<double>(x);
    long double rest = static_cast<long double>(total) - static_cast<long double>(r.Dist);
    rest = rest - static_cast<long double>(r.Base);
    // The L suffix matters: 0.8 and 0.2 have no exact binary form, and the double constants would
    // give other last bits.
    const long double you = rest * 0.8L;
    const long double vopra = rest * 0.2L;
    if (!Fits(you) || !Fits(vopra))
        return {0, 0, 0, 0, true};
    r.You = static_cast<double>(you);
    r.Vopra = static_cast<double>(vopra);
    return r;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name, by Qt Test's naming rule;
// renaming one means renaming both.
class TestPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs ahead of each test function and row, so the global FormatSettings starts with a full
    // stop whatever ran before.
    void init() { FormatSettings = Settings(u'.'); }

    void splitGivesTheShownTexts_data();
    void splitGivesTheShownTexts();
    void withoutAFormatTheFormatTextsAreEmpty();
    void splitUsesTheCommaWhenSet();
    void overflowingSplitRaises_data();
    void overflowingSplitRaises();
    void splitMatchesAReferenceSplit();

    void stepsMoveByOneCentAndStopAtZero_data();
    void stepsMoveByOneCentAndStopAtZero();
    void hundredStepsUpReadBack();

    void removeDollarsDropsOnlyTheDollarSign_data();
    void removeDollarsDropsOnlyTheDollarSign();
    void typedPriceIsReadWithoutDollars_data();
    void typedPriceIsReadWithoutDollars();
    void typedPriceErrorsNameTheText_data();
    void typedPriceErrorsNameTheText();
};

void TestPricing::splitGivesTheShownTexts_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<qint32>("pages");
    QTest::addColumn<QString>("printCost");
    QTest::addColumn<QString>("distributionFees");
    QTest::addColumn<QString>("serviceShare");
    QTest::addColumn<QString>("yourMake");
    QTest::addColumn<QString>("salePrice");

    // At 100 pages the cost is the base price alone. The fees of 2.995 show as 3.00 because the
    // double for 5.99 lies a little above it.
    QTest::newRow("5.99 at 100") << 5.99 << 100 << "$04.50"
                                 << "$03.00"
                                 << "-$00.30"
                                 << "-$01.20"
                                 << "$05.99";
    // 150 pages past the first 100 add 1.80 to the 4.50. The fees show as 9.99 and not 10.00, as
    // the double for 19.99 lies just below it and half of it is under 9.995.
    QTest::newRow("19.99 at 250") << 19.99 << 250 << "$06.30"
                                  << "$09.99"
                                  << "$00.74"
                                  << "$02.96"
                                  << "$19.99";
    QTest::newRow("24.99 at 300") << 24.99 << 300 << "$06.90"
                                  << "$12.49"
                                  << "$01.12"
                                  << "$04.48"
                                  << "$24.99";
    QTest::newRow("5.99 at 500") << 5.99 << 500 << "$09.30"
                                 << "$03.00"
                                 << "-$01.26"
                                 << "-$05.04"
                                 << "$05.99";
    // Below 100 pages the cost goes down: 4.5 - 95 * 0.012 = 3.36.
    QTest::newRow("5.99 at 5, typing") << 5.99 << 5 << "$03.36"
                                       << "$03.00"
                                       << "-$00.07"
                                       << "-$00.29"
                                       << "$05.99";
    QTest::newRow("0 at 100") << 0.0 << 100 << "$04.50"
                              << "$00.00"
                              << "-$00.90"
                              << "-$03.60"
                              << "$00.00";
    QTest::newRow("-3 at 100") << -3.0 << 100 << "$04.50"
                               << "-$01.50"
                               << "-$01.20"
                               << "-$04.80"
                               << "-$03.00";
}

void TestPricing::splitGivesTheShownTexts()
{
    QFETCH(double, total);
    QFETCH(qint32, pages);
    const TBook book = BookPrices(4.5, 0.012);
    const TSplitTexts texts = SplitTexts(pages, &book, total, TTerms(), Settings(u'.'));
    QTEST(texts.PrintCost, "printCost");
    QTEST(texts.DistributionFees, "distributionFees");
    QTEST(texts.ServiceShare, "serviceShare");
    QTEST(texts.YourMake, "yourMake");
    QTEST(texts.SalePrice, "salePrice");
}

void TestPricing::withoutAFormatTheFormatTextsAreEmpty()
{
    // The fees and the sale price follow from the total alone; the other three need the print
    // cost, and so a book.
    const TSplitTexts texts = SplitTexts(100, nullptr, 5.99, TTerms(), Settings(u'.'));
    QVERIFY(texts.PrintCost.isEmpty());
    QCOMPARE(texts.DistributionFees, QStringLiteral("$03.00"));
    QVERIFY(texts.ServiceShare.isEmpty());
    QVERIFY(texts.YourMake.isEmpty());
    QCOMPARE(texts.SalePrice, QStringLiteral("$05.99"));
}

void TestPricing::splitUsesTheCommaWhenSet()
{
    const TBook book = BookPrices(4.5, 0.012);
    const TSplitTexts texts = SplitTexts(100, &book, 5.99, TTerms(), Settings(u','));
    QCOMPARE(texts.PrintCost, QStringLiteral("$04,50"));
    QCOMPARE(texts.ServiceShare, QStringLiteral("-$00,30"));
    QCOMPARE(texts.SalePrice, QStringLiteral("$05,99"));
}

void TestPricing::overflowingSplitRaises_data()
{
    QTest::addColumn<qint32>("pages");
    QTest::addColumn<double>("basePrice");
    QTest::addColumn<double>("pricePerPage");
    QTest::addColumn<double>("total");

    QTest::newRow("print cost") << 500 << DBL_MAX << 1e306 << 5.99;
    QTest::newRow("pages below 100") << INT_MIN << 0.0 << DBL_MAX << 5.99;
    // Print cost and sale price each fit; the remainder, 1.5 times DBL_MAX, and the author's
    // 80 % of it do not.
    QTest::newRow("author's share") << 100 << -DBL_MAX << 0.0 << DBL_MAX;
}

void TestPricing::overflowingSplitRaises()
{
    QFETCH(qint32, pages);
    QFETCH(double, basePrice);
    QFETCH(double, pricePerPage);
    QFETCH(double, total);
    try {
        (void)SplitPrice(pages, TPrintCharges{basePrice, pricePerPage, 100}, total, TTerms());
        QFAIL("SplitPrice did not raise");
    } catch (const EOverflow& e) {
        QCOMPARE(e.Message, QStringLiteral("Floating point overflow"));
    }
    // The same figures through a book and SplitTexts: the overflow has to reach the caller there
    // as well, not turn into a text.
    const TBook book = BookPrices(basePrice, pricePerPage);
    QVERIFY_THROWS_EXCEPTION(EOverflow, SplitTexts(pages, &book, total, TTerms(), FormatSettings));
}

void TestPricing::splitMatchesAReferenceSplit()
{
    std::mt19937_64 random(0x5B117ULL);
    std::uniform_int_distribution<qint32> anyPages(INT_MIN, INT_MAX);
    std::uniform_int_distribution<qint32> fieldPages(100, 500);
    std::uniform_int_distribution<int> smallExponent(-12, 12);
    std::uniform_int_distribution<int> anyExponent(-1074, 1023);
    std::uniform_int_distribution<int> cents(-100000, 100000);

    auto randomAmount = [&](int exponent) {
        // The shift leaves 52 random bits, a double's fraction field, so the value lies in [1, 2)
        // and ldexp at 1023 stays finite.
        const double fraction = 1.0 + static_cast<double>(random() >> 12) * 0x1p-52;
        const double magnitude = std::ldexp(fraction, exponent);
        return (random() & 1) != 0 ? -magnitude : magnitude;
    };

    int overflows = 0;
    for (int i = 0; i < 100000; ++i) {
        qint32 pages = 0;
        double basePrice = 0;
        double pricePerPage = 0;
        double total = 0;
        // The cases take turns, 25000 rounds each, so ordinary prices and extremes are both well
        // covered.
        switch (i % 4) {
        case 0: // catalogue-like prices in whole cents and tenths of a cent
            pages = fieldPages(random);
            basePrice = cents(random) / 100.0;
            pricePerPage = cents(random) / 10000.0;
            total = cents(random) / 100.0;
            break;
        case 1:
            pages = anyPages(random);
            basePrice = randomAmount(smallExponent(random));
            pricePerPage = randomAmount(smallExponent(random));
            total = randomAmount(smallExponent(random));
            break;
        case 2: // anything a double holds, overflow included
            pages = anyPages(random);
            basePrice = randomAmount(anyExponent(random));
            pricePerPage = randomAmount(anyExponent(random));
            total = randomAmount(anyExponent(random));
            break;
        default: // the page count's extremes
            pages = (random() & 1) != 0 ? INT_MIN : INT_MAX;
            basePrice = randomAmount(smallExponent(random));
            pricePerPage = randomAmount(smallExponent(random));
            total = randomAmount(smallExponent(random));
            break;
        }

        const TReference expected = ReferenceSplit(pages, basePrice, pricePerPage, total);
        // Bit patterns rather than decimals, so a failing round can be entered again exactly.
        const QString inputs = QStringLiteral("pages %1, base %2, per page %3, total %4")
                                   .arg(pages)
                                   .arg(Hex(basePrice), Hex(pricePerPage), Hex(total));
        TPriceSplit actual;
        try {
            actual = SplitPrice(pages, TPrintCharges{basePrice, pricePerPage, 100}, total, TTerms());
        } catch (const EOverflow&) {
            // Overflow has to agree both ways: here one the reference did not expect fails, and
            // further down one it expected and SplitPrice did not raise.
            if (!expected.Overflow)
                QFAIL(qPrintable(QStringLiteral("unexpected overflow for ") + inputs));
            ++overflows;
            continue;
        }
        if (expected.Overflow)
            QFAIL(qPrintable(QStringLiteral("no overflow for ") + inputs));
        const bool same =
            Bits(actual.NewBase) == Bits(expected.Base) && Bits(actual.NewDist) == Bits(expected.Dist)
            && Bits(actual.NewVopra) == Bits(expected.Vopra) && Bits(actual.NewYou) == Bits(expected.You);
        if (!same) {
            QFAIL(qPrintable(QStringLiteral("%1: got %2 %3 %4 %5, expected %6 %7 %8 %9")
                                 .arg(inputs, Hex(actual.NewBase), Hex(actual.NewDist), Hex(actual.NewVopra),
                                      Hex(actual.NewYou), Hex(expected.Base), Hex(expected.Dist),
                                      Hex(expected.Vopra))
                                 .arg(Hex(expected.You))));
        }
    }
    // The overflow paths were exercised, not just the ordinary ones.
    QVERIFY(overflows > 0);
}

void TestPricing::stepsMoveByOneCentAndStopAtZero_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("text");

    // The double 0.01 lies just above the extended step, so one step leaves 0x1.ecp-63.
    QTest::newRow("down from 0.01") << 0.01 << false << 0x1.ecp-63 << "$00.00";
    // The step is larger than the amount left, and the result stops at zero instead of going
    // negative.
    QTest::newRow("down from what is left") << 0x1.ecp-63 << false << 0.0 << "$00.00";
    QTest::newRow("down from 0.005") << 0.005 << false << 0.0 << "$00.00";
    QTest::newRow("down from 0") << 0.0 << false << 0.0 << "$00.00";
    QTest::newRow("down from -0") << -0.0 << false << 0.0 << "$00.00";
    QTest::newRow("down from -3") << -3.0 << false << 0.0 << "$00.00";
    QTest::newRow("down from 5.99") << 5.99 << false << 0x1.7eb851eb851ecp+2 << "$05.98";
    // Only steps down stop at zero; a step up from a loss goes to the next cent, -2.99.
    QTest::newRow("up from -3") << -3.0 << true << -0x1.7eb851eb851ecp+1 << "-$02.99";
    QTest::newRow("up from 5.99") << 5.99 << true << 6.0 << "$06.00";
    // A cent is far below half a unit in the last place of DBL_MAX, so the sum rounds back. The
    // text falls to the general form with fifteen digits.
    QTest::newRow("up from DBL_MAX") << DBL_MAX << true << DBL_MAX << "1.79769313486232E308";
}

void TestPricing::stepsMoveByOneCentAndStopAtZero()
{
    QFETCH(double, start);
    QFETCH(bool, up);
    QFETCH(double, expected);
    const double result = up ? StepUp(start) : StepDown(start);
    QCOMPARE(Hex(result), Hex(expected));
    QTEST(FormatFloat(SplitPicture, result, Settings(u'.')), "text");
}

void TestPricing::hundredStepsUpReadBack()
{
    double total = InitialTotal;
    QCOMPARE(Hex(total), Hex(5.99));
    // Each step rounds twice, to extended and to double, and the errors add up: the total ends
    // about 2.1e-14 below 6.99. The exact bits therefore depend on the rounding along the whole
    // run of 100 steps.
    for (int i = 0; i < 100; ++i)
        total = StepUp(total);
    // Worked out separately with exact rationals rounded to 64 and 53 bits at each step.
    QCOMPARE(Hex(total), Hex(0x1.bf5c28f5c28dep+2));
    QCOMPARE(Hex(total), Hex(6.98999999999997889));
    // Exactly 6.98999999999997889688...; correctly rounded to 18 digits the last is 0.
    QCOMPARE(FormatFloat(u"0.00000000000000000", total, Settings(u'.')),
             QStringLiteral("6.98999999999997890"));

    // The drift does not survive the screen: the text rounds to $06.99, and reading it gives the
    // nearest double to 6.99 again.
    const QString shown = FormatFloat(SplitPicture, total, Settings(u'.'));
    QCOMPARE(shown, QStringLiteral("$06.99"));
    QCOMPARE(Hex(TakeTypedPrice(shown, TTerms(), Settings(u'.'))), Hex(6.99));
}

void TestPricing::removeDollarsDropsOnlyTheDollarSign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("money text") << "-$02.99"
                                << "-02.99";
    QTest::newRow("scattered") << "$1$2.5$"
                               << "12.5";
    QTest::newRow("only dollars") << "$$"
                                  << "";
    // The full-width dollar and the euro sign are not U+0024, so they stay, as do the spaces.
    const QString otherSigns = QStringLiteral(u" \uFF045 \u20AC1 ");
    QTest::newRow("other signs stay") << otherSigns << otherSigns;
}

void TestPricing::removeDollarsDropsOnlyTheDollarSign()
{
    QFETCH(QString, text);
    QTEST(RemoveDollars(text), "expected");
}

void TestPricing::typedPriceIsReadWithoutDollars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");

    QTest::newRow("dollars anywhere") << "$1$2.5" << QChar(u'.') << 12.5;
    QTest::newRow("shown price") << "$05.99" << QChar(u'.') << 5.99;
    QTest::newRow("negative") << "-$03.00" << QChar(u'.') << -3.0;
    QTest::newRow("comma") << "$05,99" << QChar(u',') << 5.99;
    // Below the range of a double the value becomes 0 without an error, unlike 1e400, which
    // raises.
    QTest::newRow("too small for a double") << "1e-400" << QChar(u'.') << 0.0;
    QTest::newRow("general form") << "1.5E20" << QChar(u'.') << 1.5e20;
}

void TestPricing::typedPriceIsReadWithoutDollars()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    QCOMPARE(Hex(TakeTypedPrice(text, TTerms(), Settings(separator))), Hex(expected));
}

void TestPricing::typedPriceErrorsNameTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<QString>("message");

    QTest::newRow("letters") << "abc" << false << "'abc' is not a valid floating point value";
    // The message quotes the text after the dollar signs are gone, here nothing at all.
    QTest::newRow("dollar alone") << "$" << false << "'' is not a valid floating point value";
    QTest::newRow("comma under a full stop")
        << "$5,99" << false << "'5,99' is not a valid floating point value";
    QTest::newRow("full-width dollar") << QStringLiteral(u"\uFF045") << false
                                       << QStringLiteral(u"'\uFF045' is not a valid floating point value");
    // 1e400 is well formed and only its size is at fault, hence EOverflow and not EConvertError.
    QTest::newRow("beyond a double") << "$1e400" << true << "Floating point overflow";
}

void TestPricing::typedPriceErrorsNameTheText()
{
    QFETCH(QString, text);
    QFETCH(bool, overflow);
    QFETCH(QString, message);
    try {
        (void)TakeTypedPrice(text, TTerms(), Settings(u'.'));
        QFAIL("no error raised");
    } catch (const EOverflow& e) {
        // Each handler checks the kind as well as the message, so a right text on the wrong
        // exception still fails.
        QVERIFY(overflow);
        QCOMPARE(e.Message, message);
    } catch (const EConvertError& e) {
        QVERIFY(!overflow);
        QCOMPARE(e.Message, message);
    }
}

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
