#pragma once
// Runs that are each in order already, such as each catalogue's formats ordered by an amount,
// merged into one order without working out the key of every element: the element at any rank
// is found by binary searches over the runs, and the next ranks from there one step at a time.
// A table that shows a few dozen rows of several catalogues ordered together so computes the
// keys of a few thousand formats, not of every one.
//
// The merged order is by key, ties by run, then by position within the run; each run must be
// in that order already (its keys never decreasing along it).

#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

namespace vopra {

template <class TKey>
class TMergedOrder {
public:
    // The key of the element at `position` in `run`; asked for again rather than kept, so it
    // should be cheap the second time.
    using TKeyOf = std::function<TKey(int run, qint64 position)>;

    void Reset(std::vector<qint64> lengths, TKeyOf keyOf)
    {
        lengths_ = std::move(lengths);
        keyOf_ = std::move(keyOf);
        count_ = 0;
        for (const qint64 length : lengths_)
            count_ += length;
        rank_ = -1;
        next_.assign(lengths_.size(), 0);
    }

    qint64 Count() const { return count_; }

    // The rank of the element at `position` in `run`.
    qint64 Rank(int run, qint64 position) const
    {
        std::vector<qint64> counts(lengths_.size());
        return RankOf(run, position, counts);
    }

    // The run and the position there of the element at `rank`, 0 to Count() - 1.
    std::pair<int, qint64> At(qint64 rank)
    {
        // Rank 0 right after Reset is a step from before the first element too.
        if (rank == rank_ + 1 && (rank_ >= 0 || rank == 0)) {
            Step();
        } else if (rank != rank_) {
            Select(rank);
        }
        return at_;
    }

private:
    int Runs() const { return static_cast<int>(lengths_.size()); }

    // How many elements of `run` come before an element of `of` with `key`.
    qint64 CountBefore(int run, int of, const TKey& key) const
    {
        // Elements of an earlier run with an equal key come before, of a later run after.
        const bool equalBefore = run < of;
        qint64 low = 0;
        qint64 high = lengths_[static_cast<std::size_t>(run)];
        while (low < high) {
            const qint64 middle = low + (high - low) / 2;
            const TKey other = keyOf_(run, middle);
            if (other < key || (equalBefore && !(key < other)))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // The rank of the element at `position` in `run`, with each run's count before it in `counts`.
    qint64 RankOf(int run, qint64 position, std::vector<qint64>& counts) const
    {
        const TKey key = keyOf_(run, position);
        qint64 rank = 0;
        for (int other = 0; other < Runs(); ++other) {
            counts[static_cast<std::size_t>(other)] = other == run ? position : CountBefore(other, run, key);
            rank += counts[static_cast<std::size_t>(other)];
        }
        return rank;
    }

    // Finds the element at `rank` afresh: in each run, a binary search for the position whose
    // rank it is (ranks rise along a run).
    void Select(qint64 rank)
    {
        std::vector<qint64> counts(lengths_.size());
        for (int run = 0; run < Runs(); ++run) {
            qint64 low = 0;
            qint64 high = lengths_[static_cast<std::size_t>(run)];
            while (low < high) {
                const qint64 middle = low + (high - low) / 2;
                const qint64 found = RankOf(run, middle, counts);
                if (found == rank) {
                    next_ = counts;
                    ++next_[static_cast<std::size_t>(run)];
                    at_ = {run, middle};
                    rank_ = rank;
                    return;
                }
                if (found < rank)
                    low = middle + 1;
                else
                    high = middle;
            }
        }
        // Every rank below Count() is some element's; none is found only outside that.
        rank_ = -1;
        next_.assign(lengths_.size(), 0);
        at_ = {-1, -1};
    }

    // From the element at rank_ to the next: the first of the runs' next elements.
    void Step()
    {
        int best = -1;
        TKey bestKey{};
        for (int run = 0; run < Runs(); ++run) {
            const qint64 position = next_[static_cast<std::size_t>(run)];
            if (position >= lengths_[static_cast<std::size_t>(run)])
                continue;
            const TKey key = keyOf_(run, position);
            if (best < 0 || key < bestKey) {
                best = run;
                bestKey = key;
            }
        }
        if (best < 0) {
            rank_ = -1;
            next_.assign(lengths_.size(), 0);
            at_ = {-1, -1};
            return;
        }
        at_ = {best, next_[static_cast<std::size_t>(best)]++};
        ++rank_;
    }

    std::vector<qint64> lengths_;
    TKeyOf keyOf_;
    qint64 count_ = 0;
    // The element last asked for, its rank (-1 for none), and each run's next element after it.
    qint64 rank_ = -1;
    std::pair<int, qint64> at_{-1, -1};
    std::vector<qint64> next_;
};

} // namespace vopra
