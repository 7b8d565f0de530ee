#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PlotGeometry.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QtTest>

#include <cfloat>

using namespace vopra;

Q_DECLARE_METATYPE(vopra::TTerms)

class BenchPricing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moneyText_data();
    void moneyText();
    void wholeSplit();
    void split_data();
    void split();
    void wholeSplitUnderTerms_data();
    void wholeSplitUnderTerms();
    void searches_data();
    void searches();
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

// A service's terms of its own: a tax of 7 %, and the rates: distribution at 40 % (50 % below
// 9.99), the whole remainder to the author and every page paid for.
TTerms TermsWith(bool tax, bool rates)
{
    TTerms terms;
    if (tax)
        terms.SetSalesTax(TDecimal::Parse(u"0.07"));
    if (rates) {
        terms.SetDistributionRate(TDecimal::Parse(u"0.4"));
        terms.SetLowPriceBand(9.99, TDecimal::Parse(u"0.5"));
        terms.SetAuthorShare(TDecimal::Parse(u"1"));
        terms.SetPagesInBasePrice(0);
    }
    return terms;
}

// The split at 250 pages of a format at 4.5 and 0.012 a page, with the program's own terms and
// with those above, at 19.99 and in the low-price band. Your Make worked out by hand: the net
// price is 19.99 / 1.07 = 18.682243 with the tax (5.99 / 1.07 = 5.598131); the print cost 6.3 of
// 150 pages, 7.5 of all 250; the rest of the net price after distribution times 0.8, or all of it.
void AddSplitRows()
{
    QTest::addColumn<TTerms>("terms");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("yourMake");
    QTest::addColumn<QString>("yourMakeText");
    QTest::newRow("no terms") << TTerms() << 19.99 << 2.956 << QStringLiteral("$02.96");
    QTest::newRow("tax only") << TermsWith(true, false) << 19.99 << 2.432897 << QStringLiteral("$02.43");
    QTest::newRow("rates only") << TermsWith(false, true) << 19.99 << 4.494 << QStringLiteral("$04.49");
    QTest::newRow("terms") << TermsWith(true, true) << 19.99 << 3.709346 << QStringLiteral("$03.71");
    QTest::newRow("terms, low-price band")
        << TermsWith(true, true) << 5.99 << -4.700935 << QStringLiteral("-$04.70");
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
        words = PlotDescription(plot, formats, FormatSettings);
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

// The split alone, as each refresh and each point of a price search makes it: the program's own
// terms against terms with a tax, a rate, a price band and a share of their own.
void BenchPricing::split_data()
{
    AddSplitRows();
}

void BenchPricing::split()
{
    QFETCH(TTerms, terms);
    QFETCH(double, total);
    QFETCH(double, yourMake);
    TBook book;
    book.BasePrice = 4.5;
    book.PricePerPage = 0.012;
    TPriceSplit result;
    QBENCHMARK {
        result = SplitPrice(250, book, total, terms);
    }
    QVERIFY2(qAbs(result.NewYou - yourMake) < 1e-6, qPrintable(QString::number(result.NewYou, 'g', 17)));
}

// The split and its texts, as wholeSplit, under each row's terms.
void BenchPricing::wholeSplitUnderTerms_data()
{
    AddSplitRows();
}

void BenchPricing::wholeSplitUnderTerms()
{
    QFETCH(TTerms, terms);
    QFETCH(double, total);
    QFETCH(QString, yourMakeText);
    TBook book;
    book.BasePrice = 4.5;
    book.PricePerPage = 0.012;
    const TFormatSettings settings;
    TSplitTexts texts;
    QBENCHMARK {
        texts = SplitTexts(250, &book, total, terms, settings);
    }
    QCOMPARE(texts.YourMake, yourMakeText);
}

// The break-even price and the price for a target of $3.00, as each row of the Compare window
// works them out, under each row's terms.
void BenchPricing::searches_data()
{
    AddSplitRows();
}

void BenchPricing::searches()
{
    QFETCH(TTerms, terms);
    TBook book;
    book.BasePrice = 4.5;
    book.PricePerPage = 0.012;
    TPriceSearch breakEven;
    TPriceSearch forTarget;
    QBENCHMARK {
        breakEven = BreakEvenPrice(250, book, terms);
        forTarget = PriceForTarget(250, book, terms, 3.0);
    }
    QVERIFY(breakEven.Found && forTarget.Found && breakEven.Cents < forTarget.Cents);
}

QTEST_GUILESS_MAIN(BenchPricing)
#include "bench_pricing.moc"
