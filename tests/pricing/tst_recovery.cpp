// Copies to recover: the count against a scan of n = 1, 2, ... with the shown cents multiplied as
// integers, the exact cents of money texts, and the costs field's reading.

#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "platform/StrToFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"
#include "pricing/Recovery.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace vopra;

// Checks the way from an entered costs text to the number of copies shown, each stage on its own.
// Qt Test runs each slot once per row of the `_data` slot of the same name, so a new case is a new
// row. The copies test first pins the money texts that the two amounts give, then works out the
// count from the digits of those texts in integers, so that no rounding of doubles enters the
// check. The metatype declaration lets a test column hold an optional, whose empty state stands
// for an amount without cents in qint64.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The cents of a money text "[-]$D.CC" from its digits; independent of the number reading.
qint64 TextCents(const QString& text)
{
    // Only digits are read, so either decimal separator works, but the text must show exactly two
    // decimals: "$00.29" and "$00,29" both give 29.
    qint64 cents = 0;
    for (const QChar c : text) {
        if (c.isDigit())
            cents = cents * 10 + c.digitValue();
    }
    return text.startsWith(u'-') ? -cents : cents;
}

// "Your Make" at a whole-cent price, from the real split.
double YourMake(const char* basePrice, const char* pricePerPage, qint32 pages, qint64 cents)
{
    // The literals are written with a point, so the separator is fixed here whatever the row under
    // test uses.
    const double base = StoreDouble(StrToFloat(QString::fromLatin1(basePrice), Settings(u'.')));
    const double perPage = StoreDouble(StrToFloat(QString::fromLatin1(pricePerPage), Settings(u'.')));
    return SplitPrice(pages, TPrintCharges{base, perPage, 100}, CentPrice(cents), TTerms()).NewYou;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // `youText` and `costsText` are the money texts the window shows; count -1 is "never", 0 no
    // costs.
    void copiesAgreeWithAScan_data()
    {
        QTest::addColumn<double>("you");
        QTest::addColumn<double>("costs");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("youText");
        QTest::addColumn<QString>("costsText");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // In doubles 100 * 0.29 is 28.999999999999996.
        QTest::newRow("100 x $0.29 = $29.00") << 0.29 << 29.0 << QChar(u'.') << "$00.29"
                                              << "$29.00" << qint64(100) << "100";
        // In doubles 0.27 / 0.03 is 9.000000000000002.
        QTest::newRow("9 x $0.03 = $0.27") << 0.03 << 0.27 << QChar(u'.') << "$00.03"
                                           << "$00.27" << qint64(9) << "9";
        // 100 copies bring 2900 cents, one short of 2901, so the count must go up to 101.
        QTest::newRow("one cent above a multiple") << 0.29 << 29.01 << QChar(u'.') << "$00.29"
                                                   << "$29.01" << qint64(101) << "101";
        // The format of "$1.00 at $24.04" in tst_pricesearch: the split in extended shows $01.00,
        // in double precision $00.99, which would need 100 copies.
        QTest::newRow("extended rounding decides the cent")
            << YourMake("9.545", "0.00625", 297, 2404) << 99.0 << QChar(u'.') << "$01.00"
            << "$99.00" << qint64(99) << "99";
        // The shown cents count, not the amounts behind them: 3 * 296 = 888 is below 1001, and 4 *
        // 296 = 1184 reaches it.
        QTest::newRow("amounts with half cents") << 2.955 << 10.005 << QChar(u'.') << "$02.96"
                                                 << "$10.01" << qint64(4) << "4";
        QTest::newRow("Your Make $0.00") << 0.0 << 50.0 << QChar(u'.') << "$00.00"
                                         << "$50.00" << qint64(-1) << "never";
        // Shown without a minus sign, and no number of copies at zero cents adds up to the costs.
        QTest::newRow("Your Make shown $00.00 below zero") << -0.004 << 50.0 << QChar(u'.') << "$00.00"
                                                           << "$50.00" << qint64(-1) << "never";
        QTest::newRow("Your Make negative") << -0.3 << 50.0 << QChar(u'.') << "-$00.30"
                                            << "$50.00" << qint64(-1) << "never";
        QTest::newRow("costs $0.00") << 2.96 << 0.0 << QChar(u'.') << "$02.96"
                                     << "$00.00" << qint64(0) << "";
        // With no costs shown, the answer is "no costs" even though Your Make is negative, which
        // would otherwise give "never".
        QTest::newRow("costs shown $00.00") << -0.3 << 0.004 << QChar(u'.') << "-$00.30"
                                            << "$00.00" << qint64(0) << "";
        // The costs are 100,000,000,000 cents at one cent a copy, a count that does not fit in 32
        // bits.
        QTest::newRow("max costs at $0.01") << 0.01 << 1e9 << QChar(u'.') << "$00.01"
                                            << "$1000000000.00" << qint64(100'000'000'000) << "100000000000";
        QTest::newRow("comma") << 0.29 << 29.0 << QChar(u',') << "$00,29"
                               << "$29,00" << qint64(100) << "100";
        // The text has no "$" and no cents to multiply, so this row checks only the kind and the
        // text "1".
        QTest::newRow("Your Make in the general form") << 1e18 << 1e9 << QChar(u'.') << "1E18"
                                                       << "$1000000000.00" << qint64(1) << "1";
        QTest::newRow("Your Make infinite") << HUGE_VAL << 1e9 << QChar(u'.') << "INF"
                                            << "$1000000000.00" << qint64(1) << "1";
    }
    void copiesAgreeWithAScan()
    {
        QFETCH(double, you);
        QFETCH(double, costs);
        QFETCH(QChar, separator);
        QFETCH(QString, youText);
        QFETCH(QString, costsText);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        // The texts come first because the cents below are read from them; a wrong text would make
        // the scan check the wrong amounts.
        QCOMPARE(FormatFloat(SplitPicture, you, Settings(separator)), youText);
        QCOMPARE(FormatFloat(SplitPicture, costs, Settings(separator)), costsText);
        const TCopies copies = CopiesToRecover(you, costs, TTerms(), Settings(separator));
        QCOMPARE(CopiesText(copies), text);
        // The row's count carries the expected kind in its sign: above zero copies, zero no costs,
        // below zero never.
        const TCopies::TKind kind = count > 0    ? TCopies::TKind::Copies
                                    : count == 0 ? TCopies::TKind::NoCosts
                                                 : TCopies::TKind::Never;
        QCOMPARE(copies.Kind, kind);
        // Past this point both texts must be cents. "1E18" would be read as 118, and "INF" as 0,
        // with which the scan below would never reach the costs.
        if (kind != TCopies::TKind::Copies || !youText.contains(u'$'))
            return;
        QCOMPARE(copies.Count, count);
        const qint64 youCents = TextCents(youText);
        const qint64 costsCents = TextCents(costsText);
        if (count <= 1'000'000) {
            // Finds the smallest n that reaches the costs: for 3 and 27 cents, 8 * 3 = 24 is short
            // and 9 * 3 = 27 stops the loop.
            qint64 n = 1;
            while (n * youCents < costsCents)
                ++n;
            QCOMPARE(n, count);
        } else {
            // Too many to scan: the count reaches the costs and one copy fewer does not.
            QVERIFY(count * youCents >= costsCents);
            QVERIFY((count - 1) * youCents < costsCents);
        }
    }

    void costsOutsideTheFieldsRangeAreRefused_data()
    {
        QTest::addColumn<double>("costs");
        QTest::newRow("shown negative") << -0.01;
        QTest::newRow("above the max") << 1000000000.01;
        QTest::newRow("general form") << 1e18;
        // NAN compares false with both ends of a range, so it needs a row of its own.
        QTest::newRow("NAN") << std::nan("");
    }
    void costsOutsideTheFieldsRangeAreRefused()
    {
        QFETCH(double, costs);
        // Your Make is a plain 1.0, which leaves the costs as the reason for the exception.
        QVERIFY_THROWS_EXCEPTION(ERangeError, CopiesToRecover(1.0, costs, TTerms(), FormatSettings));
    }

    void shownCentsAreTheTextsDigits_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<std::optional<qint64>>("cents");
        QTest::newRow("$00.29") << 0.29 << std::optional<qint64>(29);
        // 0.125 is exact in binary, so this is a true tie: -12.5 cents becomes -13, not -12.
        QTest::newRow("half a cent rounds away from zero") << -0.125 << std::optional<qint64>(-13);
        QTest::newRow("-0.004 shows $00.00") << -0.004 << std::optional<qint64>(0);
        // 9.2e18 cents lies just under the qint64 limit of about 9.223e18; the 9.3e16 row below
        // passes it and has to come back empty.
        QTest::newRow("in qint64") << 9.2e16 << std::optional<qint64>(9'200'000'000'000'000'000);
        QTest::newRow("in qint64, negative") << -9.2e16 << std::optional<qint64>(-9'200'000'000'000'000'000);
        QTest::newRow("beyond qint64") << 9.3e16 << std::optional<qint64>();
        QTest::newRow("general form") << 1e18 << std::optional<qint64>();
        QTest::newRow("INF") << HUGE_VAL << std::optional<qint64>();
        QTest::newRow("NAN") << std::nan("") << std::optional<qint64>();
    }
    void shownCentsAreTheTextsDigits()
    {
        QFETCH(double, amount);
        QFETCH(std::optional<qint64>, cents);
        // An empty optional differs from one holding 0, so "no cents" cannot pass for $00.00.
        QCOMPARE(ShownCents(amount), cents);
    }

    // error: the exception's class name, or empty for a taken text.
    void takeCosts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("costs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        // Shared by the rows with a point; the comma row spells out its own, as the limits in the
        // message follow the separator.
        const QString range = QStringLiteral("Costs to Recover must be from $0.00 to $1000000000.00.");
        QTest::newRow("valid") << "1234.5" << QChar(u'.') << 1234.5 << ""
                               << "";
        QTest::newRow("dollars") << "$12.34" << QChar(u'.') << 12.34 << ""
                                 << "";
        QTest::newRow("comma") << "$12,34" << QChar(u',') << 12.34 << ""
                               << "";
        QTest::newRow("no number") << "abc" << QChar(u'.') << 0.0 << "EConvertError"
                                   << "'abc' is not a valid floating point value";
        // Well-formed, but past the largest double of about 1.8e308, so the error differs from
        // that for a text that is no number.
        QTest::newRow("beyond a double") << "1e400" << QChar(u'.') << 0.0 << "EOverflow"
                                         << "Floating point overflow";
        QTest::newRow("negative") << "-5" << QChar(u'.') << 0.0 << "ERangeError" << range;
        // Refused although it would show as $00.00: the sign of the value decides here, not the
        // shown text.
        QTest::newRow("below zero, shown $00.00") << "-0.001" << QChar(u'.') << 0.0 << "ERangeError" << range;
        QTest::newRow("negative, comma")
            << "-5" << QChar(u',') << 0.0 << "ERangeError"
            << QStringLiteral("Costs to Recover must be from $0,00 to $1000000000,00.");
        QTest::newRow("exactly the max") << "1000000000" << QChar(u'.') << 1e9 << ""
                                         << "";
        // Over the maximum by less than half a cent, it still shows as the maximum and is taken,
        // unrounded. The next row, at .005, rounds up to a cent above and is refused.
        QTest::newRow("shown as the max") << "1000000000.004" << QChar(u'.') << 1000000000.004 << ""
                                          << "";
        QTest::newRow("above the max") << "1000000000.005" << QChar(u'.') << 0.0 << "ERangeError" << range;
    }
    void takeCosts()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(double, costs);
        QFETCH(QString, error);
        QFETCH(QString, message);
        try {
            const double taken = TakeCosts(text, TTerms(), Settings(separator));
            // Reached only if nothing was thrown, so a row that expects an error fails here. The
            // 0.0 costs of such rows are never compared.
            QVERIFY(error.isEmpty());
            QCOMPARE(taken, costs);
        } catch (const Exception& e) {
            // The handler takes the base class, so the name is what tells the kinds of error
            // apart; a valid row that throws fails here against its empty name.
            QCOMPARE(QString::fromLatin1(e.ClassName()), error);
            QCOMPARE(e.Message, message);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
