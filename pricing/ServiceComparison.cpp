#include "pricing/ServiceComparison.h"

#include <algorithm>
#include <future>

namespace vopra {

namespace {

// An order by no column, or by a column in catalogue order (the index, the format in words).
bool InCatalogueOrder(int column)
{
    return column < 0 || column >= ColumnCount || ColumnDescription(column).Order == TColumnOrder::Catalogue;
}

} // namespace

TServiceComparison::TServiceComparison(const TCompareSources& sources) : sources_(sources)
{
    Rebuild();
}

void TServiceComparison::Rebuild()
{
    parts_.clear();
    offsets_.assign(1, 0);
    names_.clear();
    besideNames_.clear();
    for (int service = 0; service < sources_.ServiceCount(); ++service) {
        names_.push_back(sources_.ServiceName(service));
        besideNames_.push_back(sources_.ServiceNameBeside(service));
        const TSource source = sources_.ServiceAt(service);
        auto part = std::make_unique<TComparison>(sources_.At(source.Catalogue), source.Channel);
        if (sources_.HasOther())
            part->SetOther(sources_.Other(), sources_.OtherChannel());
        part->SetInputs(inputs_, settings_);
        offsets_.push_back(offsets_.back() + part->EntryCount());
        parts_.push_back(std::move(part));
    }
    column_ = -1;
    orders_.clear();
    places_.clear();
    entryAt_.clear();
    lastRank_ = -1;
    ordered_ = false;
}

std::pair<int, int> TServiceComparison::Locate(int entry) const
{
    const auto after = std::upper_bound(offsets_.cbegin(), offsets_.cend(), entry);
    const int service = static_cast<int>(after - offsets_.cbegin()) - 1;
    return {service, entry - offsets_[static_cast<std::size_t>(service)]};
}

bool TServiceComparison::SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings)
{
    bool changed = false;
    // The call stands left of the ||, so that every part gets the inputs even after one has
    // reported a change.
    for (const auto& part : parts_)
        changed = part->SetInputs(inputs, settings) || changed;
    inputs_ = inputs;
    settings_ = settings;
    return changed;
}

const TCompareRow& TServiceComparison::Row(int entry) const
{
    const auto [service, partEntry] = Locate(entry);
    return Part(service).Row(partEntry);
}

void TServiceComparison::MakeRows(const TProgress& progress) const
{
    // In steps of a few thousand rows each, between which the progress is reported on this
    // thread. The first export of eight catalogues of 200,000 formats takes 6 s so, and 10.3 s
    // with each row made in this thread as the export asks for it (bench_catalogues).
    constexpr int Step = 8192;
    int longest = 0;
    for (const auto& part : parts_)
        longest = std::max(longest, part->EntryCount());
    const auto make = [this](std::size_t service, int first) {
        const TComparison& part = *parts_[service];
        for (int entry = first; entry < std::min(first + Step, part.EntryCount()); ++entry)
            part.Row(entry);
    };
    for (int first = 0; first < longest; first += Step) {
        std::vector<std::future<void>> beside;
        for (std::size_t service = 1; service < parts_.size(); ++service)
            beside.push_back(std::async(std::launch::async, make, service, first));
        make(0, first);
        for (std::future<void>& rows : beside)
            rows.get();
        ReportProgress(progress, std::min(first + Step, longest), longest);
    }
}

bool TServiceComparison::PrintsPageCount(int catalogue) const
{
    const TTerms& terms = Part(catalogue).Terms();
    return inputs_.PageCount >= terms.MinPages() && inputs_.PageCount <= terms.MaxPages();
}

QString TServiceComparison::OutOfRangeText(int catalogue) const
{
    if (PrintsPageCount(catalogue))
        return {};
    const TTerms& terms = Part(catalogue).Terms();
    return QStringLiteral("%1 does not print %2 pages: its books have %3 to %4.")
        .arg(ServiceNameBeside(catalogue), QString::number(inputs_.PageCount),
             QString::number(terms.MinPages()), QString::number(terms.MaxPages()));
}

bool TServiceComparison::PrintsPageCount(int catalogue, int partEntry) const
{
    return PrintsPageCount(catalogue) && Part(catalogue).PrintsPageCount(partEntry);
}

QString TServiceComparison::OutOfRangeText(int catalogue, int partEntry) const
{
    if (!PrintsPageCount(catalogue) || PrintsPageCount(catalogue, partEntry))
        return OutOfRangeText(catalogue);
    const TPageRange range = Part(catalogue).PageRange(partEntry);
    return QStringLiteral("%1 does not print %2 pages in this format: its books have %3 to %4.")
        .arg(ServiceNameBeside(catalogue), QString::number(inputs_.PageCount), QString::number(range.Min),
             QString::number(range.Max));
}

bool TServiceComparison::TTextKey::operator<(const TTextKey& other) const
{
    // Texts that differ only in case compare as equal in both directions, which leaves their order
    // to the merge's tie rule.
    const int order = QString::compare(text, other.text, Qt::CaseInsensitive);
    return descending ? order > 0 : order < 0;
}

TServiceComparison::TAmountKey TServiceComparison::AmountKey(int catalogue, int partEntry) const
{
    // An amount of the split alone without the row's searches: ordering a catalogue among others
    // works out the keys of a few thousand rows, and shows a few dozen.
    const std::optional<double> value = Part(catalogue).Value(partEntry, column_);
    if (!value)
        return {2, 0.0};
    return {PrintsPageCount(catalogue, partEntry) ? 0 : 1, descending_ ? -*value : *value};
}

int TServiceComparison::PartEntryAt(int service, qint64 place) const
{
    const std::vector<int>& order = orders_[static_cast<std::size_t>(service)];
    return order.empty() ? static_cast<int>(place) : order[static_cast<std::size_t>(place)];
}

void TServiceComparison::Order(int column, bool descending)
{
    bool same = column == column_ && descending == descending_ && ordered_ && orders_.size() == parts_.size();
    for (const auto& part : parts_)
        same = same && !part->OrderChanged(column, descending, orderedInputs_);
    column_ = column;
    descending_ = descending;
    places_.clear();
    entryAt_.clear();
    lastRank_ = -1;
    if (InCatalogueOrder(column)) {
        orders_.assign(parts_.size(), {});
        ordered_ = false;
        return;
    }
    if (column == ServiceColumn) {
        // Every row of a part names the same service: each part in its own order.
        orders_.assign(parts_.size(), {});
        ordered_ = false;
    } else if (!same) {
        // Each service orders its own entries with buffers of its own, so the others' orders
        // are made on threads beside this one: with three catalogues of 100,000 formats sorted by
        // Your Make a keystroke in the page count takes a median 2.8 ms on two processors, 4 ms
        // in this thread alone (bench_comparison).
        orders_.assign(parts_.size(), {});
        std::vector<std::future<void>> beside;
        for (std::size_t service = 1; service < parts_.size(); ++service)
            beside.push_back(std::async(std::launch::async, [this, service, column, descending] {
                parts_[service]->Order(column, descending, orders_[service]);
            }));
        parts_.front()->Order(column, descending, orders_.front());
        for (std::future<void>& order : beside)
            order.get();
        orderedInputs_ = inputs_;
        ordered_ = true;
    }
    std::vector<qint64> lengths;
    for (const auto& part : parts_)
        lengths.push_back(part->EntryCount());
    if (column == ServiceColumn) {
        texts_.Reset(lengths, [this](int service, qint64 /*place*/) {
            return TTextKey{ServiceName(service), descending_};
        });
    } else if (ByText()) {
        texts_.Reset(lengths, [this](int service, qint64 place) {
            return TTextKey{Part(service).Text(PartEntryAt(service, place), column_), descending_};
        });
    } else {
        amounts_.Reset(lengths, [this](int service, qint64 place) {
            return AmountKey(service, PartEntryAt(service, place));
        });
    }
}

int TServiceComparison::RankOf(int entry) const
{
    if (InCatalogueOrder(column_))
        return column_ >= 0 && column_ < ColumnCount && descending_ ? EntryCount() - 1 - entry : entry;
    const auto [service, partEntry] = Locate(entry);
    const std::size_t part = static_cast<std::size_t>(service);
    const std::vector<int>& order = orders_[part];
    int place = partEntry;
    if (!order.empty()) {
        if (places_.size() != orders_.size()) {
            places_.assign(orders_.size(), {});
            placesAsked_.assign(orders_.size(), 0);
        }
        std::vector<int>& places = places_[part];
        // A refresh asks for the current format's place and a few more: those are looked for
        // along the order, which costs less than the places of every entry.
        if (places.empty() && ++placesAsked_[part] <= LookedForPlaces) {
            const auto found = std::find(order.cbegin(), order.cend(), partEntry);
            place = static_cast<int>(found - order.cbegin());
        } else if (places.empty()) {
            places.resize(order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                places[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        }
        if (!places.empty())
            place = places[static_cast<std::size_t>(partEntry)];
    }
    return static_cast<int>(ByText() ? texts_.Rank(service, place) : amounts_.Rank(service, place));
}

int TServiceComparison::EntryAt(int rank) const
{
    if (InCatalogueOrder(column_))
        return column_ >= 0 && column_ < ColumnCount && descending_ ? EntryCount() - 1 - rank : rank;
    if (rank == lastRank_)
        return lastEntry_;
    if (const auto found = entryAt_.find(rank); found != entryAt_.end()) {
        lastRank_ = rank;
        lastEntry_ = found->second;
        return lastEntry_;
    }
    const auto [service, place] = ByText() ? texts_.At(rank) : amounts_.At(rank);
    // Every rank has its entry while each service's order is by the same keys.
    Q_ASSERT(service >= 0);
    if (service < 0)
        return rank;
    const int entry = EntryOf(service, PartEntryAt(service, place));
    entryAt_.emplace(rank, entry);
    lastRank_ = rank;
    lastEntry_ = entry;
    return entry;
}

} // namespace vopra
