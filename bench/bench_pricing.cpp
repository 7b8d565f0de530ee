#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QtTest>

#include <cfloat>

using namespace vopra;

class BenchPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moneyText_data();
    void moneyText();
    void wholeSplit();
};

void BenchPricing::moneyText_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("5.99") << 5.99;
    QTest::newRow("1000.005") << 1000.005;
    // The longest exact scalings: the general number form and the tiniest amounts.
    QTest::newRow("DBL_MAX") << DBL_MAX;
    QTest::newRow("smallest subnormal") << 5e-324;
}

void BenchPricing::moneyText()
{
    QFETCH(double, value);
    const TFormatSettings settings;
    QString text;
    QBENCHMARK {
        text = FormatFloat(SplitPicture, value, settings);
    }
    QVERIFY(!text.isEmpty());
}

void BenchPricing::wholeSplit()
{
    TBook book;
    book.BasePrice = 4.5;
    book.PricePerPage = 0.012;
    const TFormatSettings settings;
    TSplitTexts texts;
    QBENCHMARK {
        texts = SplitTexts(250, &book, 19.99, settings);
    }
    QCOMPARE(texts.YourMake, QStringLiteral("$02.96"));
}

QTEST_GUILESS_MAIN(BenchPricing)
#include "bench_pricing.moc"
