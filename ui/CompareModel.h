#pragma once
// The Compare Formats table: TComparison's entries as rows, its texts and values as cells, its
// orders as the sort by the header, and the current format's row in bold with a mark.
//
//   inputs      the page count, the sale price and the target, set by SetInputs; the current
//               format is the catalogue's BookIndex at that moment
//   cells       each amount's text and, under ValueRole, the double behind it, computed only for
//               the rows the view asks for; colours per amount column, as the main window's
//   sorting     the table stays sorted while the inputs change; an order by an amount changes
//               with the page count only, so a price step never sorts again

#include "catalogue/Catalogue.h"
#include "pricing/Comparison.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QIcon>

#include <array>
#include <vector>

namespace vopra {

class TCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using enum TCompareColumn;
    // The amount behind a cell as a double, or an invalid QVariant when there is none.
    static constexpr int ValueRole = Qt::UserRole;

    explicit TCompareModel(const TCatalogue& catalogue, QObject* parent = nullptr);
    ~TCompareModel() override;

    // Takes the catalogue again after it has been replaced: every row anew, in the sort order.
    void CatalogueReplaced();
    // Recomputes every row for these inputs (lazily) and keeps the table in its sort order.
    void SetInputs(qint32 pageCount, double price, double target);
    qint32 PageCount() const { return comparison_.PageCount(); }
    double Price() const { return comparison_.Price(); }
    double Target() const { return comparison_.Target(); }

    // Colours of the amount columns, indexed by column; an invalid colour leaves the default.
    void SetColumnColors(const std::array<QColor, ColumnCount>& colors);

    // The row of the catalogue's current format (the last row for one without a section), or -1.
    int CurrentRow() const;
    // The format a row stands for: its index, or for the last row the first format without a
    // section; -1 for no row.
    qint32 FormatAt(int row) const;
    // The format's prices and its name for a plot legend.
    TBook BookAt(int row) const;
    QString RowName(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int EntryAt(int row) const { return order_.empty() ? row : order_[row]; }
    int RowOfEntry(int entry) const { return rowOf_.empty() ? entry : rowOf_[entry]; }
    void Resort();

    const TCatalogue& catalogue_;
    TComparison comparison_;
    int currentEntry_ = -1;

    // Row to entry and back; both empty while the rows are in catalogue order.
    std::vector<int> order_;
    std::vector<int> rowOf_;
    std::vector<int> sortedOrder_; // the next order, its buffer kept from one sort to the next
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    qint32 sortedPageCount_ = 0;

    std::array<QColor, ColumnCount> colors_;
    QFont currentFont_;
    mutable QIcon currentMark_;
};

} // namespace vopra
