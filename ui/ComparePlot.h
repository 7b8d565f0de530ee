#pragma once
// The Compare Formats plot, painted with QPainter: the lines of a TPlot (pricing/PlotGeometry.h)
// in a colour and a mark of their own each, their names in a legend below, the zero line, each break-even
// point, the current price, and titled axes with round ticks whose numbers use the locale's
// decimal separator. Everything but the formats' lines takes its colour from the palette. The
// pointer's price and each line's Your Make there show in a tooltip. Tab reaches it, and
// assistive technology reads it as a chart described in words (PlotDescription).

#include "pricing/PlotGeometry.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace vopra {

class TComparePlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLines = TPlot::MaxLines;

    explicit TComparePlot(QWidget* parent = nullptr);

    // Plots these formats (the first MaxLines) at the page count and price and repaints;
    // nothing when they are what is plotted already.
    void Plot(const QList<TPlotFormat>& formats, qint32 pageCount, double price);

    // What is plotted; nothing before the first Plot.
    const std::optional<TPlot>& Shown() const { return plot_; }

    // The colour of the line drawn for the format at `index` of those plotted.
    static QColor LineColour(int index);
    // The mark of that format's lines, around `centre`: a shape of its own for each format, so
    // that lines of near colours are told apart by it too. Drawn along its lines and in the
    // legend.
    static QPainterPath LineMark(int index, const QPointF& centre);
    // The pen of the lines of the formats of the service at `catalogue` among those shown (a
    // catalogue's channel), in `colour`: solid for the first, then a dash pattern of its own for
    // each.
    static QPen CataloguePen(int catalogue, const QColor& colour);
    // Where the marks of the plotted line `line` lie, as (price, Your Make) points of it: a few
    // spread along it, each line's a little further on than the one before, so that they do not
    // cover each other.
    QList<QPointF> MarkPoints(qsizetype line) const;

    // Where a (price, Your Make) point of the plot lies in the widget, in pixels.
    QPointF ToPixel(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct TInputs {
        QList<TPlotFormat> formats;
        qint32 pageCount = 0;
        double price = 0.0;
        QChar separator;
        bool operator==(const TInputs&) const = default;
    };
    std::optional<TInputs> inputs_;
    std::optional<TPlot> plot_;

    // The parts of the widget, laid out for its size and font.
    struct TLayout {
        QRectF title;
        QRectF area; // the plotting area inside the axes
        QRectF legend;
        QList<QRectF> legendItems; // each legend entry's place in it, in the legend's order
    };
    TLayout Layout() const;
    // A point's pixel in the plotting area `area`.
    QPointF Map(const QRectF& area, const QPointF& point) const;
    QString TickText(double value) const;
    QString ToolTipAt(const QPointF& position) const;
};

} // namespace vopra
