#pragma once
// The columns of the Compare Formats table: one description each, everything about a column but
// its colour, which the rows, the orders, the model, the header, the export and the copy all
// read. A new column is one enumerator and one entry of the table below.

#include "catalogue/Catalogue.h"

#include <QString>
#include <QStringView>

#include <array>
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
    ColumnCount
};

// What a column's cells hold.
enum class TColumnKind {
    Index,  // the format's index
    Text,   // a text from the catalogue
    Amount, // a money amount, with a double behind it
    Count,  // a number of copies, or words where there is none
};

// Which rows a column is shown with.
enum class TColumnShown {
    Always,
    WithTax,      // while the catalogue of the rows states a sales tax
    WithOther,    // while another catalogue is compared
    WithServices, // while the formats of several catalogues are shown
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
    QStringView ToolTip;
    // A typical cell, for the column's width: "$" stands for the currency symbol.
    QStringView WidthSample;
    // The format's name a text column shows.
    QString TBook::*Name = nullptr;
};

namespace ColumnTable {

using enum TColumnShown;
using enum TColumnSource;
using K = TColumnKind;
using O = TColumnOrder;

constexpr TColumnDescription NameColumn(TCompareColumn column, QStringView title, QStringView sample,
                                        QString TBook::*name)
{
    return {column, title, false, K::Text, Always, Names, O::Text, {}, sample, name};
}

constexpr TColumnDescription TitledByService(TColumnDescription description)
{
    description.TitledByService = true;
    return description;
}

constexpr TColumnDescription AmountColumn(TCompareColumn column, QStringView title, TColumnShown shown,
                                          TColumnSource source, TColumnOrder order, QStringView toolTip,
                                          QStringView sample)
{
    return {column, title, false, K::Amount, shown, source, order, toolTip, sample, nullptr};
}

// Every column, in the order the table shows them.
constexpr std::array<TColumnDescription, ColumnCount> Make()
{
    std::array<TColumnDescription, ColumnCount> descriptions = {
        TColumnDescription{ServiceColumn, u"Service", false, K::Text, WithServices, Names, O::Text,
                           u"The service whose catalogue holds the format, priced under its terms",
                           u"Vopra (catalogue.ini)"},
        TColumnDescription{
            IndexColumn, u"Index", false, K::Index, Always, Names, O::Catalogue, {}, u"0000000"},
        NameColumn(QualityColumn, u"Quality", u"Standard", &TBook::Quality),
        NameColumn(StyleColumn, u"Style", u"Coil-Bound", &TBook::Style),
        NameColumn(ColorColumn, u"Color", u"Black & White", &TBook::Color),
        NameColumn(PaperColorColumn, u"Paper Color", u"Cream", &TBook::PaperColor),
        NameColumn(PaperWeightColumn, u"Paper Weight", u"80#", &TBook::PaperWeight),
        NameColumn(PaperSizeColumn, u"Paper Size", u"5.5 x 8.5", &TBook::PaperSize),
        AmountColumn(BaseColumn, u"Base Price", Always, Own, O::Rising,
                     u"The print cost at the current page count", u"-$0000.00"),
        AmountColumn(DistColumn, u"Distribution Fees", Always, Own, O::Same, {}, u"-$0000.00"),
        AmountColumn(TaxColumn, u"Sales Tax", WithTax, Own, O::Same,
                     u"The sales tax included in the Book Price", u"$000.00"),
        TitledByService(AmountColumn(VopraColumn, u"Share", Always, Own, O::Falling, {}, u"-$0000.00")),
        AmountColumn(YouColumn, u"Your Make", Always, Own, O::Falling, {}, u"-$0000.00"),
        AmountColumn(BreakEvenColumn, u"Break-even Price", Always, Own, O::Rising,
                     u"The lowest price at which you lose nothing on a copy", u"$00000.00"),
        AmountColumn(TargetColumn, u"Price for Target", Always, Own, O::Rising,
                     u"The lowest price at which Your Make is at least the target", u"$00000.00"),
        TColumnDescription{
            CopiesColumn, u"Copies to Recover", false, K::Count, Always, Own, O::RisingUnlessNoCosts,
            u"The fewest copies whose Your Make, as shown, adds up to the Costs to Recover", u"0000000"},
        AmountColumn(OtherYouColumn, u"Other Your Make", WithOther, Other, O::Falling,
                     u"Your Make under the other catalogue", u"-$0000.00"),
        AmountColumn(OtherBreakEvenColumn, u"Other Break-even Price", WithOther, Other, O::Rising,
                     u"The break-even price under the other catalogue", u"$00000.00"),
        AmountColumn(ChangeColumn, u"Change in Your Make", WithOther, Both, O::Change,
                     u"Other Your Make less Your Make, each as shown", u"-$0000.00"),
    };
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

} // namespace ColumnTable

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
