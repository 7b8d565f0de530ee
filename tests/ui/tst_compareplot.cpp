// The Compare Formats plot on its own, as the window gives it its formats: its axes as the price
// moves, and what it paints, in pixels: each line in its colour through its break-even point, a
// mark of its own for each line, and the palette's colours for the rest. At 100 pages and $05.99
// unless said; the formats are those of tst_compareform.ini.

#include "platform/widgets/Fonts.h"
#include "ui/ComparePlot.h"

#include <QApplication>
#include <QSet>
#include <QtTest>

#include <cmath>

using namespace vopra;

namespace {

TBook Book(const QString& quality, double basePrice, double pricePerPage)
{
    TBook book;
    book.Quality = quality;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// Formats 0, 1 and 3 of the window tests' catalogue, named as the window names them.
const TPlotFormat Format0{QStringLiteral("0: Standard, Paperback, Black & White, White, 50#, 6 x 9"),
                          Book(QStringLiteral("Standard"), 4.5, 0.012)};
const TPlotFormat Format1{QStringLiteral("1: Premium, Coil, \"Wire-O\", Full Color, Cream, 70#, 8.5 x 11"),
                          Book(QStringLiteral("Premium"), 8.25, 0.02)};
const TPlotFormat Format3{QStringLiteral("3: Standard, Hardcover, Black & White, White, 60#, 5.5 x 8.5"),
                          Book(QStringLiteral("Standard"), 6.0, 0.015)};

// `count` formats "q0", "q1", …, each a dollar dearer than the one before.
QList<TPlotFormat> Ladder(int count)
{
    QList<TPlotFormat> formats;
    for (int i = 0; i < count; ++i)
        formats << TPlotFormat{QStringLiteral("%1: q%1").arg(i),
                               Book(QStringLiteral("q%1").arg(i), 1.0 + i, 0.01)};
    return formats;
}

} // namespace

class TestComparePlot : public QObject {
    Q_OBJECT

    std::unique_ptr<TComparePlot> plot_;

    TComparePlot* Plot() { return plot_.get(); }
    const TPlot& Plotted()
    {
        Q_ASSERT(Plot()->Shown());
        return *Plot()->Shown();
    }
    // Shows the plot of `formats` at 100 pages and $05.99, in the window's font, at the size it
    // asks for.
    bool Show(const QList<TPlotFormat>& formats)
    {
        plot_ = std::make_unique<TComparePlot>();
        plot_->setFont(DesignFont(11));
        plot_->resize(plot_->sizeHint());
        plot_->Plot(formats, 100, 5.99);
        plot_->show();
        return QTest::qWaitForWindowExposed(plot_.get());
    }
    // Whether the plot's picture shows `colour` (each channel within `tolerance`) at a pixel
    // no further than `reachX`, `reachY` from where the plot puts `point`.
    bool ShowsNear(const QImage& picture, const QPointF& point, const QColor& colour, int reachX, int reachY,
                   int tolerance)
    {
        const QPoint centre = Plot()->ToPixel(point).toPoint() * picture.devicePixelRatio();
        for (int dy = -reachY; dy <= reachY; ++dy) {
            for (int dx = -reachX; dx <= reachX; ++dx) {
                const QColor seen = picture.pixelColor(centre + QPoint(dx, dy));
                if (std::abs(seen.red() - colour.red()) <= tolerance
                    && std::abs(seen.green() - colour.green()) <= tolerance
                    && std::abs(seen.blue() - colour.blue()) <= tolerance)
                    return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void cleanup() { plot_.reset(); }

    void theAxesStayWhileThePlotMovesALittle()
    {
        QVERIFY(Show({Format0}));
        const TAxisScale shownX = Plotted().X;
        const TAxisScale shownY = Plotted().Y;
        QVERIFY(shownX.Min <= 5.99 && 8.99 <= shownX.Max);
        // A cent up: the same axes.
        Plot()->Plot({Format0}, 100, 6.0);
        QCOMPARE(Plotted().Price, 6.0);
        QCOMPARE(Plotted().X, shownX);
        QCOMPARE(Plotted().Y, shownY);
        // Far away: new axes that hold the price and every point drawn.
        Plot()->Plot({Format0}, 100, 500.0);
        const TPlot& far = Plotted();
        QVERIFY(far.X.Min <= 500 && 500 <= far.X.Max);
        QVERIFY(far.X.Max - far.X.Min < 2 * 500);
        for (const QPointF& point : far.Lines.front().Points) {
            QVERIFY(far.X.Min <= point.x() && point.x() <= far.X.Max);
            QVERIFY(far.Y.Min <= point.y() && point.y() <= far.Y.Max);
        }
        // Back again: the first axes.
        Plot()->Plot({Format0}, 100, 5.99);
        QCOMPARE(Plotted().X, shownX);
    }

    // What the plot paints: each line in its own colour through its break-even point.
    void eachLineIsDrawnThroughItsBreakEvenInItsColour()
    {
        QVERIFY(Show({Format0, Format1, Format3}));
        QCOMPARE(Plotted().Lines.size(), 3);
        const QImage picture = Plot()->grab().toImage();
        QList<double> breakEvens;
        for (qsizetype i = 0; i < Plotted().Lines.size(); ++i) {
            const TPlotLine& line = Plotted().Lines[i];
            QVERIFY(line.BreakEven);
            QVERIFY2(!breakEvens.contains(line.BreakEven->x()), "the break-even prices must differ");
            breakEvens << line.BreakEven->x();
            const QColor colour = TComparePlot::LineColour(static_cast<int>(i));
            QVERIFY2(
                ShowsNear(picture, *line.BreakEven, colour, 3, 3, 24),
                qPrintable(QStringLiteral("no %1 near the break-even of %2").arg(colour.name(), line.Name)));
        }
        // Colours of their own.
        QCOMPARE(QSet<QRgb>({TComparePlot::LineColour(0).rgb(), TComparePlot::LineColour(1).rgb(),
                             TComparePlot::LineColour(2).rgb()})
                     .size(),
                 3);
    }

    // Lines of near colours (sky blue and blue, orange and vermillion) are told apart by their
    // marks: a shape of its own for each format, filled in its colour, at points spread along its
    // line, each line's elsewhere.
    void eachLineHasAMarkOfItsOwn()
    {
        QVERIFY(Show(Ladder(8)));
        QCOMPARE(Plotted().Lines.size(), 8);
        const QImage picture = Plot()->grab().toImage();
        // The pixels of `colour` within 4 of where the plot puts `point`.
        const auto covered = [&](const QPointF& point, const QColor& colour) {
            const QPoint centre = Plot()->ToPixel(point).toPoint() * picture.devicePixelRatio();
            int count = 0;
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    const QColor seen = picture.pixelColor(centre + QPoint(dx, dy));
                    count += std::abs(seen.red() - colour.red()) <= 24
                                     && std::abs(seen.green() - colour.green()) <= 24
                                     && std::abs(seen.blue() - colour.blue()) <= 24
                                 ? 1
                                 : 0;
                }
            }
            return count;
        };
        QList<QPointF> places;
        for (int i = 0; i < 8; ++i) {
            const QList<QPointF> marks = Plot()->MarkPoints(i);
            const QList<QPointF>& points = Plotted().Lines[i].Points;
            QVERIFY(marks.size() >= 3);
            const QColor colour = TComparePlot::LineColour(i);
            // Half way between its first two marks the line runs bare.
            const qsizetype bare = (points.indexOf(marks[0]) + points.indexOf(marks[1])) / 2;
            const int line = covered(points[bare], colour);
            for (const QPointF& mark : marks) {
                QVERIFY2(!places.contains(mark), "two marks in one place");
                places << mark;
                // A filled mark covers more of the pixels around it than the line alone.
                QVERIFY2(covered(mark, colour) >= line + 8,
                         qPrintable(QStringLiteral("line %1: %2 pixels at its mark, %3 bare")
                                        .arg(i)
                                        .arg(covered(mark, colour))
                                        .arg(line)));
            }
            // Its shape is no other line's.
            for (int j = 0; j < i; ++j)
                QVERIFY(TComparePlot::LineMark(i, {}) != TComparePlot::LineMark(j, {}));
        }
    }

    // Under a dark palette the background, the zero line and the current price take the palette's
    // colours, so that they stay apart from each other.
    void thePlotTakesItsOtherColoursFromThePalette()
    {
        QVERIFY(Show({Format0}));
        QPalette dark = Plot()->palette();
        dark.setColor(QPalette::Base, Qt::black);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(255, 200, 0));
        Plot()->setPalette(dark);
        const QImage picture = Plot()->grab().toImage();
        QCOMPARE(picture.pixelColor(1, 1), QColor(Qt::black));
        // Looked for a few pixels around where each line runs: the zero line at a tenth of the
        // price axis, the current price (a dashed line) half way up.
        const TPlot& plot = Plotted();
        QVERIFY(ShowsNear(picture, {plot.X.Min + (plot.X.Max - plot.X.Min) / 10, 0.0}, Qt::white, 1, 4, 40));
        QVERIFY(
            ShowsNear(picture, {plot.Price, (plot.Y.Min + plot.Y.Max) / 2}, QColor(255, 200, 0), 1, 4, 40));
    }
};

QTEST_MAIN(TestComparePlot)
#include "tst_compareplot.moc"
