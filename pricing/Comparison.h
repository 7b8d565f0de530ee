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
//
// The columns are described in CompareColumns.h, a row made in CompareRow.h and the orders in
// ComparisonOrder.h; this header gives all three.

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"
#include "pricing/CompareColumns.h"
#include "pricing/CompareRow.h"
#include "pricing/ComparisonOrder.h"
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
    // The same, but nullptr for an entry only in the other catalogue.
    const TBook* CurrentBook(int entry) const;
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
    // The format's name a text column shows, as its order sees it: none for the missing entry.
    const QString& NameText(int entry, int column) const;

    // Returns whether they differ from the inputs before; the rows are made again then.
    bool SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings);
    // Whether the inputs are the ones the rows are made at, to the bit.
    bool SameInputs(const TCompareInputs& inputs, const TFormatSettings& settings) const;
    const TCompareInputs& Inputs() const { return inputs_; }
    const TFormatSettings& Settings() const { return settings_; }
    const TCompareRow& Row(int entry) const;
    // The value behind a cell of an amount of the split alone (Base Price, Distribution Fees, the
    // service's share, Your Make, Sales Tax), as Row(entry) holds it, without the price searches
    // that working out a whole row makes; none where the row has none. For any other column, the
    // row's own.
    std::optional<double> Value(int entry, int column) const;
    // The exact amounts behind the entry's cells (ExactRowTexts). Worked out when asked for and not
    // kept, as only an export asks.
    std::array<QString, ComputedCount> ExactValueTexts(int entry) const;

    // The entries ordered by `column`, ties in catalogue order, into `order`; left empty for
    // catalogue order. Rows without the amount ("never", "none up to ...", a split that fails, a
    // format not in the other catalogue) come last in both directions, and before them the rows
    // of formats that do not print the page count (PrintsPageCount). An order by an amount or
    // the copies comes from the print costs and a few rows' amounts (OrderChanged says when it
    // changes); an order by the change in Your Make computes every entry's row.
    void Order(int column, bool descending, std::vector<int>& order) const;
    // Whether the order by `column` made at the inputs `sorted` may differ at the inputs now: where
    // an input its description says it follows differs. An order by an amount changes with the
    // page count, and the rows without the amount, which go last either way, with what decides
    // them: the price ending for a price searched for, the target too for the price for the
    // target, the costs and the sale price for the copies (the costs in either direction: without
    // costs every row is equal). The terms change only as the comparison is rebuilt, which makes
    // every order anew.
    bool OrderChanged(int column, bool descending, const TCompareInputs& sorted) const;
    // Whether an order by `column` depends on every input, which the order by the change does: it
    // computes every row.
    static bool OrderFollowsEveryInput(int column)
    {
        return column >= 0 && column < ColumnCount
               && ColumnDescription(column).AscendingFollows == EveryCompareInput
               && ColumnDescription(column).DescendingFollows == EveryCompareInput;
    }

private:
    const TBook& TextBook(int entry) const;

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
    // The orders' keys and what they are made from, kept for the next order.
    mutable TComparisonOrder order_{*this};
};

} // namespace vopra
