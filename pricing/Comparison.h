#pragma once
// Every format of a catalogue side by side at one page count, sale price and target: the rows
// of the Compare Formats table, their texts and the values behind them, and their orders.
//
//   entries   one per format whose section the catalogue holds, in catalogue order, and one
//             entry standing for every format without a section (they all have no name and
//             zero prices, so one entry shows them all, however large BookCount is); while
//             another catalogue is compared, one more for each of its formats that matches none
//   rows      an entry's amounts from one split, as texts exactly as the main window shows
//             them and as the doubles behind them; the copies that recover the costs; under
//             the other catalogue, Your Make, the break-even price and the change in Your Make.
//             Computed when first asked for and kept until the inputs change, so a refresh
//             costs what is shown, not the catalogue size
//   orders    by the value behind a column, ties in catalogue order; by an amount, the rows of
//             formats whose own page range does not hold the page count after the others, as
//             the rows of a catalogue that does not print it go after the rest of several

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vopra {

struct TExactTerms;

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

// Columns from Base Price on hold a computed value.
inline constexpr int ComputedCount = ColumnCount - BaseColumn;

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

// Every column, in the order the table shows them.
const std::array<TColumnDescription, ColumnCount>& ColumnDescriptions();
// The column's description; the Index column's for a column out of range.
const TColumnDescription& ColumnDescription(int column);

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

// The title of a column, as the table's header and the CSV file show it; the service's share is
// titled by the service's name ("Vopra Share").
QString ColumnTitle(int column, const TTerms& terms = TTerms());

// The title of the service's share while the formats of several catalogues are shown.
inline constexpr QStringView ServicesShareTitle = u"Service Share";

// The columns shown, in their order: Service first while several catalogues are shown, the
// format's names and amounts, Sales Tax after the Distribution Fees with a tax, and the three
// of the other catalogue while one is compared.
std::vector<int> ShownColumns(bool tax, bool other, bool services = false);

struct TCompareInputs {
    qint32 PageCount = 100;
    double Price = 0.0;
    double Target = 0.0;
    double Costs = 0.0;
    TPriceEnding Ending = TPriceEnding::AnyCent;
};

// The price ending as the Compare window offers it: "any cent", ".99", ".49 and .99".
QString PriceEndingText(TPriceEnding ending);
// The same as an export writes it, which a spreadsheet cannot take for a number: "any cent",
// "ending in .99", "ending in .49 and .99".
QString PriceEndingInWords(TPriceEnding ending);

// The inputs an export says it was made at, after each row's cells: their titles, and their texts
// with `decimal` as the decimal separator. The page count; the Book Price as the whole cents it
// shows ("5.99"); the target and the costs as the shortest decimals that read back to them
// ("0.1"); the price ending in words.
inline constexpr std::array<QStringView, 5> InputTitles = {u"Page Count", u"Book Price", u"Target",
                                                           u"Costs to Recover", u"Price Ending"};
std::array<QString, 5> InputTexts(const TCompareInputs& inputs, QChar decimal = u'.');

// One entry's computed cells, by column from Base Price: the print cost, the distribution fees,
// the service's share, "Your Make" (one split), the break-even price, the price for the target,
// the copies to recover the costs, the three amounts under the other catalogue and the sales
// tax. Each side is priced under its own catalogue's terms, each format by its charges at the
// page count.
struct TCompareRow {
    QString Error;      // the message of a split that failed; then there are no amounts of its own
    QString OtherError; // the same for the match in the other catalogue
    std::array<QString, ComputedCount> Texts;
    std::array<double, ComputedCount> Values{};
    std::array<bool, ComputedCount> Valid{}; // false where a cell has no value
};

// The cells of `book` (none for nullptr) under `terms` and of its match `other` in another
// catalogue under `otherTerms`.
TCompareRow CompareRow(const TCompareInputs& inputs, const TBook* book, const TTerms& terms,
                       const TBook* other, const TTerms& otherTerms,
                       const TFormatSettings& settings = FormatSettings);

class TComparison {
public:
    // Keeps a reference to `catalogue`, priced under its channel `channel`: Rebuild after
    // replacing it.
    explicit TComparison(const TCatalogue& catalogue, int channel = 0);

    // Takes the catalogue's sections and count again; every row and order is made anew.
    void Rebuild();
    // Compares with `other` (kept by reference) under its channel `otherChannel`, or with none for
    // nullptr; then Rebuilds.
    void SetOther(const TCatalogue* other, int otherChannel = 0);
    bool HasOther() const { return other_ != nullptr; }
    // The terms each side is priced under: its channel's.
    const TTerms& Terms() const { return ChannelTerms(catalogue_, channel_); }
    const TTerms& OtherTerms() const
    {
        return other_ != nullptr ? ChannelTerms(*other_, otherChannel_) : Terms();
    }

    int EntryCount() const { return entries_; }
    bool IsMissing(int entry) const { return missing_ && entry == held_; }
    // An entry for a format of the other catalogue that matches none of this one.
    bool IsOtherOnly(int entry) const { return entry >= held_ + (missing_ ? 1 : 0) && entry < entries_; }
    // Whether the entry has a match in the other catalogue.
    bool HasMatch(int entry) const { return OtherBook(entry) != nullptr; }
    // How many formats the missing entry stands for.
    qint32 MissingCount() const { return shown_ - held_; }
    // The format an entry stands for: its index, or for the missing entry the first format
    // without a section; -1 for an entry only in the other catalogue.
    qint32 FormatOf(int entry) const;
    // The format of the other catalogue an entry is matched with, -1 for none.
    qint32 OtherFormatOf(int entry) const;
    // The entry that shows `format`, or -1 for a format the catalogue cannot show.
    int EntryOf(qint32 format) const;
    // The format's prices; the default format for an entry only in the other catalogue.
    const TBook& BookOf(int entry) const;
    // Its match in the other catalogue, or nullptr.
    const TBook* OtherBook(int entry) const;
    // The page counts the entry's format prints (PageRangeOf; the catalogue's for an entry only
    // in the other catalogue), and whether they hold the page count of the inputs.
    TPageRange PageRange(int entry) const;
    bool PrintsPageCount(int entry) const { return PageRange(entry).Holds(inputs_.PageCount); }
    // Whether a format has a page range of its own, so that some entries may print the page count
    // and others not.
    bool HasOwnPageRanges() const { return ownRanges_; }
    // The text of a column that is not computed: the index, or one of the format's names; the
    // missing entry reads "N formats without a section" under Quality and nothing elsewhere.
    QString Text(int entry, int column) const;
    // The format's index and names, as a plot legend shows them.
    QString Name(int entry) const;

    // Returns whether they differ from the inputs before; the rows are made again then.
    bool SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings = FormatSettings);
    // Whether the inputs are the ones the rows are made at, to the bit.
    bool SameInputs(const TCompareInputs& inputs, const TFormatSettings& settings = FormatSettings) const;
    const TCompareInputs& Inputs() const { return inputs_; }
    const TCompareRow& Row(int entry) const;
    // The value behind a cell of an amount of the split alone (Base Price, Distribution Fees, the
    // service's share, Your Make, Sales Tax), as Row(entry) holds it, without the price searches
    // that working out a whole row makes; none where the row has none. For any other column, the
    // row's own.
    std::optional<double> Value(int entry, int column) const;
    // The exact amounts behind the entry's cells, by column from Base Price as in TCompareRow, in
    // decimal with a full stop (DecimalText): the split's amounts as an author works them out
    // (ExactSplit.h) at the whole cents the sale price shows, a price searched for and the change
    // in Your Make as their whole cents ("8.72"); empty where a cell has no amount and in the
    // columns that are no amounts. Worked out when asked for and not kept, as only an export
    // asks, one split for each side of the row.
    std::array<QString, ComputedCount> ExactValueTexts(int entry) const;

    // The entries ordered by `column`, ties in catalogue order, into `order`; left empty for
    // catalogue order. Rows without the amount ("never", "none up to ...", a split that fails, a
    // format not in the other catalogue) come last in both directions, and before them the rows
    // of formats that do not print the page count (PrintsPageCount). An order by an amount or
    // the copies comes from the print costs and a few rows' amounts (OrderChanged says when it
    // changes); an order by the change in Your Make computes every entry's row.
    void Order(int column, bool descending, std::vector<int>& order) const;
    // Whether the order by `column` made at the inputs `sorted` may differ at the inputs now. An
    // order by an amount changes with the page count, and the rows without the amount, which go
    // last either way, with what decides them: the price ending for a price searched for, the
    // target too for the price for the target, the costs and the sale price for the copies (the
    // costs in either direction: without costs every row is equal).
    bool OrderChanged(int column, bool descending, const TCompareInputs& sorted) const;
    // Whether an order by `column` depends on every input, which the order by the change does: it
    // computes every row.
    static bool OrderFollowsEveryInput(int column)
    {
        return column >= 0 && column < ColumnCount && ColumnDescription(column).Order == TColumnOrder::Change;
    }

private:
    // Exact print costs in units of the last place of a catalogue's prices.
    __extension__ typedef __int128 TWide;
    struct TKeyed {
        quint64 key;
        int entry;
    };
    const TBook* CurrentBook(int entry) const;
    const TBook& TextBook(int entry) const;
    const QString& NameText(int entry, int column) const;
    void SortKeyed() const;
    // The keys of an order by an amount, ascending or `turned` round.
    void AmountKeys(int column, bool turned) const;
    // Whether the split of every entry with a print cost holds, from those with the lowest and
    // the highest, as the last AmountKeys found them.
    bool SplitsHold() const;
    // After an ascending order by the print cost, for a price searched for: where the print
    // costs in doubles might not order as the exact ones the searches work from (catalogue prices
    // of more digits than a double tells apart), orders by the exact print costs instead and
    // keys each distinct one by its rank, so that the searched prices never fall along the order.
    void ExactCostOrder(int column) const;
    // Each entry's prices (from prices_[entry][first] on) in units of 10^-places, as in
    // TDecimalReach; empty where one does not fit.
    std::vector<std::array<TWide, 2>> DecimalUnits(std::size_t first, int places) const;
    // Moves the entries whose split fails after the others, each part in the order it has.
    void FailedSplitsLast() const;
    // Of the entries with the amount, which come first, moves those whose format does not print
    // the page count after the others, each part in the order it has.
    void OutOfRangeAfter(int column) const;
    // The charges in force at the page count of an entry's format (side 0) or its match (1), as
    // gathered for sorting; the entry has one.
    TPrintCharges GatheredCharges(std::size_t side, int entry) const;
    void DescendWithoutAmountsLast(int column) const;
    void ChangeKeys(bool descending) const;
    void TextKeys(int column, bool descending) const;
    const std::vector<quint32>& TextRanks(int column) const;

    const TCatalogue& catalogue_;
    int channel_ = 0;
    const TCatalogue* other_ = nullptr;
    int otherChannel_ = 0;
    // Each side's terms as the exact split takes them, made once per catalogue.
    std::shared_ptr<const TExactTerms> exactTerms_;
    std::shared_ptr<const TExactTerms> exactOtherTerms_;
    int held_ = 0; // entries 0..held_-1 are the formats with a section, then the missing entry
    bool missing_ = false;
    qint32 shown_ = 0;
    qint32 firstMissing_ = -1;
    int entries_ = 0;
    // The other catalogue: each section's match (into other_->Books, or -1), the formats only
    // there, and whether it has formats without a section, which match the missing entry.
    std::vector<int> otherOf_;
    std::vector<int> otherOnly_;
    bool otherMissing_ = false;
    // Whether a format held states a page range of its own.
    bool ownRanges_ = false;

    TCompareInputs inputs_;
    TFormatSettings settings_;
    mutable std::unordered_map<int, TCompareRow> rows_;
    // Each entry's base price and price per page, here and in the other catalogue, gathered
    // for sorting; NaN where there is no format.
    mutable std::vector<std::array<double, 4>> prices_;
    // For a side (here, then the other) where a format has bands or pages of its own in the base
    // price: every entry's charges, entry by entry, its own first (from the lowest page count on),
    // then its bands', and where each entry's begin (one more for the end). Empty for a side whose
    // formats all print at their two prices and the terms' pages, which prices_ alone prices.
    struct TGatheredCharge {
        qint32 from;
        qint32 pagesInBasePrice;
        double base;
        double perPage;
    };
    mutable std::array<std::vector<TGatheredCharge>, 2> charges_;
    // Each entry's page range, gathered for sorting where a format has one of its own.
    mutable std::vector<TPageRange> ranges_;
    mutable std::array<std::vector<std::size_t>, 2> chargesBegin_;
    // Over each side's prices, what bounds their decimals: the most places a price writes, the
    // largest base price and price per page, and the fewest and most pages a base price covers;
    // found once.
    struct TDecimalReach {
        // Not an aggregate with default member initialisers: std::optional of a nested class
        // needs it constructible before the enclosing class is complete.
        TDecimalReach() : places(0), base(0.0), perPage(0.0), fewestCovered(0), mostCovered(0) {}
        int places;
        double base;
        double perPage;
        qint32 fewestCovered;
        qint32 mostCovered;
        // Each entry's base price and price per page as whole units of the last place, where
        // every one fits in 125 bits and the side has no charges of its own; empty otherwise.
        // Made when first needed.
        std::vector<std::array<TWide, 2>> units;
        bool unitsMade = false;
    };
    mutable std::array<std::optional<TDecimalReach>, 2> reach_;
    // The entries of the lowest and the highest print cost the last keys were made at; -1 for none.
    mutable int lowestCost_ = -1;
    mutable int highestCost_ = -1;

    // Each text column's ranks, by entry, made once per catalogue when first sorted by it;
    // texts equal with case aside share a rank.
    mutable std::array<std::vector<quint32>, ColumnCount> textRanks_;
    // A sort's buffers, kept for the next one: fresh ones would cost more in page faults than
    // the sort itself.
    mutable std::vector<TKeyed> keyed_;
    mutable std::vector<TKeyed> spare_;
    // The last ascending order by an amount, and what it was made for.
    mutable std::vector<TKeyed> ascending_;
    mutable int ascendingColumn_ = -1;
    mutable qint32 ascendingPageCount_ = 0;
    mutable double ascendingCosts_ = 0.0;
};

} // namespace vopra
