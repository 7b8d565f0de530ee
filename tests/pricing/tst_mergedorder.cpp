// Runs in order merged without the key of every element: every rank against a full sort of all
// elements, asked for in order, backwards and at random, and how few keys finding one takes.

#include "pricing/MergedOrder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <tuple>

using namespace vopra;

namespace {

using TRuns = std::vector<std::vector<int>>;

// Every element as (run, position), ordered by key, then run, then position.
std::vector<std::pair<int, qint64>> FullSort(const TRuns& runs)
{
    std::vector<std::tuple<int, int, qint64>> all;
    for (int run = 0; run < static_cast<int>(runs.size()); ++run) {
        for (qint64 position = 0; position < static_cast<qint64>(runs[run].size()); ++position)
            all.emplace_back(runs[run][position], run, position);
    }
    std::sort(all.begin(), all.end());
    std::vector<std::pair<int, qint64>> order;
    for (const auto& [key, run, position] : all)
        order.emplace_back(run, position);
    return order;
}

// Runs of random lengths (some empty) of keys from a small range, so that ties are common.
TRuns RandomRuns(QRandomGenerator& random)
{
    TRuns runs(static_cast<std::size_t>(random.bounded(1, 5)));
    for (std::vector<int>& run : runs) {
        run.resize(static_cast<std::size_t>(random.bounded(0, 40)));
        for (int& key : run)
            key = random.bounded(0, 12);
        std::sort(run.begin(), run.end());
    }
    return runs;
}

} // namespace

class TestMergedOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRankIsTheFullSorts()
    {
        // A fixed seed: a failure comes back the same.
        QRandomGenerator random(20261217);
        for (int trial = 0; trial < 300; ++trial) {
            const TRuns runs = RandomRuns(random);
            std::vector<qint64> lengths;
            for (const std::vector<int>& run : runs)
                lengths.push_back(static_cast<qint64>(run.size()));
            TMergedOrder<int> merged;
            merged.Reset(lengths, [&](int run, qint64 position) { return runs[run][position]; });
            const std::vector<std::pair<int, qint64>> expected = FullSort(runs);
            QCOMPARE(merged.Count(), static_cast<qint64>(expected.size()));
            const qint64 count = merged.Count();
            for (qint64 rank = 0; rank < count; ++rank)
                QCOMPARE(merged.At(rank), expected[rank]);
            for (qint64 rank = count - 1; rank >= 0; --rank)
                QCOMPARE(merged.At(rank), expected[rank]);
            for (int ask = 0; ask < 20 && count > 0; ++ask) {
                const qint64 rank = random.bounded(count);
                QCOMPARE(merged.At(rank), expected[rank]);
                if (rank + 1 < count)
                    QCOMPARE(merged.At(rank + 1), expected[rank + 1]);
            }
        }
    }

    // Three runs of 100,000: a rank in the middle takes a few thousand keys, and the next ranks
    // one key of each run at most.
    void aRankTakesFewKeys()
    {
        constexpr qint64 Length = 100'000;
        qint64 asked = 0;
        TMergedOrder<qint64> merged;
        merged.Reset({Length, Length, Length}, [&](int run, qint64 position) {
            ++asked;
            return position * 3 + (2 - run);
        });
        const std::pair<int, qint64> middle = merged.At(150'000);
        // Keys 150000 / 3 = 50000th of each: 3 × 50000 + 2 - run.
        QCOMPARE(middle, (std::pair<int, qint64>{2, 50'000}));
        QVERIFY2(asked < 5'000, qPrintable(QString::number(asked)));
        asked = 0;
        for (qint64 rank = 150'001; rank < 150'031; ++rank)
            (void)merged.At(rank);
        QVERIFY2(asked <= 30 * 3, qPrintable(QString::number(asked)));
    }
};

QTEST_GUILESS_MAIN(TestMergedOrder)
#include "tst_mergedorder.moc"
