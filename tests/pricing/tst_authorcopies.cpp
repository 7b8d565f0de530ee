// Author copies: an order bought at print cost and sold by hand, every figure in whole cents
// worked by hand.

#include "common/BookPrices.h"
#include "pricing/AuthorCopies.h"

#include <QtTest>

using namespace vopra;

Q_DECLARE_METATYPE(TAuthorCopiesInputs)

namespace {

// The figures as one list: print cost, order cost, cost per copy, fees, kept, profit per copy,
// profit on the order, copies to cover (-1: never), through stores; -2 for none (too large).
QList<qint64> Figures(const TAuthorCopies& f)
{
    const auto value = [](const std::optional<qint64>& cents) { return cents.value_or(-2); };
    const qint64 cover = !f.CopiesToCover ? -2 : f.CopiesToCover->Never ? -1 : f.CopiesToCover->Count;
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
        for (const qint64 copies : {1, 7, 50}) {
            for (const qint64 print : {0, 1, 333, 450}) {
                for (const qint64 price : {0, 99, 450, 1299, 2500}) {
                    const TAuthorCopiesInputs inputs{copies, 1234, price, 290, 30};
                    const TAuthorCopies f = AuthorCopiesFromCents(inputs, print, 0, 0);
                    qint64 counted = -1;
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
        QCOMPARE(f.ThroughStores, std::optional<qint64>(2430));
        // A print cost beyond a double: too large, nothing thrown.
        const TAuthorCopies huge =
            AuthorCopies({10, 0, 1299, 0, 0}, 500, BookPrices(1e308, 1e308), 19.99, terms);
        QVERIFY(!huge.PrintCostPerCopy && !huge.OrderCost && !huge.ThroughStores);
        QCOMPARE(huge.KeptPerSale, qint64(1214));
    }
};

QTEST_GUILESS_MAIN(TestAuthorCopies)
#include "tst_authorcopies.moc"
