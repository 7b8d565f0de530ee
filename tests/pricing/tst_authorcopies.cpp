// Author copies: an order bought at print cost and sold by hand, every figure in whole cents
// worked by hand.

#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "pricing/AuthorCopies.h"
#include "pricing/Money.h"

#include <QtTest>

using namespace vopra;

// Follows an author copies order from typed text to shown text: the takers turn text into whole
// cents and hundredths of a percent, the calculation turns those into figures, and the writers
// turn figures back into text. AuthorCopiesFromCents is checked on ready amounts first, then
// AuthorCopies with the price split in front of it. A figure may be absent, so Figures flattens
// optionals and the cover count into plain numbers that one list comparison can check. Slots with
// a _data twin run once per row, and the QFETCH names must match the twin's columns.
Q_DECLARE_METATYPE(TAuthorCopiesInputs)

namespace {

// The figures as one list: print cost, order cost, cost per copy, fees, kept, profit per copy,
// profit on the order, copies to cover (-1: never), through stores; -2 for none (too large).
TTerms Euros()
{
    // The flag true puts the sign after the number, as in -00,85 €. The decimal mark comes from
    // the format settings instead, so these terms also give -60.00 € further down.
    TTerms terms;
    terms.SetCurrency(QStringLiteral("€"), true);
    return terms;
}

QList<qint64> Figures(const TAuthorCopies& f)
{
    // -2 stands for an absent optional, so a row must not have -2 cents as a true figure, or the
    // comparison could not tell the two apart.
    const auto value = [](const std::optional<qint64>& cents) { return cents.value_or(-2); };
    // The absent case is tested first because reading through an empty optional is undefined.
    // Never is tested before Count, so an order that no number of sales covers gives -1 whatever
    // Count holds.
    const qint64 cover = !f.CopiesToCover ? -2 : f.CopiesToCover->Never ? -1 : f.CopiesToCover->Count;
    // The expected lists in the rows follow this order; a figure added or moved here has to be
    // moved in each of them.
    return {value(f.PrintCostPerCopy),
            value(f.OrderCost),
            value(f.CostPerCopy),
            f.FeesPerSale,
            f.KeptPerSale,
            value(f.ProfitPerCopy),
            value(f.ProfitOnOrder),
            cover,
            value(f.ThroughStores)};
}

} // namespace

class TestAuthorCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figuresAreWorkedInWholeCents_data()
    {
        // The metatype declared above lets a whole inputs struct travel in one column. Its values
        // are, in order, copies, shipping for the order, hand-sale price, fee rate in hundredths
        // of a percent and fixed fee, amounts in cents: {50, 1200, 1500, 290, 30} is 50 copies,
        // 12.00, 15.00, 2.90 % and 0.30.
        QTest::addColumn<TAuthorCopiesInputs>("inputs");
        QTest::addColumn<std::optional<qint64>>("printCost");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<std::optional<qint64>>("yourMake");
        QTest::addColumn<QList<qint64>>("figures");
        // 50 × 4.50 + 12.00 = 237.00, 4.74 a copy; 15.00 × 2.9 % = 0.435, 0.44, + 0.30 = 0.74 in
        // fees, 14.26 kept, 9.52 profit a copy; 50 × 14.26 - 237.00 = 476.00; 237.00 / 14.26 =
        // 16.6..., 17 sales; 50 × 1.20 through stores.
        QTest::newRow("fair stall") << TAuthorCopiesInputs{50, 1200, 1500, 290, 30}
                                    << std::optional<qint64>(450) << qint64(0) << std::optional<qint64>(120)
                                    << QList<qint64>{450, 23700, 474, 74, 1426, 952, 47600, 17, 6000};
        // 0.50 - 0.50 in fees keeps nothing: never covered.
        QTest::newRow("a sale keeps nothing")
            << TAuthorCopiesInputs{20, 0, 50, 0, 50} << std::optional<qint64>(300) << qint64(0)
            << std::optional<qint64>(-100) << QList<qint64>{300, 6000, 300, 50, 0, -300, -6000, -1, -2000};
        // 95.00 / 5.00 = 19 sales for 10 copies.
        QTest::newRow("cover above the copies")
            << TAuthorCopiesInputs{10, 5000, 500, 0, 0} << std::optional<qint64>(450) << qint64(0)
            << std::optional<qint64>(0) << QList<qint64>{450, 9500, 950, 0, 500, -450, -4500, 19, 0};
        // Nothing is spent, so zero sales already cover the order: the count is 0, which is a
        // different answer from never.
        QTest::newRow("an order that costs nothing")
            << TAuthorCopiesInputs{5, 0, 1000, 0, 0} << std::optional<qint64>(0) << qint64(0)
            << std::optional<qint64>(250) << QList<qint64>{0, 0, 0, 0, 1000, 1000, 5000, 0, 1250};
        // 3 × 33.33 + 0.01 = 100.00, / 3 = 33.333..., up to 33.34; the tax in 12.99 at 7 % shows
        // 0.85; 1.00 % of 12.99 = 0.1299, 0.13.
        QTest::newRow("7 % tax, a cent rounded up")
            << TAuthorCopiesInputs{3, 1, 1299, 100, 0} << std::optional<qint64>(3333) << qint64(85)
            << std::optional<qint64>(126) << QList<qint64>{3333, 10000, 3334, 13, 1201, -2133, -6397, 9, 378};
        // A half cent of fee rounds up: 0.50 × 1 % = 0.005, 0.01.
        QTest::newRow("half a cent of fee")
            << TAuthorCopiesInputs{1, 0, 50, 100, 0} << std::optional<qint64>(10) << qint64(0)
            << std::optional<qint64>(0) << QList<qint64>{10, 10, 10, 1, 49, 39, 39, 1, 0};
        // The largest inputs: 1000000 × 1000000000.00 + 1000000000.00, all in 64 bits.
        QTest::newRow("the largest order")
            << TAuthorCopiesInputs{MaxOrderCopies, MaxHandAmountCents, MaxHandAmountCents,
                                   MaxFeeRateHundredths, MaxHandAmountCents}
            << std::optional<qint64>(MaxHandAmountCents) << qint64(0)
            << std::optional<qint64>(-MaxHandAmountCents)
            << QList<qint64>{100'000'000'000,          100'000'100'000'000'000,
                             100'000'100'000,          200'000'000'000,
                             -100'000'000'000,         -200'000'100'000,
                             -200'000'100'000'000'000, -1,
                             -100'000'000'000'000'000};
        // One cent above the limit makes the print cost absent, and with it the figures built on
        // it. The fees and what a sale keeps do not use it, so they stay at 0 and 1500.
        QTest::newRow("print cost too large")
            << TAuthorCopiesInputs{50, 0, 1500, 0, 0} << std::optional<qint64>(MaxHandAmountCents + 1)
            << qint64(0) << std::optional<qint64>() << QList<qint64>{-2, -2, -2, 0, 1500, -2, -2, -2, -2};
    }
    void figuresAreWorkedInWholeCents()
    {
        QFETCH(TAuthorCopiesInputs, inputs);
        QFETCH(std::optional<qint64>, printCost);
        QFETCH(qint64, tax);
        QFETCH(std::optional<qint64>, yourMake);
        QFETCH(QList<qint64>, figures);
        QCOMPARE(Figures(AuthorCopiesFromCents(inputs, printCost, tax, yourMake)), figures);
    }

    // The copies to cover, against counting sales one by one.
    void theCoverCountIsTheFirstSaleThatReachesTheOrder()
    {
        // Shipping of 12.34 keeps the order cost above zero even at a print cost of 0, so a sale
        // that keeps nothing or less must give never. The price of 0 provides that case: the fixed
        // fee alone leaves -30 a sale.
        for (const qint64 copies : {1, 7, 50}) {
            for (const qint64 print : {0, 1, 333, 450}) {
                for (const qint64 price : {0, 99, 450, 1299, 2500}) {
                    const TAuthorCopiesInputs inputs{copies, 1234, price, 290, 30};
                    const TAuthorCopies f = AuthorCopiesFromCents(inputs, print, 0, 0);
                    qint64 counted = -1;
                    // The limit ends the search when a sale keeps nothing. It is far above the
                    // real counts: the dearest order is 50 × 450 + 1234 = 23734 cents, and the
                    // smallest positive amount kept is 99 - 3 - 30 = 66, which needs 360 sales. A
                    // price or cost added above must keep its count under the limit.
                    for (qint64 sales = 0; sales <= 100000 && counted < 0; ++sales) {
                        if (sales * f.KeptPerSale >= *f.OrderCost)
                            counted = sales;
                    }
                    const qint64 cover = f.CopiesToCover->Never ? -1 : f.CopiesToCover->Count;
                    QCOMPARE(cover, counted);
                }
            }
        }
    }

    // Through the split: the print cost and Your Make as the main window shows them, the tax at
    // the hand-sale price as its split shows it.
    void theFiguresComeFromTheSplit()
    {
        TTerms terms;
        terms.SetSalesTax(TDecimal::Parse(u"0.07"));
        // 4.50 + 150 × 0.012 = 6.30; at 19.99 a net of 18.682..., half 9.341..., Your Make
        // 0.8 × (18.682 - 9.341 - 6.30) = 2.432..., shown 2.43; the tax at 12.99 is 0.85.
        const TAuthorCopies f = AuthorCopies({10, 0, 1299, 0, 0}, 250, BookPrices(4.5, 0.012), 19.99, terms);
        QCOMPARE(f.PrintCostPerCopy, std::optional<qint64>(630));
        QCOMPARE(f.TaxPerSale, qint64(85));
        QCOMPARE(f.KeptPerSale, qint64(1214));
        // Your Make is rounded before it is multiplied: 10 × 2.43 = 24.30. Multiplying the
        // unrounded 2.4328... would give 24.33, which would disagree with the Your Make on show.
        QCOMPARE(f.ThroughStores, std::optional<qint64>(2430));
        // A print cost beyond a double: too large, nothing thrown.
        const TAuthorCopies huge =
            AuthorCopies({10, 0, 1299, 0, 0}, 500, BookPrices(1e308, 1e308), 19.99, terms);
        // The order cost is absent because it rests on the print cost, and the amount through
        // stores because Your Make does. Absence has to pass through the later steps instead of
        // being read as a number.
        QVERIFY(!huge.PrintCostPerCopy && !huge.OrderCost && !huge.ThroughStores);
        QCOMPARE(huge.KeptPerSale, qint64(1214));
    }

    // Each field's text: what it takes, in whole cents or hundredths of a percent, and the
    // message for what it does not ("" when taken).
    void inputsAreTakenFromTheirTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<qint64>("taken");
        QTest::addColumn<QString>("message");
        const QString copies =
            QStringLiteral("'%1' cannot be taken: Copies must be a whole number from 1 to 1000000.");
        const QString shipping = QStringLiteral(
            "'%1' cannot be taken: Shipping per Order must be an amount from $00.00 to $1000000000.00.");
        const QString rate = QStringLiteral(
            "'%1' cannot be taken: Fee Rate must be a percentage from 0 to 100 with at most two decimals.");
        QTest::newRow("copies") << "copies"
                                << " 50 " << QChar(u'.') << qint64(50) << "";
        QTest::newRow("copies, the most") << "copies"
                                          << "1000000" << QChar(u'.') << qint64(1'000'000) << "";
        QTest::newRow("copies, leading zeros") << "copies"
                                               << "007" << QChar(u'.') << qint64(7) << "";
        // The first two lie one outside the range at either end. The 20-digit text exceeds what 64
        // bits hold and must be refused, not wrapped into range. Signs and exponents are refused
        // even where the value would be whole, as in +3 and 1e3.
        for (const char* bad : {"0", "1000001", "12345678901234567890", "", "5.5", "-3", "+3", "1e3", "x"})
            QTest::addRow("copies '%s'", bad)
                << "copies" << bad << QChar(u'.') << qint64(0) << copies.arg(bad);
        QTest::newRow("amount") << "amount"
                                << "$12" << QChar(u'.') << qint64(1200) << "";
        QTest::newRow("amount, rounded as shown") << "amount"
                                                  << "4.499" << QChar(u'.') << qint64(450) << "";
        QTest::newRow("amount, comma") << "amount"
                                       << "4,5" << QChar(u',') << qint64(450) << "";
        QTest::newRow("amount, the most") << "amount"
                                          << "1000000000.00" << QChar(u'.') << MaxHandAmountCents << "";
        // The limit applies after rounding: 1000000000.004 becomes 1000000000.00 and is taken,
        // while 1000000000.01 is still a cent above and is refused.
        QTest::newRow("amount, shown as the most")
            << "amount"
            << "1000000000.004" << QChar(u'.') << MaxHandAmountCents << "";
        // The sign is judged before rounding: -0.001 would round to zero, yet it is refused. 1e400
        // is beyond a double and gets the same message as an amount just over the limit.
        for (const char* bad : {"1000000000.01", "-0.001", "-1", "1e400", "abc", ""})
            QTest::addRow("amount '%s'", bad)
                << "amount" << bad << QChar(u'.') << qint64(0) << shipping.arg(bad);
        QTest::newRow("rate") << "rate"
                              << "2.9" << QChar(u'.') << qint64(290) << "";
        QTest::newRow("rate with %") << "rate"
                                     << " 2.95 % " << QChar(u'.') << qint64(295) << "";
        QTest::newRow("rate, comma") << "rate"
                                     << "2,9%" << QChar(u',') << qint64(290) << "";
        QTest::newRow("rate, whole") << "rate"
                                     << "100" << QChar(u'.') << qint64(10'000) << "";
        QTest::newRow("rate, .5") << "rate"
                                  << ".5" << QChar(u'.') << qint64(50) << "";
        // A rate is not rounded as an amount is: 2.955 has a third decimal and is refused. 2,9 is
        // refused because the separator here is a point; the row with a comma takes it.
        for (const char* bad : {"100.01", "2.955", "-1", "2,9", "%", ".", "1e1", "", "0x10"})
            QTest::addRow("rate '%s'", bad) << "rate" << bad << QChar(u'.') << qint64(0) << rate.arg(bad);
    }
    void inputsAreTakenFromTheirTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(qint64, taken);
        QFETCH(QString, message);
        const TFormatSettings settings = Settings(separator);
        try {
            qint64 value = -1;
            if (field == u"copies")
                value = TakeCopies(text);
            else if (field == u"amount")
                value = TakeHandAmount(text, u"Shipping per Order", TTerms(), settings);
            else
                value = TakeFeeRate(text, settings);
            // A refusal leaves the block by exception, so reaching this line means the text was
            // taken. The 0 in the taken column of a refused row is therefore never compared.
            QVERIFY2(message.isEmpty(), "taken where it should be refused");
            QCOMPARE(value, taken);
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message, message);
        }
    }

    // Amounts of whole cents are written exactly, beyond where a double holds every cent.
    void centsAreWrittenExactly_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("euros");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << false << "$00.00";
        QTest::newRow("cents") << qint64(7) << false << "$00.07";
        QTest::newRow("negative") << qint64(-120) << false << "-$01.20";
        QTest::newRow("the largest order")
            << qint64(100'000'100'000'000'000) << false << "$1000001000000000.00";
        // The lowest 64-bit value has no positive counterpart in 64 bits, so writing a minus and
        // then negating the number would overflow; this row holds the text to the exact digits.
        QTest::newRow("the lowest") << std::numeric_limits<qint64>::min() << false
                                    << "-$92233720368547758.08";
        QTest::newRow("euros after") << qint64(-85) << true << "-00,85 €";
    }
    void centsAreWrittenExactly()
    {
        QFETCH(qint64, cents);
        QFETCH(bool, euros);
        QFETCH(QString, text);
        QCOMPARE(CentsText(SplitPicture, cents, euros ? Euros() : TTerms(), Settings(euros ? u',' : u'.')),
                 text);
    }

    void figuresAreShownAsTexts()
    {
        // The fair stall: 17 sales cover 50 copies.
        TAuthorCopiesTexts texts = AuthorCopiesTexts(
            AuthorCopiesFromCents({50, 1200, 1500, 290, 30}, 450, 0, 120), 50, TTerms(), FormatSettings);
        QCOMPARE(texts.OrderCost, QStringLiteral("$237.00"));
        QCOMPARE(texts.CostPerCopy, QStringLiteral("$04.74"));
        QCOMPARE(texts.CopiesToCover, QStringLiteral("17"));
        QCOMPARE(texts.ThroughStores, QStringLiteral("$60.00"));
        texts = AuthorCopiesTexts(AuthorCopiesFromCents({10, 5000, 500, 0, 0}, 450, 0, 0), 10, TTerms(),
                                  FormatSettings);
        // The number of copies ordered is passed beside the figures for this comparison: 17 out of
        // 50 is shown bare, while 9500 / 500 = 19 exceeds the 10 ordered and says so.
        QCOMPARE(texts.CopiesToCover, QStringLiteral("19 (more than the 10 ordered)"));
        texts = AuthorCopiesTexts(AuthorCopiesFromCents({20, 0, 50, 0, 50}, 300, 0, -100), 20, Euros(),
                                  FormatSettings);
        QCOMPARE(texts.CopiesToCover, QStringLiteral("never"));
        QCOMPARE(texts.ProfitOnOrder, QStringLiteral("-60.00 €"));
        texts = AuthorCopiesTexts(AuthorCopiesFromCents({50, 0, 1500, 0, 0}, MaxHandAmountCents + 1, 0, {}),
                                  50, TTerms(), FormatSettings);
        for (const QString& text :
             {texts.PrintCostPerCopy, texts.OrderCost, texts.CostPerCopy, texts.ProfitPerCopy,
              texts.ProfitOnOrder, texts.CopiesToCover, texts.ThroughStores})
            QCOMPARE(text, QStringLiteral("too large"));
        QCOMPARE(texts.KeptPerSale, QStringLiteral("$15.00"));
    }

    void feeRatesAndFollowedPricesAreShownAsTaken()
    {
        QCOMPARE(FeeRateText(290, FormatSettings), QStringLiteral("2.9 %"));
        QCOMPARE(FeeRateText(1275, Settings(u',')), QStringLiteral("12,75 %"));
        QCOMPARE(FeeRateText(5, FormatSettings), QStringLiteral("0.05 %"));
        QCOMPARE(FeeRateText(10'000, FormatSettings), QStringLiteral("100 %"));
        // The result stays within what a hand amount may be: rounded to cents, raised to 0 and
        // brought down to the largest. 2e9 is 200000000000 cents against a limit of 100000000000.
        QCOMPARE(HandSaleFollowing(5.995), qint64(600));
        QCOMPARE(HandSaleFollowing(-3.0), qint64(0));
        QCOMPARE(HandSaleFollowing(2e9), MaxHandAmountCents);
        // Converting 1e300 or a NaN straight to a 64-bit integer is undefined, so the limits have
        // to be applied to the double first. NaN needs an answer of its own, 0, because ordered
        // comparisons with it are false.
        QCOMPARE(HandSaleFollowing(1e300), MaxHandAmountCents);
        QCOMPARE(HandSaleFollowing(std::numeric_limits<double>::quiet_NaN()), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestAuthorCopies)
#include "tst_authorcopies.moc"
