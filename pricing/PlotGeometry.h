#pragma once
// What the Compare Formats plot shows, in prices and amounts: "Your Make" against the sale price
// for a few formats over a range around the current price, one line each, with each format's
// break-even point, on axes with round ticks. Every point is a real split at a whole-cent price
// (or at a coarser step of whole cents over a wide range), never an interpolation formula. The
// window maps it to pixels.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"
#include "platform/FormatSettings.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace vopra {

// Name and Service stand beside other text in the plot's legend, tip and words: a file's texts in
// them come isolated (platform/Isolate.h).
struct TPlotFormat {
    QString Name;
    TBook Book;
    // Its match in another catalogue compared with, drawn beside it.
    std::optional<TBook> Other = std::nullopt;
    // The terms each is priced under: its catalogue's.
    TTerms Terms = TTerms();
    TTerms OtherTerms = TTerms();
    // With the formats of several services: the service it is priced by, named with its line,
    // and its place among those shown, which the line's style tells.
    QString Service = QString();
    int Catalogue = 0;
    bool operator==(const TPlotFormat& other) const
    {
        const auto samePrices = [](const TBook& a, const TBook& b) {
            return a.BasePrice == b.BasePrice && a.PricePerPage == b.PricePerPage && a.Bands == b.Bands
                   && a.PagesInBasePrice == b.PagesInBasePrice;
        };
        return Name == other.Name && samePrices(Book, other.Book)
               && Other.has_value() == other.Other.has_value() && (!Other || samePrices(*Other, *other.Other))
               && Terms == other.Terms && OtherTerms == other.OtherTerms && Service == other.Service
               && Catalogue == other.Catalogue;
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
// a new RoundAxis. A plot that keeps its axes while it moves a little is easier to follow.
TAxisScale SteadyAxis(const TAxisScale& shown, double low, double high);

// The values of the scale's ticks, Min first and Max last, each a whole number of steps from
// Min (counted, not accumulated, so that no rounding creeps in along the axis).
QList<double> AxisTicks(const TAxisScale& scale);

// "Your Make" at every price of the range, the last price included. EOverflow as the split.
QList<QPointF> YourMakeCurve(qint32 pageCount, const TBook& book, const TTerms& terms,
                             const TPlotRange& range);

struct TPlotLine {
    qsizetype Format = 0; // its format's place among those given
    QString Name;
    QList<QPointF> Points;            // (sale price, Your Make), prices rising
    std::optional<QPointF> BreakEven; // the break-even price and Your Make there, when found
    bool Other = false;               // the line of the format's match in another catalogue
    int Catalogue = 0;                // its catalogue's place among those shown
    bool operator==(const TPlotLine&) const = default;
};

struct TPlot {
    static constexpr int MaxLines = 8;

    qint32 PageCount = 0;
    double Price = 0.0;
    // One line per format given, at most MaxLines; a format whose split overflows has none.
    // Then one line for each of their matches in another catalogue, with its break-even point
    // under that catalogue's terms.
    QList<TPlotLine> Lines;
    TAxisScale X; // sale price
    TAxisScale Y; // Your Make, zero always included
    bool operator==(const TPlot&) const = default;
};

// The colour a line takes, by its place among the formats' own lines: a match's line takes its
// format's.
qsizetype LineColourIndex(const TPlot& plot, qsizetype line);

// The plot of the first MaxLines formats at the page count and price. `shown` is the plot on
// screen: its axes stay while they still fit (SteadyAxis). The lines run across the whole price
// axis, from $0.00 on for a price that is not negative.
TPlot ComparePlot(const QList<TPlotFormat>& formats, qint32 pageCount, double price,
                  const std::optional<TPlot>& shown = std::nullopt);

// The tip at sale price `price` on `plot` of `formats`: the whole-cent price nearest, and each
// line's "Your Make" there, as the main window would show them (in the first format's
// currency); empty left of $0.00 on a plot that starts there.
QString PlotTip(const TPlot& plot, const QList<TPlotFormat>& formats, double price,
                const TFormatSettings& settings);

// The plot in words, for those who cannot see it: the page count and the price axis's ends, then
// each line's name, its break-even price and its "Your Make" at the plot's price, as the main
// window and the table show them.
QString PlotDescription(const TPlot& plot, const QList<TPlotFormat>& formats,
                        const TFormatSettings& settings);

} // namespace vopra
