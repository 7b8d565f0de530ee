// The Compare Formats plot in prices and amounts: the range around the price and the break-even
// prices, round axes and their ticks, axes that stay while the plot moves a little, and the
// curve's points, each a real split (values worked out by hand in the comments).

#include "common/Catalogues.h"
#include "pricing/Money.h"
#include "pricing/PlotGeometry.h"
#include "pricing/PriceSearch.h"

#include <QtTest>

#include <cmath>

using namespace vopra;

namespace {

// The first format of the sample catalogue: $4.50 for 100 pages, $0.012 a page above.
const TBook Standard = BookPrices(4.5, 0.012);

} // namespace

Q_DECLARE_METATYPE(TAxisScale)
Q_DECLARE_METATYPE(QList<TPlotFormat>)

class TestPlotGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRangeHoldsThePriceAndEveryBreakEven_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QList<double>>("breakEvens");
        QTest::addColumn<double>("low"); // cents
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        // $1.00 of room on both sides of 5.99..8.99; 500 cents in steps of 2.
        QTest::newRow("a break-even above the price") << 5.99 << QList<double>{8.99} << 499.0 << 999.0 << 2.0;
        QTest::newRow("no break-even") << 5.99 << QList<double>{} << 499.0 << 699.0 << 1.0;
        // 15 % of 50..899 is 128 cents of room, cut at $0.00 below: 0..1027 in steps of 4.
        QTest::newRow("from zero for a small price") << 0.5 << QList<double>{8.99} << 0.0 << 1027.0 << 4.0;
        QTest::newRow("a negative price keeps its side")
            << -2.0 << QList<double>{} << -300.0 << -100.0 << 1.0;
        QTest::newRow("two break-evens around the price")
            << 5.99 << QList<double>{3.99, 12.5} << 271.0 << 1378.0 << 4.0;
        // 599..100000000 with 14999911 cents of room above, in at most 300 steps.
        QTest::newRow("a break-even at the end of the search")
            << 5.99 << QList<double>{1000000.0} << 0.0 << 114999911.0 << 383334.0;
    }
    void theRangeHoldsThePriceAndEveryBreakEven()
    {
        QFETCH(double, price);
        QFETCH(QList<double>, breakEvens);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        const TPlotRange range = PlotRange(price, breakEvens);
        QCOMPARE(static_cast<double>(range.LowCents), low);
        QCOMPARE(static_cast<double>(range.HighCents), high);
        QCOMPARE(static_cast<double>(range.StepCents), step);
    }

    void roundAxesCoverTheirRange_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("ticks"); // empty: only the rules are checked
        QTest::newRow("prices from zero") << 0.0 << 8.99 << QList<double>{0, 2, 4, 6, 8, 10};
        QTest::newRow("a loss and a make") << -2.64 << 1.3 << QList<double>{-3, -2, -1, 0, 1, 2};
        QTest::newRow("one value") << 5.0 << 5.0 << QList<double>{4, 4.5, 5, 5.5, 6};
        QTest::newRow("reversed") << 8.99 << 0.0 << QList<double>{0, 2, 4, 6, 8, 10};
        QTest::newRow("thousandths") << 0.0012 << 0.0041 << QList<double>{0.001, 0.002, 0.003, 0.004, 0.005};
        QTest::newRow("a million") << 999'990.0 << 1'000'010.0 << QList<double>{};
        QTest::newRow("far below zero") << -123'456.78 << -0.01 << QList<double>{};
        QTest::newRow("beyond round numbers") << -1e308 << 1e308 << QList<double>{-1e308, 1e308};
    }
    void roundAxesCoverTheirRange()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, ticks);
        const TAxisScale scale = RoundAxis(low, high);
        const QList<double> shown = AxisTicks(scale);
        QCOMPARE(shown.size(), scale.Ticks);
        if (!ticks.isEmpty()) {
            QCOMPARE(shown.size(), ticks.size());
            for (qsizetype i = 0; i < ticks.size(); ++i)
                QCOMPARE(shown[i], ticks[i]);
        }
        QCOMPARE(shown.front(), scale.Min);
        QCOMPARE(shown.back(), scale.Max);
        QVERIFY(scale.Min <= std::min(low, high) && std::max(low, high) <= scale.Max);
        QVERIFY(scale.Ticks >= 2 && scale.Ticks <= 11);
        if (scale.Ticks == 2)
            return; // the ends as given
        // A step of 1, 2 or 5 times a power of ten, both ends whole steps.
        const double step = (scale.Max - scale.Min) / (scale.Ticks - 1);
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9
                     || std::abs(mantissa - 5) < 1e-9,
                 qPrintable(QString::number(step)));
        for (const double end : {scale.Min, scale.Max})
            QVERIFY(std::abs(end / step - std::round(end / step)) < 1e-6);
        QVERIFY(scale.Max - scale.Min <= 4 * std::max(std::abs(high - low), 1.0));
    }

    void axesStayWhileTheyStillFit_data()
    {
        QTest::addColumn<TAxisScale>("shown");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<TAxisScale>("axis");
        const TAxisScale zeroToTen{0, 10, 6};
        QTest::newRow("still holds") << zeroToTen << 0.5 << 9.5 << zeroToTen;
        QTest::newRow("grows past its end") << zeroToTen << 0.0 << 12.0 << TAxisScale{0, 15, 4};
        QTest::newRow("over twice as long as needed")
            << TAxisScale{0, 100, 6} << 1.0 << 2.0 << TAxisScale{1, 2, 6};
        QTest::newRow("reaches below zero") << zeroToTen << -0.5 << 9.0 << TAxisScale{-2, 10, 7};
        QTest::newRow("no longer below zero") << TAxisScale{-2, 10, 7} << 0.5 << 9.0 << zeroToTen;
    }
    void axesStayWhileTheyStillFit()
    {
        QFETCH(TAxisScale, shown);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(TAxisScale, axis);
        const TAxisScale steady = SteadyAxis(shown, low, high);
        QCOMPARE(steady.Min, axis.Min);
        QCOMPARE(steady.Max, axis.Max);
        QCOMPARE(steady.Ticks, axis.Ticks);
    }

    void theCurveIsTheSplitAtEachPrice()
    {
        // 4.99 to 9.99 in steps of 2 cents, the last price included. Your Make is
        // 0.8 * (price / 2 - 4.50) at 100 pages.
        const QList<QPointF> points = YourMakeCurve(100, Standard, TTerms(), {499, 999, 2});
        QCOMPARE(points.size(), 251);
        QCOMPARE(points[0], QPointF(4.99, -1.604));
        QCOMPARE(points[50], QPointF(5.99, -1.204));
        QCOMPARE(points[200], QPointF(8.99, -0.004));
        QCOMPARE(points[250], QPointF(9.99, 0.396));
        // At 250 pages the print cost is 4.50 + 150 * 0.012 = 6.30.
        const QList<QPointF> thick = YourMakeCurve(250, Standard, TTerms(), {1000, 1260, 130});
        QCOMPARE(thick, (QList<QPointF>{{10.0, -1.04}, {11.3, -0.52}, {12.6, 0.0}}));
    }

    void thePlotHoldsEveryLineAndItsBreakEven()
    {
        // At $2.00 for 100 pages Your Make is 0.8 * (price / 2 - 2): at $3.99 it is -0.004, a loss
        // of less than a cent the main window shows as $00.00, and at $4.00 nothing is lost.
        const QList<TPlotFormat> formats{{QStringLiteral("standard"), Standard},
                                         {QStringLiteral("cheap"), BookPrices(2.0, 0.01)}};
        const TPlot plot = ComparePlot(formats, 100, 5.99);
        QCOMPARE(plot.PageCount, 100);
        QCOMPARE(plot.Price, 5.99);
        QCOMPARE(plot.Lines.size(), 2);
        QCOMPARE(plot.Lines[0].Name, QStringLiteral("standard"));
        QCOMPARE(plot.Lines[1].Format, qsizetype(1));
        QCOMPARE(plot.Lines[0].BreakEven, QPointF(9.0, 0.0));
        QCOMPARE(plot.Lines[1].BreakEven, QPointF(4.0, 0.0));
        QVERIFY(plot.X.Min <= 4.0 && 9.0 <= plot.X.Max);
        QVERIFY(plot.Y.Min <= 0 && 0 <= plot.Y.Max);
        for (const TPlotLine& line : plot.Lines) {
            // Across the whole price axis, from $0.00 on, inside both axes.
            QCOMPARE(line.Points.front().x(), std::max(0.0, std::ceil(plot.X.Min * 100) / 100));
            QCOMPARE(line.Points.back().x(), std::floor(plot.X.Max * 100) / 100);
            for (const QPointF& point : line.Points)
                QVERIFY(plot.Y.Min <= point.y() && point.y() <= plot.Y.Max);
        }

        // A cent more: the same axes. Far away: new ones holding the price.
        const TPlot stepped = ComparePlot(formats, 100, 6.0, plot);
        QCOMPARE(stepped.X, plot.X);
        QCOMPARE(stepped.Y, plot.Y);
        const TPlot far = ComparePlot(formats, 100, 500.0, stepped);
        QVERIFY(far.X.Min <= 500 && 500 <= far.X.Max && far.X.Max - far.X.Min < 2 * 500);
    }

    void theTipGivesTheNearestCentAndEachLinesMake_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("tip");
        // Your Make is 0.8 * (price / 2 - 4.5) for standard and 0.8 * (price / 2 - 2) for cheap.
        QTest::newRow("near the break-even") << 8.994 << QChar(u'.')
                                             << "Sale price $08.99\nstandard: Your Make $00.00\n"
                                                "cheap: Your Make $02.00";
        QTest::newRow("comma") << 8.994 << QChar(u',')
                               << "Sale price $08,99\nstandard: Your Make $00,00\ncheap: Your Make $02,00";
        QTest::newRow("rounded up to a cent") << 3.986 << QChar(u'.')
                                              << "Sale price $03.99\nstandard: Your Make -$02.00\n"
                                                 "cheap: Your Make $00.00";
        QTest::newRow("at zero") << -0.004 << QChar(u'.')
                                 << "Sale price $00.00\nstandard: Your Make -$03.60\n"
                                    "cheap: Your Make -$01.60";
        QTest::newRow("left of zero") << -0.3 << QChar(u'.') << "";
        // Beyond whole cents in 64 bits (from 9.2 * 10^16 dollars) a double is whole dollars
        // already. 0.8 * (5 * 10^16 - 4.5) and 0.8 * (5 * 10^16 - 2) are both nearest the double
        // 4 * 10^16, whose neighbours lie 8 apart.
        QTest::newRow("beyond whole cents in 64 bits")
            << 1e17 << QChar(u'.')
            << "Sale price $100000000000000000.00\nstandard: Your Make $40000000000000000.00\n"
               "cheap: Your Make $40000000000000000.00";
    }
    void theTipGivesTheNearestCentAndEachLinesMake()
    {
        QFETCH(double, price);
        QFETCH(QChar, separator);
        QFETCH(QString, tip);
        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        const QList<TPlotFormat> formats{{QStringLiteral("standard"), Standard},
                                         {QStringLiteral("cheap"), BookPrices(2.0, 0.01)}};
        QCOMPARE(PlotTip(ComparePlot(formats, 100, 5.99), formats, price, settings), tip);
    }

    void theDescriptionSaysWhatThePlotShows_data()
    {
        QTest::addColumn<QList<TPlotFormat>>("formats");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("words");
        const TPlotFormat standard{QStringLiteral("standard"), Standard};
        const TPlotFormat cheap{QStringLiteral("cheap"), BookPrices(2.0, 0.01)};
        // Break-even at $8.99 and $3.99 (above); the range $2.99 to $9.99 rounds to $2 to $10.
        // At $5.99 Your Make is 0.8 * (2.995 - 4.5) = -1.204 and 0.8 * (2.995 - 2) = 0.796.
        const QString both = QStringLiteral(
            "Your Make at 100 pages against the sale price from $02.00 to $10.00. standard: break-even "
            "price $09.00, Your Make -$01.20 at $05.99. cheap: break-even price $04.00, Your Make $00.80 "
            "at $05.99.");
        QTest::newRow("two formats") << QList<TPlotFormat>{standard, cheap} << QChar(u'.') << both;
        QTest::newRow("comma") << QList<TPlotFormat>{standard, cheap} << QChar(u',')
                               << "Your Make at 100 pages against the sale price from $02,00 to $10,00. "
                                  "standard: break-even price $09,00, Your Make -$01,20 at $05,99. cheap: "
                                  "break-even price $04,00, Your Make $00,80 at $05,99.";
        // Even only at $1200000: the range is $4.99 to $6.99, round $4.50 to $7.00, and Your Make
        // 0.8 * (2.995 - 600000) = -479997.604.
        QTest::newRow("no break-even")
            << QList<TPlotFormat>{{QStringLiteral("dear"), BookPrices(600000, 0)}} << QChar(u'.')
            << "Your Make at 100 pages against the sale price from $04.50 to "
               "$07.00. dear: break-even price none up to $1000000.00, Your "
               "Make -$479997.60 at $05.99.";
        QTest::newRow("another catalogue")
            << QList<TPlotFormat>{{QStringLiteral("standard"), Standard, cheap.Book}} << QChar(u'.')
            << "Your Make at 100 pages against the sale price from $02.00 to $10.00. standard: break-even "
               "price $09.00, Your Make -$01.20 at $05.99. standard (other catalogue): break-even price "
               "$04.00, Your Make $00.80 at $05.99.";
        QTest::newRow("nothing") << QList<TPlotFormat>{} << QChar(u'.')
                                 << "Your Make at 100 pages: no format is plotted.";
    }
    void theDescriptionSaysWhatThePlotShows()
    {
        QFETCH(QList<TPlotFormat>, formats);
        QFETCH(QChar, separator);
        QFETCH(QString, words);
        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        QCOMPARE(PlotDescription(ComparePlot(formats, 100, 5.99), formats, settings), words);
    }

    // The other catalogue's line has its break-even point too, under that catalogue's terms: there
    // distribution takes 40 % and the author the rest, so Your Make is 0.6 * price - 2.00 for the
    // cheap format: at $3.33 it is -0.002, and at $3.34 0.004.
    void theOtherCataloguesLineHasItsOwnBreakEven()
    {
        TTerms otherTerms;
        otherTerms.SetDistributionRate(TDecimal::Parse(u"0.4"));
        otherTerms.SetAuthorShare(TDecimal::Parse(u"1"));
        const QList<TPlotFormat> formats{
            {QStringLiteral("standard"), Standard, BookPrices(2.0, 0.01), TTerms(), otherTerms}};
        const TPlot plot = ComparePlot(formats, 100, 5.99);
        QCOMPARE(plot.Lines.size(), 2);
        QVERIFY(plot.Lines[1].Other);
        QVERIFY(plot.Lines[1].BreakEven.has_value());
        const QPointF breakEven = *plot.Lines[1].BreakEven;
        QCOMPARE(ShownCents(breakEven.x()), std::optional<qint64>(334));
        QVERIFY(breakEven.x() == CentPrice(334)); // the very double typing "3.34" gives
        QCOMPARE(ShownCents(breakEven.y()), std::optional<qint64>(0));
        QVERIFY(plot.X.Min <= 3.34);
    }

    void atMostEightLinesAndNoneForAnOverflow()
    {
        QList<TPlotFormat> formats;
        for (int i = 0; i < 10; ++i)
            formats << TPlotFormat{QString::number(i), BookPrices(1.0 + i, 0.01)};
        formats[2].Book = BookPrices(1e308, 1e308); // its split overflows at 500 pages
        const TPlot plot = ComparePlot(formats, 500, 5.99);
        QCOMPARE(plot.Lines.size(), 7);
        QStringList names;
        for (const TPlotLine& line : plot.Lines) {
            names << line.Name;
            QCOMPARE(formats[line.Format].Name, line.Name);
        }
        QCOMPARE(names, (QStringList{"0", "1", "3", "4", "5", "6", "7"}));
    }
};

QTEST_GUILESS_MAIN(TestPlotGeometry)
#include "tst_plotgeometry.moc"
