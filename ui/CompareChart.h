#pragma once
// The Compare Formats plot: "Your Make" against the sale price for a few formats over a range
// around the current price, one line each, with the zero line, each format's break-even point
// and the current price. Every point is a real split at a whole-cent price (or at a coarser
// step of whole cents over a wide range), never an interpolation formula.

#include "catalogue/Book.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;
QT_END_NAMESPACE

namespace vopra {

struct TPlotFormat {
    QString Name;
    TBook Book;
    bool operator==(const TPlotFormat& other) const
    {
        return Name == other.Name && Book.BasePrice == other.Book.BasePrice
               && Book.PricePerPage == other.Book.PricePerPage;
    }
};

// The prices plotted, in whole cents: from Low to High in steps of Step.
struct TPlotRange {
    long double LowCents = 0;
    long double HighCents = 0;
    long double StepCents = 1;
};

// A range holding the current price and every break-even price given, with room on both sides,
// starting at $0.00 for a price that is not negative, in at most about 300 steps.
TPlotRange PlotRange(double price, const QList<double>& breakEvens);

// An axis with round ends and round steps covering low..high: the step is 1, 2 or 5 times a
// power of ten, chosen for about `ticks` ticks, and both ends are multiples of it.
struct TAxisScale {
    double Min = 0;
    double Max = 1;
    int Ticks = 2;
    bool operator==(const TAxisScale&) const = default;
};
TAxisScale RoundAxis(double low, double high, int ticks = 5);

// The scale for low..high given the one shown: the shown one while it still holds low..high, is
// at most twice as long as a new one would be and starts at zero or above when low does; else
// a new RoundAxis. A plot that keeps its axes while it moves a little is easier to follow, and
// a change of axes is the costliest part of a redraw.
TAxisScale SteadyAxis(const TAxisScale& shown, double low, double high);

// "Your Make" at every price of the range, the last price included. EOverflow as the split.
QList<QPointF> YourMakeCurve(qint32 pageCount, const TBook& book, const TPlotRange& range);

class TCompareChart {
public:
    static constexpr int MaxLines = 8;

    // Makes the chart view, named "Chart", as a child of `parent`.
    explicit TCompareChart(QWidget* parent);

    QChartView* View() const { return view_; }

    // Redraws for these formats (at most MaxLines are drawn), the page count and the price;
    // nothing when they are those of the last plot.
    void Plot(const QList<TPlotFormat>& formats, qint32 pageCount, double price);

private:
    QChartView* view_;
    struct TInputs {
        QList<TPlotFormat> formats;
        qint32 pageCount = 0;
        double price = 0.0;
        QChar separator;
        bool operator==(const TInputs&) const = default;
    };
    std::optional<TInputs> plotted_;

    QChart* chart_;
    std::vector<QLineSeries*> lines_;
    QScatterSeries* breakEvens_;
    QLineSeries* zero_;
    QLineSeries* price_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    // Sets an axis only when its scale changes: every change lays out the whole chart again.
    static TAxisScale Scale(const QValueAxis* axis);
    static void SetScale(QValueAxis* axis, const TAxisScale& scale);
};

} // namespace vopra
