#pragma once
// Every format of a catalogue side by side at one page count, sale price and target: the rows
// of the Compare Formats table, their texts and the values behind them, and their orders.
//
//   entries   one per format whose section the catalogue holds, in catalogue order, and one
//             last entry standing for every format without a section (they all have no name
//             and zero prices, so one entry shows them all, however large BookCount is)
//   rows      an entry's amounts from one split, as texts exactly as the main window shows
//             them and as the doubles behind them; computed when first asked for and kept
//             until the inputs change, so a refresh costs what is shown, not the catalogue size
//   orders    by the value behind a column, ties in catalogue order

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"

#include <QString>

#include <array>
#include <unordered_map>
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
    ColumnCount
};

inline constexpr int AmountCount = ColumnCount - BaseColumn;

constexpr bool IsAmountColumn(int column)
{
    return column >= BaseColumn && column < ColumnCount;
}

// The title of a column, as the table's header and the CSV file show it.
QString ColumnTitle(int column);

// One entry's amounts, in column order from Base Price: the print cost, the distribution fees,
// the service's share, "Your Make" (one split), the break-even price and the price for the
// target.
struct TCompareRow {
    QString Error; // the message of a split that failed; then there are no amounts
    std::array<QString, AmountCount> Texts;
    std::array<double, AmountCount> Values{};
    std::array<bool, AmountCount> Valid{}; // false where a price search found no price
};

TCompareRow CompareRow(qint32 pageCount, const TBook& book, double price, double target,
                       const TFormatSettings& settings = FormatSettings);

class TComparison {
public:
    // Keeps a reference to `catalogue`: Rebuild after replacing it.
    explicit TComparison(const TCatalogue& catalogue);

    // Takes the catalogue's sections and count again; every row and order is made anew.
    void Rebuild();

    int EntryCount() const { return entries_; }
    bool IsMissing(int entry) const { return entry == held_; }
    // How many formats the last entry stands for.
    qint32 MissingCount() const { return shown_ - held_; }
    // The format an entry stands for: its index, or for the last entry the first format without
    // a section.
    qint32 FormatOf(int entry) const;
    // The entry that shows `format`, or -1 for a format the catalogue cannot show.
    int EntryOf(qint32 format) const;
    const TBook& BookOf(int entry) const;
    // The text of a column that is not an amount: the index, or one of the format's names; the
    // last entry reads "N formats without a section" under Quality and nothing elsewhere.
    QString Text(int entry, int column) const;
    // The format's index and names, as a plot legend shows them.
    QString Name(int entry) const;

    // Returns whether they differ from the inputs before; the rows are made again then.
    bool SetInputs(qint32 pageCount, double price, double target,
                   const TFormatSettings& settings = FormatSettings);
    qint32 PageCount() const { return pageCount_; }
    double Price() const { return price_; }
    double Target() const { return target_; }
    const TCompareRow& Row(int entry) const;

    // The entries ordered by `column` at the present page count, ties in catalogue order, into
    // `order`; left empty for catalogue order. An order by an amount changes with the page
    // count only: a price or a target never reorders the rows.
    void Order(int column, bool descending, std::vector<int>& order) const;

private:
    struct TKeyed {
        quint64 key;
        int entry;
    };
    const QString& NameText(int entry, int column) const;
    void SortKeyed() const;
    void AmountKeys(int column, bool descending) const;
    void TextKeys(int column, bool descending) const;
    const std::vector<quint32>& TextRanks(int column) const;

    const TCatalogue& catalogue_;
    int held_ = 0; // entries 0..held_-1 are the formats with a section; entry held_ the rest
    qint32 shown_ = 0;
    qint32 firstMissing_ = -1;
    int entries_ = 0;

    qint32 pageCount_ = 100;
    double price_ = 0.0;
    double target_ = 0.0;
    TFormatSettings settings_;
    mutable std::unordered_map<int, TCompareRow> rows_;
    // Each entry's base price and price per page, gathered for sorting.
    mutable std::vector<std::array<double, 2>> prices_;

    // Each text column's ranks, by entry, made once per catalogue when first sorted by it;
    // texts equal with case aside share a rank.
    mutable std::array<std::vector<quint32>, ColumnCount> textRanks_;
    // A sort's buffers, kept for the next one: fresh ones would cost more in page faults than
    // the sort itself.
    mutable std::vector<TKeyed> keyed_;
    mutable std::vector<TKeyed> spare_;
};

} // namespace vopra
