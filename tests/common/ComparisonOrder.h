#pragma once
// The entries of a comparison in an order, as a list.

#include "pricing/Comparison.h"

#include <QList>

#include <numeric>
#include <vector>

// The entries ordered by `column`; catalogue order when the comparison leaves the order empty.
inline QList<int> Entries(const vopra::TComparison& comparison, int column, bool descending)
{
    std::vector<int> order{-1};
    comparison.Order(column, descending, order);
    if (order.empty()) {
        order.resize(comparison.EntryCount());
        std::iota(order.begin(), order.end(), 0);
    }
    return QList<int>(order.cbegin(), order.cend());
}
