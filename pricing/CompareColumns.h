#pragma once
// The columns of the Compare Formats table: one description each, everything about a column but
// its colour, which the rows, the orders, the model, the header, the export and the copy all
// read. A new column is one enumerator and one entry of the table below.

#include "catalogue/Catalogue.h"

#include <QFlags>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <vector>

namespace vopra {

enum TCompareColumn : int {
    IndexColumn,
    QualityColumn,
    StyleColumn,
    ColorColumn,
    PaperColorColumn,
    PaperWeightColumn,
    PaperSizeColumn,
    BaseColumn,
    DistColumn,
    VopraColumn,
    YouColumn,
    BreakEvenColumn,
    TargetColumn,
    CopiesColumn,
    // Shown while another catalogue is compared.
    OtherYouColumn,
    OtherBreakEvenColumn,
    ChangeColumn,
    // Shown, after Distribution Fees, while a catalogue shown states a sales tax.
    TaxColumn,
    // Shown first while the formats of several catalogues are shown: each row's service.
    ServiceColumn,
    // The format in words, for a view that keeps it in sight while the names are hidden.
    FormatColumn,
    ColumnCount
};

// What a column's cells hold.
enum class TColumnKind {
    Index,  // the format's index
    Text,   // a text from the catalogue
    Amount, // a money amount, with a double behind it
    Count,  // a number of copies, or words where there is none
    // The format in words: its service where there are several, its index and its names. It
    // repeats the other texts, so no export or copy writes it.
    Identity,
};

// Which rows a column is shown with.
enum class TColumnShown {
    Always,
    WithTax,      // while the catalogue of the rows states a sales tax
    WithOther,    // while another catalogue is compared
    WithServices, // while the formats of several catalogues are shown
    InView,       // only where the table's view asks for it, last (ShownColumns leaves it out)
};

// What a column's cells are computed from, beyond the page count.
enum class TColumnSource {
    Names, // the format's names
    Own,   // the format under the catalogue's terms
    Other, // its match under the other catalogue's terms
    Both,  // the two together
};

// How a column orders the rows, ties in catalogue order.
enum class TColumnOrder {
    Catalogue,           // the index
    Text,                // the texts, case aside
    Rising,              // the value rises with the print cost under the column's terms
    Falling,             // the value falls as the print cost rises
    Same,                // the same value in every row
    RisingUnlessNoCosts, // the copies: rising with the print cost, the same in every row without costs
    Change,              // the change in Your Make, from every row's two shares
};

// What a computed column's amount is.
enum class TColumnAmount {
    None,   // none: the format's index or names
    Split,  // an amount of the split at the sale price
    Search, // a price searched for (PriceSearch.h)
    Copies, // the copies that recover the costs
    Change, // the change in Your Make from one catalogue to the other
};

// Whether and how a column's name is part of the format in words ("Standard Paperback, Black &
// White, White, 50#, 6 x 9").
enum class TColumnInWords {
    None,
    Listed, // after the names before it and ", "
    Joined, // to the name before it by a space, as one name ("Standard Paperback")
};

// The inputs an order may follow: where one changes, the order may change with it.
enum class TCompareInput : unsigned {
    PageCount = 0x01,
    Price = 0x02,
    Target = 0x04,
    Costs = 0x08,
    Ending = 0x10, // the price ending
    Terms = 0x20,  // the terms the rows are priced under, taken again as a comparison is rebuilt
};
Q_DECLARE_FLAGS(TCompareInputSet, TCompareInput)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCompareInputSet)

inline constexpr TCompareInputSet EveryCompareInput = TCompareInput::PageCount | TCompareInput::Price
                                                      | TCompareInput::Target | TCompareInput::Costs
                                                      | TCompareInput::Ending | TCompareInput::Terms;

// One column of the table: everything about it but its colour, which is the window's.
struct TColumnDescription {
    TCompareColumn Column;
    // As the header and the CSV file show it; a column titled by the service puts the service's
    // name before this ("Vopra Share").
    QStringView Title;
    bool TitledByService = false;
    TColumnKind Kind = TColumnKind::Text;
    TColumnShown Shown = TColumnShown::Always;
    TColumnSource Source = TColumnSource::Names;
    TColumnOrder Order = TColumnOrder::Text;
    // The header's tooltip; none where the title says it all.
    QStringView ToolTip = {};
    // A typical cell, for the column's width: "$" stands for the currency symbol.
    QStringView WidthSample = {};
    // The format's name a text column shows.
    QString TBook::*Name = nullptr;
    TColumnAmount Amount = TColumnAmount::None;
    // The inputs an order by the column follows, ascending and descending: descending, the rows
    // without the amount are moved last, and which rows lack it may follow more.
    TCompareInputSet AscendingFollows = {};
    TCompareInputSet DescendingFollows = {};
    // Whether a double-click or Enter on a cell makes its price the main window's Book Price.
    bool TakesPrice = false;
    // Its place among the columns the table's view leads with, the answer first; -1 for a column
    // the view shows after those, the computed ones in the table's order, then the names.
    int Lead = -1;
    // Whether the view hides it until it is shown again (its cells are in the format in words).
    bool HiddenAtFirst = false;
    TColumnInWords InWords = TColumnInWords::None;
    // Where a row (TCompareRow) holds the column's cells, counting the computed columns in the
    // table's order; -1 for a column that is not computed. Given as the table is made.
    int Cell = -1;
};

namespace ColumnTable {

using enum TColumnShown;
using enum TColumnSource;
using enum TCompareInput;
using K = TColumnKind;
using O = TColumnOrder;
using A = TColumnAmount;
using W = TColumnInWords;

// A name of the format, hidden at first in the view, whose format in words holds it.
constexpr TColumnDescription NameColumn(TCompareColumn column, QStringView title, QStringView sample,
                                        QString TBook::*name, TColumnInWords inWords = W::Listed)
{
    return {.Column = column,
            .Title = title,
            .Order = O::Text,
            .WidthSample = sample,
            .Name = name,
            .HiddenAtFirst = true,
            .InWords = inWords};
}

// An order by the print cost under the column's terms changes with the page count.
inline constexpr TCompareInputSet ByPrintCost = PageCount | Terms;

// Every column, in the order the table shows them, each computed one given its cell.
constexpr std::array<TColumnDescription, ColumnCount> Make()
{
    std::array<TColumnDescription, ColumnCount> descriptions = {
        TColumnDescription{.Column = ServiceColumn,
                           .Title = u"Service",
                           .Shown = WithServices,
                           .ToolTip = u"The service whose catalogue holds the format, priced under its terms",
                           .WidthSample = u"Vopra (catalogue.ini)",
                           .HiddenAtFirst = true},
        {.Column = IndexColumn,
         .Title = u"Index",
         .Kind = K::Index,
         .Order = O::Catalogue,
         .WidthSample = u"0000000",
         .HiddenAtFirst = true},
        NameColumn(QualityColumn, u"Quality", u"Standard", &TBook::Quality),
        NameColumn(StyleColumn, u"Style", u"Coil-Bound", &TBook::Style, W::Joined),
        NameColumn(ColorColumn, u"Color", u"Black & White", &TBook::Color),
        NameColumn(PaperColorColumn, u"Paper Color", u"Cream", &TBook::PaperColor),
        NameColumn(PaperWeightColumn, u"Paper Weight", u"80#", &TBook::PaperWeight),
        NameColumn(PaperSizeColumn, u"Paper Size", u"5.5 x 8.5", &TBook::PaperSize),
        {.Column = BaseColumn,
         .Title = u"Base Price",
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Rising,
         .ToolTip = u"The print cost at the current page count",
         .WidthSample = u"-$0000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost},
        {.Column = DistColumn,
         .Title = u"Distribution Fees",
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Same,
         .WidthSample = u"-$0000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost},
        {.Column = TaxColumn,
         .Title = u"Sales Tax",
         .Kind = K::Amount,
         .Shown = WithTax,
         .Source = Own,
         .Order = O::Same,
         .ToolTip = u"The sales tax included in the Book Price",
         .WidthSample = u"$000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost},
        {.Column = VopraColumn,
         .Title = u"Share",
         .TitledByService = true,
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Falling,
         .WidthSample = u"-$0000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost},
        {.Column = YouColumn,
         .Title = u"Your Make",
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Falling,
         .WidthSample = u"-$0000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost,
         .Lead = 1},
        {.Column = BreakEvenColumn,
         .Title = u"Break-even Price",
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Rising,
         .ToolTip = u"The lowest price at which you lose nothing on a copy",
         .WidthSample = u"$00000.00",
         .Amount = A::Search,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost | Ending,
         .TakesPrice = true,
         .Lead = 2},
        {.Column = TargetColumn,
         .Title = u"Price for Target",
         .Kind = K::Amount,
         .Source = Own,
         .Order = O::Rising,
         .ToolTip = u"The lowest price at which Your Make is at least the target",
         .WidthSample = u"$00000.00",
         .Amount = A::Search,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost | Target | Ending,
         .TakesPrice = true,
         .Lead = 3},
        {.Column = CopiesColumn,
         .Title = u"Copies to Recover",
         .Kind = K::Count,
         .Source = Own,
         .Order = O::RisingUnlessNoCosts,
         .ToolTip = u"The fewest copies whose Your Make, as shown, adds up to the Costs to Recover",
         .WidthSample = u"0000000",
         .Amount = A::Copies,
         .AscendingFollows = ByPrintCost | Costs,
         .DescendingFollows = ByPrintCost | Costs | Price,
         .Lead = 4},
        {.Column = OtherYouColumn,
         .Title = u"Other Your Make",
         .Kind = K::Amount,
         .Shown = WithOther,
         .Source = Other,
         .Order = O::Falling,
         .ToolTip = u"Your Make under the other catalogue",
         .WidthSample = u"-$0000.00",
         .Amount = A::Split,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost},
        {.Column = OtherBreakEvenColumn,
         .Title = u"Other Break-even Price",
         .Kind = K::Amount,
         .Shown = WithOther,
         .Source = Other,
         .Order = O::Rising,
         .ToolTip = u"The break-even price under the other catalogue",
         .WidthSample = u"$00000.00",
         .Amount = A::Search,
         .AscendingFollows = ByPrintCost,
         .DescendingFollows = ByPrintCost | Ending},
        {.Column = ChangeColumn,
         .Title = u"Change in Your Make",
         .Kind = K::Amount,
         .Shown = WithOther,
         .Source = Both,
         .Order = O::Change,
         .ToolTip = u"Other Your Make less Your Make, each as shown",
         .WidthSample = u"-$0000.00",
         .Amount = A::Change,
         .AscendingFollows = EveryCompareInput,
         .DescendingFollows = EveryCompareInput},
        {.Column = FormatColumn,
         .Title = u"Format",
         .Kind = K::Identity,
         .Shown = InView,
         .Order = O::Catalogue,
         .ToolTip = u"The format in words: its service where several are shown, its index and its names",
         .WidthSample = u"000: Standard Coil-Bound, Black & White, Cream, 80#, 5.5 x 8.5",
         .Lead = 0},
    };
    int cells = 0;
    for (TColumnDescription& description : descriptions)
        description.Cell = description.Source == Names ? -1 : cells++;
    return descriptions;
}

inline constexpr std::array<TColumnDescription, ColumnCount> Descriptions = Make();

// Each column's place in the table.
inline constexpr std::array<int, ColumnCount> Places = [] {
    std::array<int, ColumnCount> places{};
    for (int place = 0; place < ColumnCount; ++place)
        places[Descriptions[place].Column] = place;
    return places;
}();

// Whether every column is in the table once; a column is computed exactly where it has an amount;
// the places the view leads with are 0, 1, 2 and on, each once; and only a format's name is in the
// format in words, the first of them not joined to a name before it.
constexpr bool Consistent()
{
    std::array<bool, ColumnCount> seen{};
    std::array<bool, ColumnCount> led{};
    int leads = 0;
    bool words = false;
    for (const TColumnDescription& description : Descriptions) {
        if (seen[description.Column] || (description.Source == Names) != (description.Amount == A::None))
            return false;
        seen[description.Column] = true;
        if (description.Lead >= ColumnCount || (description.Lead >= 0 && led[description.Lead]))
            return false;
        if (description.Lead >= 0) {
            led[description.Lead] = true;
            ++leads;
        }
        if (description.InWords != W::None) {
            if (description.Name == nullptr || (!words && description.InWords == W::Joined))
                return false;
            words = true;
        }
    }
    for (int lead = 0; lead < leads; ++lead)
        if (!led[lead])
            return false;
    return true;
}
static_assert(Consistent());

} // namespace ColumnTable

// The number of computed columns: the cells of a row (TCompareRow).
inline constexpr int ComputedCount = [] {
    int cells = 0;
    for (const TColumnDescription& description : ColumnTable::Descriptions)
        cells += description.Cell >= 0 ? 1 : 0;
    return cells;
}();

// Every column, in the order the table shows them.
constexpr const std::array<TColumnDescription, ColumnCount>& ColumnDescriptions()
{
    return ColumnTable::Descriptions;
}

// The column's description; the Index column's for a column out of range.
constexpr const TColumnDescription& ColumnDescription(int column)
{
    return ColumnTable::Descriptions[ColumnTable::Places[column >= 0 && column < ColumnCount ? column
                                                                                             : IndexColumn]];
}

// Where a row holds a computed column's cells (TColumnDescription::Cell); -1 for any other column,
// and one out of range.
constexpr int CellOf(int column)
{
    return column >= 0 && column < ColumnCount ? ColumnDescription(column).Cell : -1;
}

// The cell of `column` in `cells`, a row's cells or their exact texts; an empty one for a column a
// row holds no cells of.
template <typename T>
const T& CellIn(const std::array<T, ComputedCount>& cells, int column)
{
    static const T none{};
    const int cell = CellOf(column);
    return cell < 0 ? none : cells[static_cast<std::size_t>(cell)];
}

// A column of money amounts: their texts as the main window shows money, and a double behind
// each.
inline bool IsAmountColumn(int column)
{
    return column >= 0 && column < ColumnCount && ColumnDescription(column).Kind == TColumnKind::Amount;
}

// A column of the catalogue's texts, which a spreadsheet could read as a formula.
inline bool IsTextColumn(int column)
{
    return column >= 0 && column < ColumnCount && ColumnDescription(column).Kind == TColumnKind::Text;
}

// A column that an export and a copy write: all but the format in words.
inline bool IsExportedColumn(int column)
{
    return column >= 0 && column < ColumnCount && ColumnDescription(column).Kind != TColumnKind::Identity;
}

// A column of an amount of the split alone under the rows' own terms, which a row lacks only where
// its split fails.
constexpr bool IsSplitColumn(int column)
{
    return column >= 0 && column < ColumnCount && ColumnDescription(column).Amount == TColumnAmount::Split
           && ColumnDescription(column).Source == TColumnSource::Own;
}

// A column whose price a double-click or Enter makes the main window's Book Price.
inline bool TakesPrice(int column)
{
    return column >= 0 && column < ColumnCount && ColumnDescription(column).TakesPrice;
}

// The title of a column, as the table's header and the CSV file show it; the service's share is
// titled by the service's name ("Vopra Share").
QString ColumnTitle(int column, const TTerms& terms = TTerms());

// The title of the service's share while the formats of several catalogues are shown.
inline constexpr QStringView ServicesShareTitle = u"Service Share";

// The columns shown, in their order: Service first while several catalogues are shown, the
// format's names and amounts, Sales Tax after the Distribution Fees with a tax, and the three
// of the other catalogue while one is compared.
std::vector<int> ShownColumns(bool tax, bool other, bool services = false);

} // namespace vopra
