/*
 * Draws the plot in a fixed chain: break-even prices and the current price give a range in cents,
 * the range gives the price axis, the axis gives the final sampling range, and the sampled values
 * give the vertical axis. The order matters, because each step reads the result of the one before,
 * and the zero and price lines run between the finished axis ends. The constructor makes all
 * series once; Plot only refills, shows or hides them. plotted_ remembers the last inputs, so a
 * repeated call returns at once.
 */
#include "ui/CompareChart.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace vopra {

namespace {

// Enough points for a smooth line at any window size, few enough to redraw at every keystroke.
constexpr long double PlotSteps = 300;

void ShowInLegend(QChart* chart, QAbstractSeries* series, bool shown)
{
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(shown);
}

} // namespace

TPlotRange PlotRange(double price, const QList<double>& breakEvens)
{
    // Works in whole cents, rounding away the binary error of a price such as 9.99. With a price
    // of 10.00 and break-evens at 6.00 and 14.50, low is 600 and high 1450; the room is 15% of
    // 850, rounded up to 128, giving 472 to 1578 in steps of 4.
    long double low = std::round(static_cast<long double>(price) * 100);
    long double high = low;
    for (const double breakEven : breakEvens) {
        const long double cents = std::round(static_cast<long double>(breakEven) * 100);
        low = std::min(low, cents);
        high = std::max(high, cents);
    }
    // At least a dollar on each side, so a lone price still gets a range: 10.00 without
    // break-evens gives 900 to 1100.
    const long double room = std::max(100.0L, std::ceil((high - low) * 0.15L));
    low -= room;
    high += room;
    // The cut cannot turn the range around, since high is at least the rounded price plus the
    // room.
    if (price >= 0 && low < 0)
        low = 0;
    return {low, high, std::max(1.0L, std::ceil((high - low) / PlotSteps))};
}

namespace {

// 1, 2, 5 or 10 times the power of ten at or below x (x > 0): the nearest such number when
// `nearest`, else the smallest one that is not below x.
double RoundNumber(double x, bool nearest)
{
    // Splits x into a power of ten and a fraction from 1 up to 10. For 12 these are 10 and 1.2, so
    // the nearest round number is 10 and the smallest not below is 20. Zero or a negative x has no
    // usable logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double fraction = x / power;
    double round = 10;
    if (nearest)
        round = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    else
        round = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return round * power;
}

} // namespace

TAxisScale RoundAxis(double low, double high, int ticks)
{
    // An infinite or NaN end yields the default scale, 0 to 1 with two ticks.
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (high < low)
        std::swap(low, high);
    // Equal ends are moved apart, 5 and 5 becoming 4 and 6, because RoundNumber needs a length
    // above zero.
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    // For 4.72 to 15.78 with five ticks, the length 11.06 rounds up to 20, and a quarter of that
    // gives a step of 5. The ends then move outwards to 0 and 20, which makes five ticks. The tick
    // count asked for is only a target, as the ends decide the real one.
    const double step = RoundNumber(RoundNumber(high - low, false) / std::max(1, ticks - 1), true);
    const double first = std::floor(low / step);
    const double last = std::ceil(high / step);
    const TAxisScale scale{first * step, last * step, static_cast<int>(last - first) + 1};
    // Near the ends of the doubles the round numbers overflow: the range as it is then.
    if (!std::isfinite(scale.Min) || !std::isfinite(scale.Max) || !(step > 0) || scale.Ticks > 100)
        return {low, high, 2};
    return scale;
}

TAxisScale SteadyAxis(const TAxisScale& shown, double low, double high)
{
    const TAxisScale fresh = RoundAxis(low, high);
    const bool holds = shown.Min <= low && high <= shown.Max && (low < 0 || shown.Min >= 0);
    // With 0 to 20 shown, values from 4 to 15 keep it, since a new axis would be 0 to 15 and 20 is
    // within twice that. Values from 4 to 9 would get an axis of length 5, so the shown one is
    // dropped as too long.
    return holds && shown.Max - shown.Min <= 2 * (fresh.Max - fresh.Min) ? shown : fresh;
}

QList<QPointF> YourMakeCurve(qint32 pageCount, const TBook& book, const TPlotRange& range)
{
    // Counted, not accumulated: far from zero a step of a few cents may be lost in the rounding.
    const long double steps = std::max(0.0L, std::ceil((range.HighCents - range.LowCents) / range.StepCents));
    // The cap holds the list to 1201 points and keeps the conversion to int in range for whatever
    // TPlotRange a caller passes.
    const int count = static_cast<int>(std::min(steps, 4 * PlotSteps)) + 1;
    QList<QPointF> points;
    points.reserve(count);
    for (int k = 0; k < count; ++k) {
        // The clamp makes the last point land exactly on the high end: 0 to 10 in steps of 4 gives
        // 0, 4, 8 and 10.
        const long double cents = std::min(range.LowCents + k * range.StepCents, range.HighCents);
        const double price = StoreDouble(cents / 100);
        points << QPointF(price, SplitPrice(pageCount, book.BasePrice, book.PricePerPage, price).NewYou);
    }
    return points;
}

// The view owns the chart, and the chart owns the series and axes added to it, so the pointers
// kept here are not deleted by this class. They must not be used once the parent has destroyed the
// view.
TCompareChart::TCompareChart(QWidget* parent)
    : chart_(new QChart),
      breakEvens_(new QScatterSeries),
      zero_(new QLineSeries),
      price_(new QLineSeries),
      axisX_(new QValueAxis),
      axisY_(new QValueAxis)
{
    // Given its chart from the start: a view made without one makes a default chart first.
    view_ = new QChartView(chart_, parent);
    view_->setObjectName(QStringLiteral("Chart"));
    view_->setAccessibleName(QStringLiteral("Your Make against the sale price"));
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setMinimumHeight(180);
    // Straight lines drawn without antialiasing keep a redraw at every keystroke within a frame.
    view_->setRenderHint(QPainter::Antialiasing, false);
    // The window's font, whose glyphs are drawn already.
    QFont font = parent->font();
    chart_->setFont(font);
    chart_->legend()->setFont(font);
    axisX_->setLabelsFont(font);
    axisY_->setLabelsFont(font);
    font.setBold(true);
    chart_->setTitleFont(font);
    axisX_->setTitleFont(font);
    axisY_->setTitleFont(font);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(4, 4, 4, 4));

    axisX_->setTitleText(QStringLiteral("Sale price ($)"));
    axisY_->setTitleText(QStringLiteral("Your Make ($)"));
    axisX_->setLabelFormat(QStringLiteral("%.2f"));
    axisY_->setLabelFormat(QStringLiteral("%.2f"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);

    zero_->setName(QStringLiteral("Zero"));
    zero_->setPen(QPen(Qt::darkGray, 1));
    price_->setPen(QPen(QColor(128, 0, 0), 1.5, Qt::DashLine));
    breakEvens_->setName(QStringLiteral("Break-even"));
    breakEvens_->setMarkerSize(9);
    breakEvens_->setColor(Qt::black);

    // The order in this list is also the order of the legend entries.
    std::vector<QAbstractSeries*> all{zero_};
    for (int i = 0; i < MaxLines; ++i) {
        auto* line = new QLineSeries;
        lines_.push_back(line);
        all.push_back(line);
    }
    all.push_back(breakEvens_);
    all.push_back(price_);
    for (QAbstractSeries* series : all) {
        chart_->addSeries(series);
        // A series can be attached only to an axis of the chart it is already in, hence addAxis
        // earlier and addSeries just before.
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    ShowInLegend(chart_, zero_, false);
    // A first plot without formats hides the empty lines and sets the axes and titles, so the
    // chart is complete before the owner's first call.
    Plot({}, 100, 0.0);
}

TAxisScale TCompareChart::Scale(const QValueAxis* axis)
{
    return {axis->min(), axis->max(), axis->tickCount()};
}

void TCompareChart::SetScale(QValueAxis* axis, const TAxisScale& scale)
{
    if (axis->min() != scale.Min || axis->max() != scale.Max)
        axis->setRange(scale.Min, scale.Max);
    if (axis->tickCount() != scale.Ticks)
        axis->setTickCount(scale.Ticks);
}

void TCompareChart::Plot(const QList<TPlotFormat>& formats, qint32 pageCount, double price)
{
    // Formats past the eighth are cut before comparing, so a change among them causes no redraw.
    // The decimal separator is included because the price in the legend is formatted text, which
    // can change while the numbers stay the same.
    TInputs inputs{formats.mid(0, MaxLines), pageCount, price, FormatSettings.DecimalSeparator};
    if (plotted_ == inputs)
        return;
    plotted_ = std::move(inputs);

    const qsizetype count = std::min<qsizetype>(formats.size(), MaxLines);
    std::vector<TPriceSearch> breakEven(count);
    std::vector<bool> computable(count, false);
    QList<double> marks;
    for (qsizetype i = 0; i < count; ++i) {
        // A failure here drops only this format from the plot; the others are still drawn.
        try {
            breakEven[i] = BreakEvenPrice(pageCount, formats[i].Book);
            computable[i] = true;
            // Finding no break-even is not a failure: the line is drawn without a mark.
            if (breakEven[i].Found)
                marks << breakEven[i].Price;
        } catch (const Exception&) {
        }
    }
    // Round tick values on the price axis, which may grow a little for them; the lines then
    // run across all of it (from $0.00 on for a price that is not negative).
    TPlotRange range = PlotRange(price, marks);
    SetScale(axisX_, SteadyAxis(Scale(axisX_), StoreDouble(range.LowCents / 100),
                                StoreDouble(range.HighCents / 100)));
    // Both ends round inwards to whole cents, so no sample lies outside the axis.
    range.LowCents = std::ceil(static_cast<long double>(axisX_->min()) * 100);
    if (price >= 0)
        range.LowCents = std::max(range.LowCents, 0.0L);
    range.HighCents = std::max(range.LowCents, std::floor(static_cast<long double>(axisX_->max()) * 100));
    // Worked out again because the axis may be longer than the range it was chosen for: 0 to 2000
    // cents gives a step of 7 and 287 points.
    range.StepCents = std::max(1.0L, std::ceil((range.HighCents - range.LowCents) / PlotSteps));

    // Starting both at zero keeps the zero line within the vertical axis even when all values lie
    // on one side of it.
    double yLow = 0;
    double yHigh = 0;
    QList<QPointF> breakEvenPoints;
    for (int i = 0; i < MaxLines; ++i) {
        QLineSeries* line = lines_[i];
        bool shown = false;
        if (i < count && computable[i]) {
            const TBook& book = formats[i].Book;
            try {
                // A throw from here on leaves shown false, so the line is emptied and hidden below
                // instead of keeping points from an earlier plot.
                const QList<QPointF> points = YourMakeCurve(pageCount, book, range);
                for (const QPointF& point : points) {
                    yLow = std::min(yLow, point.y());
                    yHigh = std::max(yHigh, point.y());
                }
                if (breakEven[i].Found) {
                    const double you =
                        SplitPrice(pageCount, book.BasePrice, book.PricePerPage, breakEven[i].Price).NewYou;
                    breakEvenPoints << QPointF(breakEven[i].Price, you);
                }
                line->replace(points);
                if (line->name() != formats[i].Name)
                    line->setName(formats[i].Name);
                shown = true;
            } catch (const Exception&) {
            }
        }
        if (!shown)
            line->clear();
        if (line->isVisible() != shown) {
            line->setVisible(shown);
            ShowInLegend(chart_, line, shown);
        }
    }
    // Values from 0 to 8 get 0.4 above and below. When all are zero, a room of 1 keeps the axis
    // from having no height.
    const double room = yHigh > yLow ? (yHigh - yLow) * 0.05 : 1.0;
    SetScale(axisY_, SteadyAxis(Scale(axisY_), yLow - room, yHigh + room));

    zero_->replace(QList<QPointF>{{axisX_->min(), 0.0}, {axisX_->max(), 0.0}});
    breakEvens_->replace(breakEvenPoints);
    ShowInLegend(chart_, breakEvens_, !breakEvenPoints.isEmpty());
    price_->replace(QList<QPointF>{{price, axisY_->min()}, {price, axisY_->max()}});
    if (const QString name = QStringLiteral("Book Price ") + FormatFloat(SplitPicture, price);
        price_->name() != name)
        price_->setName(name);
    if (const QString title = QStringLiteral("Your Make at %1 pages").arg(pageCount);
        chart_->title() != title)
        chart_->setTitle(title);
}

} // namespace vopra
