/*
 * Turns compared formats into a painted chart and answers pointer queries on it. Plot keeps the
 * inputs and the geometry computed from them in inputs_ and plot_, then asks for a repaint;
 * painting and tooltips read both, so the code tests plot_ before it touches inputs_. Layout works
 * out the rectangles afresh from the present size, font and legend, and Map turns plot values into
 * pixels inside the area it returns. ToolTipAt runs the horizontal half of that mapping backwards.
 * The legend's entries are built once to be measured and once to be drawn, and are paired by
 * index, so both builds must get the same arguments.
 */
#include "ui/ComparePlot.h"

#include "catalogue/CompareSources.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "platform/Isolate.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/PlainText.h"
#include "pricing/Money.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace vopra {

namespace {

constexpr qreal Margin = 6;
constexpr qreal Gap = 4;
constexpr qreal SwatchWidth = 18;
constexpr qreal MarkerRadius = 4;
// The formats' marks: how far they reach from their centre, and how many along each line.
constexpr qreal MarkRadius = 6;
constexpr int MarksPerLine = 4;
// The width of the formats' lines.
constexpr qreal LineWidth = 3;

// The middle of the pixel a coordinate falls in: a straight line of one pixel drawn there is
// crisp, not spread over two pixels at half strength.
qreal Crisp(qreal coordinate)
{
    // Both 12.0 and 12.9 give 12.5, the middle of pixel 12. Floor, unlike a cast to int, also
    // rounds down left of zero.
    return std::floor(coordinate) + 0.5;
}

// Colours that stay apart for most kinds of colour vision, on a light and on a dark background.
constexpr std::array<QRgb, TPlot::MaxLines> LineColours = {0x0072b2, 0xd55e00, 0x009e73, 0xcc79a7,
                                                           0xe69f00, 0x56b4e9, 0x882255, 0x999933};

// The legend's entries: each format's line, then, with several services, each service's line
// style, then the break-even points and the current price.
enum class TSwatch { Line, Dashed, Service, Marker, Price };
// Filled by position in LegendItems, so the order of the fields matters. Entries that are neither
// a line nor a service leave the last two at 0.
struct TLegendItem {
    QString text;
    TSwatch swatch;
    QColor colour;
    int mark = 0;      // the line's mark, for a line
    int catalogue = 0; // its catalogue's, for a line and a service
};

// The terms whose currency the plot's amounts are written in: the first format's.
TTerms CurrencyTerms(const QList<TPlotFormat>& formats)
{
    // With no formats, default terms stand in, so that the axis titles and the legend can still be
    // written.
    return formats.isEmpty() ? TTerms() : formats.front().Terms;
}

// One pass over the lines adds their entries and notes which of the shared entries are needed;
// those follow in a fixed order. Layout and paintEvent both call this and rely on getting the same
// list.
QList<TLegendItem> LegendItems(const TPlot& plot, const QList<TPlotFormat>& formats, const TTerms& terms)
{
    QList<TLegendItem> items;
    bool breakEvens = false;
    bool others = false;
    // The services of the lines, by their catalogue's place, each once.
    std::map<int, QString> services;
    for (qsizetype i = 0; i < plot.Lines.size(); ++i) {
        const TPlotLine& line = plot.Lines[i];
        // Stays true once set. The other catalogue's lines get no entry by name; together they
        // share the single dashed one below.
        others = others || line.Other;
        if (line.Other)
            continue;
        // Colour and mark come from the line's place among all the plot's lines, not from its
        // place in the legend: the lines skipped above still count.
        items << TLegendItem{line.Name, TSwatch::Line, TComparePlot::LineColour(static_cast<int>(i)),
                             static_cast<int>(i), line.Catalogue};
        breakEvens = breakEvens || line.BreakEven.has_value();
        // An empty service name adds no entry, which is how a plot of a single service goes
        // without them. try_emplace keeps the first name met for a catalogue, so two formats of
        // one service give one entry.
        if (line.Format < formats.size() && !formats[line.Format].Service.isEmpty())
            services.try_emplace(line.Catalogue, formats[line.Format].Service);
    }
    // The map is sorted by key, so services are listed in catalogue order, whatever the order of
    // the lines.
    for (const auto& [catalogue, service] : services)
        items << TLegendItem{service, TSwatch::Service, QColor(), 0, catalogue};
    if (others)
        items << TLegendItem{QStringLiteral("Other catalogue"), TSwatch::Dashed, QColor()};
    if (breakEvens)
        items << TLegendItem{QStringLiteral("Break-even"), TSwatch::Marker, QColor()};
    // Added without a condition, so the legend of a plot has at least this entry.
    items << TLegendItem{QStringLiteral("Book Price ")
                             + MoneyText(SplitPicture, plot.Price, terms, FormatSettings),
                         TSwatch::Price, QColor()};
    return items;
}

// The places of the legend's entries in rows across `width`, each row as high as a line of text.
QList<QRectF> PlaceLegend(const QList<TLegendItem>& items, const QFontMetricsF& metrics, qreal width)
{
    QList<QRectF> placed;
    qreal x = 0;
    qreal y = 0;
    const qreal height = metrics.height();
    for (const TLegendItem& item : items) {
        // Capped at the full width: a longer entry gets a whole row and paintEvent shortens its
        // text to fit.
        const qreal itemWidth = std::min(width, SwatchWidth + Gap + metrics.horizontalAdvance(item.text));
        // With a width of 200 and texts of 60, 70 and 50, the entries are 82, 92 and 72 wide. The
        // second starts at 94 and ends at 186; the third would start at 198 and end at 270, so it
        // opens a new row. The test for x > 0 keeps the first entry of a row from wrapping and
        // leaving an empty row.
        if (x > 0 && x + itemWidth > width) {
            x = 0;
            y += height;
        }
        // Relative to the legend's own top left corner; paintEvent moves it into the widget.
        placed << QRectF(x, y, itemWidth, height);
        x += itemWidth + 3 * Gap;
    }
    return placed;
}

QPen PricePen(const QPalette& palette)
{
    // Shared by the line in the plot and its swatch, so that the two look alike. Cosmetic, its
    // width stays the same under any painter transform.
    QPen pen(palette.color(QPalette::Highlight), 1.5, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

TComparePlot::TComparePlot(QWidget* parent) : QWidget(parent)
{
    // A chart to assistive technology, which reads its description: the plot in words.
    ReportWidgetsAs<TComparePlot, QAccessible::Chart>();
    setObjectName(QStringLiteral("Chart"));
    setAccessibleName(QStringLiteral("Your Make against the sale price"));
    // Reached with Tab, so that a screen reader reads the plot in words.
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background before a paint, so paintEvent must cover the whole
    // widget itself, also when there is no plot.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
}

QPen TComparePlot::CataloguePen(int catalogue, const QColor& colour)
{
    // In line widths: dashes, dots and their mixtures, each apart from the others' and from the
    // other catalogue's plain dashes.
    static const std::array<QList<qreal>, TCompareSources::MaxCatalogues - 1> Patterns = {{
        {3, 2},
        {0.5, 1.5},
        {3, 1.5, 0.5, 1.5},
        {3, 1.5, 0.5, 1.5, 0.5, 1.5},
        {6, 2},
        {6, 1.5, 0.5, 1.5},
        {1.5, 1},
    }};
    // Place 0, the main catalogue, is solid; a negative place is treated the same.
    if (catalogue <= 0)
        return QPen(colour, LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Flat caps keep the pattern's gaps: round ones would add half a line width to both ends of a
    // dash and narrow a gap of 1.5 widths to 0.5.
    QPen pen(colour, LineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    // Catalogue 1 takes the first pattern: at a line width of 3, dashes of 9 pixels and gaps of 6.
    // The table's size follows MaxCatalogues, so raising that needs more patterns here, or the
    // added places hold empty ones.
    pen.setDashPattern(Patterns[static_cast<std::size_t>(catalogue - 1) % Patterns.size()]);
    return pen;
}

QColor TComparePlot::LineColour(int index)
{
    // An index past the table starts over at the first colour. fromRgb ignores the alpha byte,
    // which the table leaves at zero, and gives an opaque colour.
    return QColor::fromRgb(LineColours[static_cast<std::size_t>(index) % LineColours.size()]);
}

QPainterPath TComparePlot::LineMark(int index, const QPointF& centre)
{
    const qreal r = MarkRadius;
    // Corners are in units of the mark's radius, with y pointing down. Around (100, 50), the
    // square's corner (-0.8, -0.8) lands at (95.2, 45.2).
    const auto polygon = [&](std::initializer_list<QPointF> corners) {
        QPolygonF shape;
        for (const QPointF& corner : corners)
            shape << centre + corner * r;
        // The first corner again, which closes the outline.
        shape << shape.front();
        QPainterPath path;
        path.addPolygon(shape);
        return path;
    };
    const auto bars = [&](bool turned) {
        // A plus or a cross of two bars as wide as a line.
        QPainterPath path;
        // Half a bar's thickness in units of the radius: 3 / 2 / 6 = 0.25, which the scaling by r
        // below turns back into 1.5 pixels on either side.
        const qreal half = LineWidth / 2 / r;
        for (const bool across : {false, true}) {
            QPolygonF bar{QPointF(-1, -half), QPointF(1, -half), QPointF(1, half), QPointF(-1, half)};
            QTransform turn;
            // The plus has its bars at 0 and 90 degrees, the cross at 45 and 135.
            turn.rotate((across ? 90 : 0) + (turned ? 45 : 0));
            QPolygonF placed;
            for (const QPointF& corner : bar)
                placed << centre + turn.map(corner) * r;
            path.addPolygon(placed);
            path.closeSubpath();
        }
        // The two bars overlap in the middle. A path's default odd-even rule would leave a hole
        // there; winding fills it.
        path.setFillRule(Qt::WindingFill);
        return path;
    };
    // The default takes place 7 and whatever has no case of its own. A larger MaxLines needs more
    // shapes here, or the further lines share the left triangle.
    switch (index % TPlot::MaxLines) {
    case 0: return polygon({{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}}); // square
    case 1: return polygon({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});                   // diamond
    case 2: return polygon({{0, -1}, {1, 0.8}, {-1, 0.8}});                       // triangle up
    case 3: return polygon({{-1, -0.8}, {1, -0.8}, {0, 1}});                      // triangle down
    case 4: return bars(false);                                                   // plus
    case 5: return bars(true);                                                    // cross
    case 6: return polygon({{-0.8, -1}, {1, 0}, {-0.8, 1}});                      // triangle right
    default: return polygon({{0.8, -1}, {0.8, 1}, {-1, 0}});                      // triangle left
    }
}

QList<QPointF> TComparePlot::MarkPoints(qsizetype line) const
{
    QList<QPointF> marks;
    // No plot, a line out of range or a line without points gives no marks, so the indexing below
    // has at least one point to pick from.
    if (!plot_ || line < 0 || line >= plot_->Lines.size() || plot_->Lines[line].Points.isEmpty())
        return marks;
    const QList<QPointF>& points = plot_->Lines[line].Points;
    const auto lines = static_cast<double>(plot_->Lines.size());
    for (int k = 0; k < MarksPerLine; ++k) {
        const double along = (k + (static_cast<double>(line) + 0.5) / lines) / MarksPerLine;
        // Adding a half before the cast rounds to the nearest point. Marks are spread by the
        // number of points, not by distance, and are real points of the line, so they lie on it.
        const auto at = static_cast<qsizetype>(along * static_cast<double>(points.size() - 1) + 0.5);
        marks << points[std::clamp<qsizetype>(at, 0, points.size() - 1)];
    }
    return marks;
}

QSize TComparePlot::sizeHint() const
{
    return {520, 280};
}

QSize TComparePlot::minimumSizeHint() const
{
    return {240, 180};
}

void TComparePlot::Plot(const QList<TPlotFormat>& formats, qint32 pageCount, double price)
{
    // The decimal separator is part of the inputs because the description and the tick numbers are
    // written with it: a change of it alone must plot again.
    TInputs inputs{formats.mid(0, MaxLines), pageCount, price, FormatSettings.DecimalSeparator};
    // Before the first plot inputs_ is empty and equals nothing, so that call goes through.
    if (inputs_ == inputs)
        return;
    plot_ = ComparePlot(inputs.formats, pageCount, price, plot_);
    // Tells a screen reader of the new words when they change.
    setAccessibleDescription(PlotDescription(*plot_, inputs.formats, FormatSettings));
    // Moved only now, after the last use of inputs above. Should the computation throw, the old
    // inputs stay, and the same call made again is not mistaken for one already plotted.
    inputs_ = std::move(inputs);
    update();
}

QString TComparePlot::TickText(double value) const
{
    // Two decimals as every amount, more when the ticks are closer than a cent.
    int decimals = 2;
    if (plot_) {
        for (const TAxisScale& scale : {plot_->X, plot_->Y}) {
            // Ticks counts both ends, so 5 ticks span 4 steps; max avoids a division by zero for a
            // single tick. The axis with the closer ticks sets the decimals of both.
            const double step = (scale.Max - scale.Min) / std::max(1, scale.Ticks - 1);
            // Ticks 0.005 apart give -log10 = 2.3, rounded up to 3 decimals. The 1e-9 keeps a step
            // of 0.001 at 3 when its logarithm comes out a hair above it. Nine decimals is the
            // limit.
            if (step > 0 && step < 0.01)
                decimals =
                    std::max(decimals, std::min(9, static_cast<int>(std::ceil(-std::log10(step) - 1e-9))));
        }
    }
    return FormatFloat(QStringLiteral("0.") + QString(decimals, u'0'), value, FormatSettings);
}

TComparePlot::TLayout TComparePlot::Layout() const
{
    TLayout layout;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF titleMetrics(bold);
    const QFontMetricsF metrics(font());
    const QRectF inside = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    layout.title = QRectF(inside.left(), inside.top(), inside.width(), titleMetrics.height());

    qreal legendHeight = 0;
    if (plot_)
        layout.legendItems = PlaceLegend(
            LegendItems(*plot_, inputs_->formats, CurrencyTerms(inputs_->formats)), metrics, inside.width());
    for (const QRectF& item : layout.legendItems)
        legendHeight = std::max(legendHeight, item.bottom());
    // Built up from the bottom edge; without a plot its height is zero.
    layout.legend = QRectF(inside.left(), inside.bottom() - legendHeight, inside.width(), legendHeight);

    qreal tickWidth = 0;
    if (plot_) {
        for (const double tick : AxisTicks(plot_->Y))
            tickWidth = std::max(tickWidth, metrics.horizontalAdvance(TickText(tick)));
    }
    // The axes' titles in bold beside and below their tick numbers; half a tick text to spare on
    // the right for the last price.
    const qreal left = inside.left() + titleMetrics.height() + Gap + tickWidth + Gap;
    // The number of the topmost tick is centred on its line, so half its height reaches above the
    // area.
    const qreal top = layout.title.bottom() + Gap + metrics.height() / 2;
    // Must match the positions paintEvent uses below the area. With both text heights 15 and the
    // legend at 240, the area ends at 198, the numbers take 202 to 217 and the title 221 to 236.
    const qreal bottom = layout.legend.top() - Gap - titleMetrics.height() - Gap - metrics.height() - Gap;
    const qreal right = inside.right() - metrics.horizontalAdvance(QStringLiteral("0000.00")) / 2;
    // At least one pixel each way, however small the widget: the area never turns inside out, and
    // ToolTipAt can divide by its width.
    layout.area = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
    return layout;
}

QPointF TComparePlot::ToPixel(const QPointF& point) const
{
    // Lays out the whole widget for one point; code with many points calls Layout once and Map for
    // each.
    return plot_ ? Map(Layout().area, point) : QPointF();
}

QPointF TComparePlot::Map(const QRectF& area, const QPointF& point) const
{
    const TAxisScale& x = plot_->X;
    const TAxisScale& y = plot_->Y;
    // Needs a plot whose scales have Max above Min. With prices from 0 to 20 across an area 400
    // wide starting at 50, a price of 5 lands at 150. The vertical part is subtracted from the
    // bottom because pixels count downwards. Values beyond the scale land outside the area.
    return {area.left() + (point.x() - x.Min) / (x.Max - x.Min) * area.width(),
            area.bottom() - (point.y() - y.Min) / (y.Max - y.Min) * area.height()};
}

void TComparePlot::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    // Before the test for a plot, so that an empty chart shows the keyboard's focus too.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = colours.color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (!plot_)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TLayout layout = Layout();
    const QRectF area = layout.area;
    const QFontMetricsF metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QColor text = colours.color(QPalette::Text);

    // Title and axis titles.
    painter.setPen(text);
    painter.setFont(bold);
    painter.drawText(layout.title, Qt::AlignCenter,
                     QStringLiteral("Your Make at %1 pages").arg(plot_->PageCount));
    // Below the row of tick numbers, by the same gaps that Layout took off for it.
    const qreal xTitleTop = area.bottom() + Gap + metrics.height() + Gap;
    painter.drawText(
        QRectF(area.left(), xTitleTop, area.width(), QFontMetricsF(bold).height()), Qt::AlignCenter,
        QStringLiteral("Sale price (%1)").arg(Isolated(CurrencyTerms(inputs_->formats).Currency())));
    painter.save();
    // Turned by -90 degrees, the text's x runs up the widget and its y to the right. The rectangle
    // below is therefore centred on the area's height and fills the strip Layout kept at the left.
    // The restore undoes the turn for what follows.
    painter.translate(Margin, area.center().y());
    painter.rotate(-90);
    painter.drawText(
        QRectF(-area.height() / 2, 0, area.height(), QFontMetricsF(bold).height()), Qt::AlignCenter,
        QStringLiteral("Your Make (%1)").arg(Isolated(CurrencyTerms(inputs_->formats).Currency())));
    painter.restore();

    // Grid and tick numbers.
    painter.setFont(font());
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(96);
    for (const double tick : AxisTicks(plot_->X)) {
        // Only the x of the result is used, so the 0 given for the other coordinate has no effect.
        const qreal x = Crisp(Map(area, {tick, 0}).x());
        // A pen of width 0 draws one pixel wide, whatever the transform.
        painter.setPen(QPen(grid, 0));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        const QString label = TickText(tick);
        const qreal width = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - width / 2 - 1, area.bottom() + Gap, width + 2, metrics.height()),
                         Qt::AlignCenter, label);
    }
    for (const double tick : AxisTicks(plot_->Y)) {
        const qreal y = Crisp(Map(area, {0, tick}).y());
        painter.setPen(QPen(grid, 0));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(
            QRectF(Margin, y - metrics.height() / 2, area.left() - Gap - Margin, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, TickText(tick));
    }
    painter.setPen(QPen(text, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    // Inside the axes: the zero line, the lines, the break-even points, the current price.
    painter.save();
    // max(4, 6) + 1 = 7 pixels beyond the area, so that a mark centred on the frame is drawn whole
    // while lines leaving the scale are still cut off close to it.
    constexpr qreal Reach = std::max(MarkerRadius, MarkRadius) + 1;
    painter.setClipRect(area.adjusted(-Reach, -Reach, Reach, Reach));
    // Strictly inside only: a zero at either end of the scale already lies on the frame.
    if (plot_->Y.Min < 0 && 0 < plot_->Y.Max) {
        painter.setPen(QPen(text, 1));
        const qreal y = Crisp(Map(area, {0, 0}).y());
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // Lines, marks and break-even points each have a pass of their own, so that no line is drawn
    // across another line's mark.
    for (qsizetype i = 0; i < plot_->Lines.size(); ++i) {
        const TPlotLine& line = plot_->Lines[i];
        QPolygonF pixels;
        pixels.reserve(line.Points.size());
        for (const QPointF& point : line.Points)
            pixels << Map(area, point);
        // The marks and break-even points below ask LineColourIndex too, so the three agree for a
        // line.
        const QColor colour = LineColour(static_cast<int>(LineColourIndex(*plot_, i)));
        painter.setPen(line.Other ? QPen(colour, LineWidth, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin)
                                  : CataloguePen(line.Catalogue, colour));
        painter.drawPolyline(pixels);
    }
    // Marks are filled without an outline; one would make them larger than LineMark's shape.
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < plot_->Lines.size(); ++i) {
        const int colour = static_cast<int>(LineColourIndex(*plot_, i));
        painter.setBrush(LineColour(colour));
        for (const QPointF& mark : MarkPoints(i))
            painter.drawPath(LineMark(colour, Map(area, mark)));
    }
    for (qsizetype i = 0; i < plot_->Lines.size(); ++i) {
        if (const auto& breakEven = plot_->Lines[i].BreakEven) {
            painter.setPen(QPen(text, 1));
            painter.setBrush(LineColour(static_cast<int>(LineColourIndex(*plot_, i))));
            painter.drawEllipse(Map(area, *breakEven), MarkerRadius, MarkerRadius);
        }
    }
    painter.setBrush(Qt::NoBrush);
    // The price need not lie within the scale; outside it, the line is left out and only its
    // legend entry tells of it.
    if (plot_->X.Min <= plot_->Price && plot_->Price <= plot_->X.Max) {
        painter.setPen(PricePen(colours));
        const qreal x = Crisp(Map(area, {plot_->Price, 0}).x());
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    // Ends the clipping, which would otherwise hide the legend, as it lies below the area.
    painter.restore();

    // The legend.
    // Placed by Layout, which measured every entry's text.
    const QList<TLegendItem> entries = LegendItems(*plot_, inputs_->formats, CurrencyTerms(inputs_->formats));
    // Entry and rectangle belong together by index; the second test keeps the access in range
    // should the lists ever differ in length.
    for (qsizetype i = 0; i < entries.size() && i < layout.legendItems.size(); ++i) {
        const TLegendItem& entry = entries[i];
        const QRectF item = layout.legendItems[i].translated(layout.legend.topLeft());
        const qreal middle = item.center().y();
        const QPointF swatchLeft(item.left(), middle);
        const QPointF swatchRight(item.left() + SwatchWidth, middle);
        switch (entry.swatch) {
        case TSwatch::Line:
            painter.setPen(CataloguePen(entry.catalogue, entry.colour));
            painter.drawLine(swatchLeft, swatchRight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(entry.colour);
            painter.drawPath(LineMark(entry.mark, (swatchLeft + swatchRight) / 2));
            painter.setBrush(Qt::NoBrush);
            break;
        case TSwatch::Dashed:
            painter.setPen(QPen(text, LineWidth, Qt::DashLine));
            painter.drawLine(swatchLeft, swatchRight);
            break;
        case TSwatch::Service:
            // In the text's colour, since the dash pattern alone stands for the service, while
            // colours tell formats apart.
            painter.setPen(CataloguePen(entry.catalogue, text));
            painter.drawLine(swatchLeft, swatchRight);
            break;
        case TSwatch::Marker:
            painter.setPen(QPen(text, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse((swatchLeft + swatchRight) / 2, MarkerRadius, MarkerRadius);
            break;
        case TSwatch::Price:
            painter.setPen(PricePen(colours));
            painter.drawLine(swatchLeft, swatchRight);
            break;
        }
        painter.setPen(text);
        // Text starts after the swatch and gap that PlaceLegend counted in. An entry capped at 200
        // wide leaves 178 for its text, and the rest is elided.
        painter.drawText(item.adjusted(SwatchWidth + Gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(entry.text, Qt::ElideRight, item.width() - SwatchWidth - Gap));
    }
}

QString TComparePlot::ToolTipAt(const QPointF& position) const
{
    if (!plot_ || plot_->Lines.isEmpty())
        return {};
    const QRectF area = Layout().area;
    // Over the titles, tick numbers and legend there is no price to tell.
    if (!area.contains(position))
        return {};
    // The inverse of Map's x: in an area 400 wide starting at 50, with prices from 0 to 20, pixel
    // 150 gives 5.
    const double price =
        plot_->X.Min + (position.x() - area.left()) / area.width() * (plot_->X.Max - plot_->X.Min);
    return PlotTip(*plot_, inputs_->formats, price, FormatSettings);
}

bool TComparePlot::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        // Hidden explicitly, or the tip of an earlier position could stay up after the pointer has
        // left the axes.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainToolTip(tip), this);
        // Handled here in both cases, so QWidget's own tooltip handling does not run as well.
        return true;
    }
    return QWidget::event(event);
}

} // namespace vopra
