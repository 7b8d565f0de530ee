// The radix sort by a 64-bit key: literal orders where its passes could go wrong (ties, digits
// that every key shares, keys apart only in the first or the last pass), and the order
// std::stable_sort gives on random keys.

#include "pricing/RadixSort.h"

#include <QtTest>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

using namespace vopra;

namespace {

struct TItem {
    quint64 key;
    int place; // where the item was before the sort
};

std::vector<TItem> Items(const QList<quint64>& keys)
{
    std::vector<TItem> items;
    for (qsizetype place = 0; place < keys.size(); ++place)
        items.push_back({keys[place], static_cast<int>(place)});
    return items;
}

QList<int> Places(const std::vector<TItem>& items)
{
    QList<int> places;
    for (const TItem& item : items)
        places << item.place;
    return places;
}

constexpr quint64 Top = quint64{1} << 56;
constexpr quint64 Most = std::numeric_limits<quint64>::max();

} // namespace

class TestRadixSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersByKeyTiesAsTheyWere_data()
    {
        QTest::addColumn<QList<quint64>>("keys");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("empty") << QList<quint64>{} << QList<int>{};
        QTest::newRow("one") << QList<quint64>{42} << QList<int>{0};
        QTest::newRow("ties stay in the order they were")
            << QList<quint64>{3, 1, 3, 1, 2, 3} << QList<int>{1, 3, 4, 0, 2, 5};
        QTest::newRow("every key equal") << QList<quint64>{7, 7, 7, 7} << QList<int>{0, 1, 2, 3};
        QTest::newRow("every key the largest") << QList<quint64>{Most, Most, Most} << QList<int>{0, 1, 2};
        QTest::newRow("apart only in the top byte")
            << QList<quint64>{3 * Top, Top, 255 * Top, 2 * Top, Top} << QList<int>{1, 4, 3, 0, 2};
        QTest::newRow("apart only in the bottom byte, the rest shared")
            << QList<quint64>{0xABCD'0000'0000'0003, 0xABCD'0000'0000'0001, 0xABCD'0000'0000'00FF,
                              0xABCD'0000'0000'0002}
            << QList<int>{1, 3, 0, 2};
        QTest::newRow("across the first digit's edge")
            << QList<quint64>{2048, 1024, 2047, 2049, 0} << QList<int>{4, 1, 2, 0, 3};
        QTest::newRow("the highest bit")
            << QList<quint64>{quint64{1} << 63, 0, (quint64{1} << 63) - 1, Most} << QList<int>{1, 2, 0, 3};
        QTest::newRow("low and high digits both apart")
            << QList<quint64>{Top + 1, 1, Top, 0, Top + 1} << QList<int>{3, 1, 2, 0, 4};
    }
    void ordersByKeyTiesAsTheyWere()
    {
        QFETCH(QList<quint64>, keys);
        QFETCH(QList<int>, places);
        std::vector<TItem> items = Items(keys);
        // A buffer left from an earlier, larger sort, as the comparison keeps its own.
        std::vector<TItem> spare(9, TItem{5, -1});
        RadixSort(items, spare, &TItem::key);
        QCOMPARE(Places(items), places);
    }

    // Random keys of every width, and keys of few distinct values, so that most are tied:
    // the same order as std::stable_sort, twice over with the same buffers.
    void ordersAsAStableSortDoes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("mask");
        QTest::addColumn<int>("shift");
        QTest::newRow("any 64 bits") << 20000 << Most << 0;
        QTest::newRow("16 values, many ties") << 20000 << quint64{15} << 0;
        QTest::newRow("the top 12 bits only") << 20000 << quint64{0xFFF} << 52;
        QTest::newRow("a few in the middle") << 3000 << quint64{0x3F} << 30;
        QTest::newRow("more than one pass of the bottom") << 5000 << quint64{0x3FFFFF} << 0;
    }
    void ordersAsAStableSortDoes()
    {
        QFETCH(int, count);
        QFETCH(quint64, mask);
        QFETCH(int, shift);
        std::mt19937_64 random(23);
        std::vector<TItem> spare;
        for (int round = 0; round < 2; ++round) {
            std::vector<TItem> items;
            for (int place = 0; place < count; ++place)
                items.push_back({(random() & mask) << shift, place});
            std::vector<TItem> expected = items;
            std::stable_sort(expected.begin(), expected.end(),
                             [](const TItem& a, const TItem& b) { return a.key < b.key; });
            RadixSort(items, spare, [](const TItem& item) { return item.key; });
            QCOMPARE(Places(items), Places(expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestRadixSort)
#include "tst_radixsort.moc"
