#include "pricing/PlotGeometry.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vopra {

namespace {

// Enough points for a smooth line at any window size, few enough to redraw at every keystroke.
constexpr long double PlotSteps = 300;

// 1, 2, 5 or 10 times the power of ten at or below x (x > 0): the nearest such number when
// `nearest`, else the smallest one that is not below x.
double RoundNumber(double x, bool nearest)
{
    // For 230 the power is 100 and the fraction 2.3: the nearest round number is 200, the smallest
    // not below it 500. Zero has no logarithm, so callers must pass a positive x.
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

TPlotRange PlotRange(double price, const QList<double>& breakEvens)
{
    long double low = std::round(static_cast<long double>(price) * 100);
    long double high = low;
    for (const double breakEven : breakEvens) {
        const long double cents = std::round(static_cast<long double>(breakEven) * 100);
        low = std::min(low, cents);
        high = std::max(high, cents);
    }
    // At least a dollar on each side, else 15% of the spread. A price of 10.00 with a break-even
    // of 6.00 spans 600 to 1000 cents; 15% is 60, so the room is 100 and the range 500 to 1100, in
    // steps of 2.
    const long double room = std::max(100.0L, std::ceil((high - low) * 0.15L));
    low -= room;
    high += room;
    if (price >= 0 && low < 0)
        low = 0;
    return {low, high, std::max(1.0L, std::ceil((high - low) / PlotSteps))};
}

TAxisScale RoundAxis(double low, double high, int ticks)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (high < low)
        std::swap(low, high);
    // Equal ends have no length to take a logarithm of, so the axis is opened by one unit on both
    // sides.
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    // The length is first rounded up, then divided among the gaps between ticks. For 5 to 11 with
    // five ticks, 6 becomes 10, a quarter of it is 2.5 and the step 2; the ends move outwards to 4
    // and 12, which makes five ticks. The outward rounding means the count can differ from
    // `ticks`.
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
    // Worked out even when the shown scale is kept, since its length is the measure of whether
    // that one has become too long. With 4 to 12 shown and 6 to 7 wanted, the new axis is 1 long
    // against 8, so the new one is taken.
    const TAxisScale fresh = RoundAxis(low, high);
    const bool holds = shown.Min <= low && high <= shown.Max && (low < 0 || shown.Min >= 0);
    return holds && shown.Max - shown.Min <= 2 * (fresh.Max - fresh.Min) ? shown : fresh;
}

QList<double> AxisTicks(const TAxisScale& scale)
{
    QList<double> ticks;
    // A single tick would make `last` zero, and the shares below divide by it.
    if (scale.Ticks < 2)
        return {scale.Min};
    ticks.reserve(scale.Ticks);
    const int last = scale.Ticks - 1;
    const double span = scale.Max - scale.Min;
    for (int k = 0; k < last; ++k) {
        // Near the ends of the doubles the span itself overflows: weigh the ends instead.
        const double share = static_cast<double>(k) / last;
        ticks << (std::isfinite(span) ? scale.Min + span * k / last
                                      : scale.Min * (1 - share) + scale.Max * share);
    }
    // The end is added as it stands, not computed, so the last tick equals Max exactly.
    ticks << scale.Max;
    return ticks;
}

QList<QPointF> YourMakeCurve(qint32 pageCount, const TBook& book, const TTerms& terms,
                             const TPlotRange& range)
{
    // Counted, not accumulated: far from zero a step of a few cents may be lost in the rounding.
    const long double steps = std::max(0.0L, std::ceil((range.HighCents - range.LowCents) / range.StepCents));
    const int count = static_cast<int>(std::min(steps, 4 * PlotSteps)) + 1;
    QList<QPointF> points;
    points.reserve(count);
    const TPrintCharges charges = ChargesAt(book, pageCount, terms);
    for (int k = 0; k < count; ++k) {
        const long double cents = std::min(range.LowCents + k * range.StepCents, range.HighCents);
        const double price = StoreDouble(cents / 100);
        points << QPointF(price, SplitPrice(pageCount, charges, price, terms).NewYou);
    }
    return points;
}

TPlot ComparePlot(const QList<TPlotFormat>& formats, qint32 pageCount, double price,
                  const std::optional<TPlot>& shown)
{
    TPlot plot;
    plot.PageCount = pageCount;
    plot.Price = price;

    const qsizetype count = std::min<qsizetype>(formats.size(), TPlot::MaxLines);
    struct TFormatSearch {
        TPriceSearch breakEven;
        bool computable = false;
        TPriceSearch otherBreakEven; // under the other catalogue's terms
    };
    QList<TFormatSearch> searches(count);
    QList<double> marks;
    for (qsizetype i = 0; i < count; ++i) {
        try {
            searches[i].breakEven = BreakEvenPrice(pageCount, formats[i].Book, formats[i].Terms);
            searches[i].computable = true;
            if (searches[i].breakEven.Found)
                marks << searches[i].breakEven.Price;
        } catch (const Exception&) {
        }
        try {
            if (formats[i].Other) {
                searches[i].otherBreakEven =
                    BreakEvenPrice(pageCount, *formats[i].Other, formats[i].OtherTerms);
                if (searches[i].otherBreakEven.Found)
                    marks << searches[i].otherBreakEven.Price;
            }
        } catch (const Exception&) {
        }
    }

    // Round tick values on the price axis, which may grow a little for them; the lines then
    // run across all of it (from $0.00 on for a price that is not negative).
    TPlotRange range = PlotRange(price, marks);
    const double low = StoreDouble(range.LowCents / 100);
    const double high = StoreDouble(range.HighCents / 100);
    plot.X = shown ? SteadyAxis(shown->X, low, high) : RoundAxis(low, high);
    range.LowCents = std::ceil(static_cast<long double>(plot.X.Min) * 100);
    if (price >= 0)
        range.LowCents = std::max(range.LowCents, 0.0L);
    range.HighCents = std::max(range.LowCents, std::floor(static_cast<long double>(plot.X.Max) * 100));
    range.StepCents = std::max(1.0L, std::ceil((range.HighCents - range.LowCents) / PlotSteps));

    double yLow = 0;
    double yHigh = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!searches[i].computable)
            continue;
        const TBook& book = formats[i].Book;
        try {
            // A service's line names the service before the format.
            const QString name = formats[i].Service.isEmpty()
                                     ? formats[i].Name
                                     : formats[i].Service + QStringLiteral(" ") + formats[i].Name;
            TPlotLine line{i,
                           name,
                           YourMakeCurve(pageCount, book, formats[i].Terms, range),
                           std::nullopt,
                           false,
                           formats[i].Catalogue};
            for (const QPointF& point : line.Points) {
                yLow = std::min(yLow, point.y());
                yHigh = std::max(yHigh, point.y());
            }
            if (const TPriceSearch& breakEven = searches[i].breakEven; breakEven.Found)
                line.BreakEven = QPointF(
                    breakEven.Price, SplitPrice(pageCount, book, breakEven.Price, formats[i].Terms).NewYou);
            plot.Lines << std::move(line);
        } catch (const Exception&) {
        }
    }
    const qsizetype ownLines = plot.Lines.size();
    for (qsizetype line = 0; line < ownLines; ++line) {
        const qsizetype i = plot.Lines[line].Format;
        if (!formats[i].Other)
            continue;
        try {
            TPlotLine other{i, formats[i].Name + QStringLiteral(" (other catalogue)"),
                            YourMakeCurve(pageCount, *formats[i].Other, formats[i].OtherTerms, range),
                            std::nullopt, true};
            for (const QPointF& point : other.Points) {
                yLow = std::min(yLow, point.y());
                yHigh = std::max(yHigh, point.y());
            }
            if (const TPriceSearch& breakEven = searches[i].otherBreakEven; breakEven.Found)
                other.BreakEven = QPointF(
                    breakEven.Price,
                    SplitPrice(pageCount, *formats[i].Other, breakEven.Price, formats[i].OtherTerms).NewYou);
            plot.Lines << std::move(other);
        } catch (const Exception&) {
        }
    }
    const double room = yHigh > yLow ? (yHigh - yLow) * 0.05 : 1.0;
    plot.Y = shown ? SteadyAxis(shown->Y, yLow - room, yHigh + room) : RoundAxis(yLow - room, yHigh + room);
    return plot;
}

qsizetype LineColourIndex(const TPlot& plot, qsizetype line)
{
    // A match is paired with its format's line by the Format index, since positions shift when
    // formats are left out. If format 0 has no line, format 1's line is at 0 and its match at 1
    // takes colour 0. A match without such a line keeps its own place.
    if (!plot.Lines[line].Other)
        return line;
    for (qsizetype own = 0; own < plot.Lines.size(); ++own) {
        if (!plot.Lines[own].Other && plot.Lines[own].Format == plot.Lines[line].Format)
            return own;
    }
    return line;
}

namespace {

// The prices a line is drawn from: its format's, or its match's in the other catalogue.
const TBook& LineBook(const QList<TPlotFormat>& formats, const TPlotLine& line)
{
    // The reference returned points into `formats`, so the list must outlive its use.
    const TPlotFormat& format = formats.at(line.Format);
    return line.Other && format.Other ? *format.Other : format.Book;
}

// The terms a line is priced under.
const TTerms& LineTerms(const QList<TPlotFormat>& formats, const TPlotLine& line)
{
    const TPlotFormat& format = formats.at(line.Format);
    return line.Other && format.Other ? format.OtherTerms : format.Terms;
}

// The terms whose currency the plot's prices are written in.
TTerms PlotTerms(const QList<TPlotFormat>& formats)
{
    return formats.isEmpty() ? TTerms() : formats.front().Terms;
}

// A line's "Your Make" at the sale price as the main window shows it; none where its split
// overflows there.
std::optional<QString> YourMakeText(const TPlot& plot, const QList<TPlotFormat>& formats,
                                    const TPlotLine& line, double salePrice, const TFormatSettings& settings)
{
    const TBook& book = LineBook(formats, line);
    const TTerms& terms = LineTerms(formats, line);
    try {
        return MoneyText(SplitPicture, SplitPrice(plot.PageCount, book, salePrice, terms).NewYou, terms,
                         settings);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace

QString PlotTip(const TPlot& plot, const QList<TPlotFormat>& formats, double price,
                const TFormatSettings& settings)
{
    // Rounded in extended precision: from about 9.2 * 10^16 on the cents leave 64 bits, and a
    // double that large is a whole number of dollars already, so it is its own nearest cent.
    const long double cents = std::round(static_cast<long double>(price) * 100);
    // The sign is tested on the rounded cents, so a position just left of zero, such as -0.004,
    // counts as 0.00 and still gets a tip.
    if (plot.Lines.isEmpty() || !std::isfinite(price) || (cents < 0 && plot.Price >= 0))
        return {};
    constexpr long double LastWholeCents = 9.0e18L;
    // 9.014 becomes 901 cents and then 9.01. The limit lies below the largest qint64, about 9.22 *
    // 10^18, so the cast stays in range.
    const double salePrice =
        std::fabs(cents) < LastWholeCents ? CentPrice(static_cast<qint64>(cents)) : price;
    QStringList lines{QStringLiteral("Sale price ")
                      + MoneyText(SplitPicture, salePrice, PlotTerms(formats), settings)};
    for (const TPlotLine& line : plot.Lines) {
        if (const std::optional<QString> you = YourMakeText(plot, formats, line, salePrice, settings))
            lines << QStringLiteral("%1: Your Make %2").arg(line.Name, *you);
    }
    return lines.join(u'\n');
}

QString PlotDescription(const TPlot& plot, const QList<TPlotFormat>& formats, const TFormatSettings& settings)
{
    const TTerms terms = PlotTerms(formats);
    const auto money = [&](double amount) { return MoneyText(SplitPicture, amount, terms, settings); };
    QString words = QStringLiteral("Your Make at %1 pages").arg(plot.PageCount);
    if (plot.Lines.isEmpty())
        return words + QStringLiteral(": no format is plotted.");
    words +=
        QStringLiteral(" against the sale price from %1 to %2.").arg(money(plot.X.Min), money(plot.X.Max));
    for (const TPlotLine& line : plot.Lines) {
        QStringList parts;
        try {
            // Each line carries its break-even point where there is one.
            TPriceSearch breakEven;
            // PriceSearchText reads just Found and Price, so the cents can stay 0. Without a
            // break-even point the default result stands, and the text says that there is none up
            // to the search limit.
            if (line.BreakEven)
                breakEven = {true, 0, line.BreakEven->x()};
            parts << QStringLiteral("break-even price ")
                         + PriceSearchText(breakEven, LineTerms(formats, line), settings);
        } catch (const Exception&) {
        }
        if (const std::optional<QString> you = YourMakeText(plot, formats, line, plot.Price, settings))
            parts << QStringLiteral("Your Make %1 at %2").arg(*you, money(plot.Price));
        // Both texts go in with a single arg call, so a format name that contains "%2" is not
        // taken for a place to fill.
        words += QStringLiteral(" %1: %2.").arg(line.Name, parts.join(QStringLiteral(", ")));
    }
    return words;
}

} // namespace vopra
