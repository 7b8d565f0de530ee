#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PlotGeometry.h"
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
    void plotOfEightFormats();
    void plotInWords();
};

namespace {

// Eight formats, each compared with another catalogue's dearer match: the most a plot draws.
QList<TPlotFormat> EightFormats()
{
    QList<TPlotFormat> formats;
    for (int i = 0; i < TPlot::MaxLines; ++i) {
        TBook book;
        book.BasePrice = 4.5 + i;
        book.PricePerPage = 0.012;
        TBook other = book;
        other.BasePrice += 0.25;
        formats << TPlotFormat{
            QStringLiteral("%1: Standard, Paperback, Black & White, White, 50#, 6 x 9").arg(i), book, other};
    }
    return formats;
}

} // namespace

// What each change of the plot costs: its lines, then its description for screen readers.
void BenchPricing::plotOfEightFormats()
{
    const QList<TPlotFormat> formats = EightFormats();
    TPlot plot;
    QBENCHMARK {
        plot = ComparePlot(formats, 250, 19.99);
    }
    QCOMPARE(plot.Lines.size(), 2 * TPlot::MaxLines);
}

void BenchPricing::plotInWords()
{
    const QList<TPlotFormat> formats = EightFormats();
    const TPlot plot = ComparePlot(formats, 250, 19.99);
    QString words;
    QBENCHMARK {
        words = PlotDescription(plot, formats);
    }
    QVERIFY(words.contains(QStringLiteral("(other catalogue): break-even price $")));
}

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
        texts = SplitTexts(250, &book, 19.99, TTerms(), settings);
    }
    QCOMPARE(texts.YourMake, QStringLiteral("$02.96"));
}

QTEST_GUILESS_MAIN(BenchPricing)
#include "bench_pricing.moc"
