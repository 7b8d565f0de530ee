#pragma once
// A stable radix sort by a 64-bit key, for the orders of the Compare Formats table: 11 bits a
// pass from the lowest, the counts of every pass taken in one sweep, a pass skipped where every
// key shares its digit. On 100,000 formats a keystroke in the page count while sorted by an
// amount takes a median 8 ms and at most 15 ms with it, and a median 14 to 17 ms and at most
// 20 ms with std::stable_sort on the same keys (bench_compare): only this keeps it within a frame.

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <vector>

namespace vopra {

// Sorts `items` by their keys, `key(item)` (a function or a pointer to a member), rising; items
// of equal keys keep the order they had. `spare` is the buffer the passes write to, kept by the
// caller from one sort to the next, as fresh buffers would cost more in page faults than the
// sort itself; what it holds after is unspecified. Fewer than 2^32 items.
template <class T, class TKey>
void RadixSort(std::vector<T>& items, std::vector<T>& spare, const TKey& key)
{
    constexpr int DigitBits = 11;
    constexpr int Passes = (64 + DigitBits - 1) / DigitBits;
    constexpr quint64 DigitMask = (quint64{1} << DigitBits) - 1;
    Q_ASSERT(items.size() < std::numeric_limits<quint32>::max());
    const auto digit = [&key](const T& item, int pass) {
        return static_cast<std::size_t>((quint64{std::invoke(key, item)} >> (pass * DigitBits)) & DigitMask);
    };
    std::vector<std::array<quint32, (1 << DigitBits) + 1>> starts(Passes);
    for (const T& item : items) {
        for (int pass = 0; pass < Passes; ++pass)
            ++starts[pass][digit(item, pass) + 1];
    }
    spare.resize(items.size());
    for (int pass = 0; pass < Passes; ++pass) {
        auto& start = starts[pass];
        if (std::find(start.begin(), start.end(), static_cast<quint32>(items.size())) != start.end())
            continue;
        for (std::size_t at = 1; at < start.size(); ++at)
            start[at] += start[at - 1];
        for (const T& item : items)
            spare[start[digit(item, pass)]++] = item;
        items.swap(spare);
    }
}

} // namespace vopra
