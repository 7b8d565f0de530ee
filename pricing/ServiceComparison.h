#pragma once
// The formats of several services side by side, each priced under its own terms: one
// TComparison per service of the sources (a catalogue's channel, TCompareSources), and their
// entries ranked together. The channels of one catalogue share its formats.
//
//   entries   the first service's, then the next one's, and so on, each numbered as its own
//             comparison numbers them
//   range     a service whose page range does not hold the page count prices its formats all
//             the same, and so does a service for a format whose own range does not; their
//             rows say so
//   orders    each service's comparison orders its own entries, by keys right within one
//             service, which change with the page count and little else; the services' orders
//             are then merged by the rows' values themselves, so only the rows a table shows
//             are worked out. By an amount, rows whose formats print the page count come
//             first, then those of formats that do not, each group by value, and rows without
//             the amount last of all, in either direction; ties go by service, then by each
//             one's order

#include "catalogue/CompareSources.h"
#include "platform/Progress.h"
#include "pricing/Comparison.h"
#include "pricing/MergedOrder.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vopra {

class TServiceComparison {
public:
    // Keeps a reference to `sources`: Rebuild after they change. The services are those of the
    // sources, each compared with the other catalogue while there is one.
    explicit TServiceComparison(const TCompareSources& sources);

    void Rebuild();

    // The parts, one per service of the sources, in their order.
    int Count() const { return static_cast<int>(parts_.size()); }
    const TComparison& Part(int service) const { return *parts_[static_cast<std::size_t>(service)]; }
    TComparison& Part(int service) { return *parts_[static_cast<std::size_t>(service)]; }
    // The service of a part's rows, as the Service column shows it.
    QString ServiceName(int service) const { return names_[static_cast<std::size_t>(service)]; }
    QString ServiceNameBeside(int service) const { return besideNames_[static_cast<std::size_t>(service)]; }
    int EntryCount() const { return offsets_.back(); }
    // The service an entry belongs to, and the entry within that service's comparison.
    std::pair<int, int> Locate(int entry) const;
    int EntryOf(int service, int partEntry) const
    {
        return offsets_[static_cast<std::size_t>(service)] + partEntry;
    }

    bool SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings);
    const TCompareRow& Row(int entry) const;
    // Works out every entry's row now, as Row would when asked, the services' rows on threads
    // beside this one, each step reported to `progress`; stopped (EAbort), the rows made so far
    // are kept. A walk through every row (the CSV export) then finds them made.
    void MakeRows(const TProgress& progress = {}) const;
    // Whether the catalogue's page range holds the page count.
    bool PrintsPageCount(int catalogue) const;
    // "Acme does not print 900 pages: its books have 24 to 800." for a catalogue whose page range
    // does not hold the page count; empty otherwise.
    QString OutOfRangeText(int catalogue) const;
    // The same for one row: whether its format prints the page count, and where it does not
    // what the row says, the catalogue's text, or where only the format's own range does not
    // hold it, "Acme does not print 600 pages in this format: its books have 75 to 550."
    bool PrintsPageCount(int catalogue, int partEntry) const;
    QString OutOfRangeText(int catalogue, int partEntry) const;

    // Orders the entries by `column` (-1 for the services' own order); then EntryAt gives the
    // entry at each row, and RankOf the row of each entry. Called again after the inputs change:
    // each service's own order is made again only where it changed (TComparison::OrderChanged).
    // By the service, each service's rows stay together, in their own order.
    void Order(int column, bool descending);
    int EntryAt(int rank) const;
    int RankOf(int entry) const;

private:
    // By an amount: the group (0 in range, 1 out of range, 2 no amount), then the value, negated
    // descending.
    using TAmountKey = std::pair<int, double>;
    // By a text, as QString::compare sees it with case aside, reversed descending.
    struct TTextKey {
        QString text;
        bool descending = false;
        bool operator<(const TTextKey& other) const;
    };

    TAmountKey AmountKey(int catalogue, int partEntry) const;
    // The entry of a service at a place in that service's order.
    int PartEntryAt(int service, qint64 place) const;

    // Whether the order is the services' own: by no column, or by one in catalogue order, turned
    // round or not.
    bool InOwnOrder() const
    {
        return column_ < 0 || column_ >= ColumnCount
               || ColumnDescription(column_).Order == TColumnOrder::Catalogue;
    }
    bool Turned() const { return descending_ && column_ >= 0 && column_ < ColumnCount; }
    bool ByText() const { return ColumnDescription(column_).Order == TColumnOrder::Text; }

    const TCompareSources& sources_;
    std::vector<std::unique_ptr<TComparison>> parts_;
    std::vector<int> offsets_{0};
    // Each service's ServiceName and ServiceNameBeside, asked for by every row of the Service
    // column as it is painted.
    std::vector<QString> names_;
    std::vector<QString> besideNames_;
    TCompareInputs inputs_;
    TFormatSettings settings_;

    int column_ = -1;
    bool descending_ = false;
    // Each service's order of its entries (empty for its own order), made at orderedInputs_.
    std::vector<std::vector<int>> orders_;
    bool ordered_ = false;
    TCompareInputs orderedInputs_;
    // Each entry's place in its service's order, made once more than LookedForPlaces have been
    // asked for since the last Order, and how many have.
    static constexpr int LookedForPlaces = 4;
    mutable std::vector<std::vector<int>> places_;
    mutable std::vector<int> placesAsked_;
    // The entries at the ranks asked for since the last Order: a table asks for the same rows
    // again and again, for each cell and each of its roles, not always in turn.
    mutable std::unordered_map<int, int> entryAt_;
    // The last of them, which a table asks for once per cell and role.
    mutable int lastRank_ = -1;
    mutable int lastEntry_ = -1;
    mutable TMergedOrder<TAmountKey> amounts_;
    mutable TMergedOrder<TTextKey> texts_;
};

} // namespace vopra
