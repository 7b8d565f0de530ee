#pragma once
// The orders of a comparison's entries, as TComparison::Order makes them: each entry keyed by its
// print cost, by its text's rank or by its change in Your Make, and the keys sorted; what the keys
// are made from gathered once per catalogue, and the last ascending order and the sort's buffers
// kept for the next order.

#include "pricing/CompareColumns.h"
#include "pricing/PriceSplit.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace vopra {

class TComparison;

class TComparisonOrder {
public:
    // Orders the entries of `comparison`, kept by reference.
    explicit TComparisonOrder(const TComparison& comparison) : comparison_(comparison) {}
    TComparisonOrder(const TComparisonOrder&) = delete;
    TComparisonOrder& operator=(const TComparisonOrder&) = delete;

    // The entries ordered by `column` into `order`, as TComparison::Order says.
    void Order(int column, bool descending, std::vector<int>& order);
    // Forgets what was gathered from the comparison's entries, which it has made anew.
    void Clear();

private:
    // Exact print costs in units of the last place of a catalogue's prices.
    __extension__ typedef __int128 TWide;
    struct TKeyed {
        quint64 key;
        int entry;
    };
    // Sorts keyed_ by key, ties in the order they have (RadixSort).
    void SortKeyed();
    // The keys of an order by an amount, ascending or `turned` round.
    void AmountKeys(int column, bool turned);
    // Whether the split of every entry with a print cost holds, from those with the lowest and
    // the highest, as the last AmountKeys found them.
    bool SplitsHold() const;
    // After an ascending order by the print cost, for a price searched for: where the print
    // costs in doubles might not order as the exact ones the searches work from (catalogue prices
    // of more digits than a double tells apart), orders by the exact print costs instead and
    // keys each distinct one by its rank, so that the searched prices never fall along the order.
    void ExactCostOrder(int column);
    // Each entry's prices (from prices_[entry][first] on) in units of 10^-places, as in
    // TDecimalReach; empty where one does not fit.
    std::vector<std::array<TWide, 2>> DecimalUnits(std::size_t first, int places) const;
    // Moves the entries whose split fails after the others, each part in the order it has.
    void FailedSplitsLast();
    // Of the entries with the amount, which come first, moves those whose format does not print
    // the page count after the others, each part in the order it has.
    void OutOfRangeAfter(int column);
    // The charges in force at the page count of an entry's format (side 0) or its match (1), as
    // gathered for sorting; the entry has one.
    TPrintCharges GatheredCharges(std::size_t side, int entry) const;
    void DescendWithoutAmountsLast(int column);
    void ChangeKeys(bool descending);
    void TextKeys(int column, bool descending);
    const std::vector<quint32>& TextRanks(int column);

    const TComparison& comparison_;
    // Each entry's base price and price per page, here and in the other catalogue, gathered
    // for sorting; NaN where there is no format.
    std::vector<std::array<double, 4>> prices_;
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
    std::array<std::vector<TGatheredCharge>, 2> charges_;
    // Each entry's page range, gathered for sorting where a format has one of its own.
    std::vector<TPageRange> ranges_;
    std::array<std::vector<std::size_t>, 2> chargesBegin_;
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
    std::array<std::optional<TDecimalReach>, 2> reach_;
    // The entries of the lowest and the highest print cost the last keys were made at; -1 for none.
    int lowestCost_ = -1;
    int highestCost_ = -1;

    // Each text column's ranks, by entry, made once per catalogue when first sorted by it;
    // texts equal with case aside share a rank.
    std::array<std::vector<quint32>, ColumnCount> textRanks_;
    // A sort's buffers, kept for the next one: fresh ones would cost more in page faults than
    // the sort itself.
    std::vector<TKeyed> keyed_;
    std::vector<TKeyed> spare_;
    // The last ascending order by an amount, and what it was made for.
    std::vector<TKeyed> ascending_;
    int ascendingColumn_ = -1;
    qint32 ascendingPageCount_ = 0;
    double ascendingCosts_ = 0.0;
};

} // namespace vopra
