#pragma once
// A table view whose one column stays at its left edge however the table scrolls, as Qt's frozen
// column example does it: a second view lies over the table's own cells of that column and shows
// that column alone, with the table's model, selection, delegate, row heights and header height,
// and scrolls up and down with it.
//
//   keyboard    the table keeps it: the overlay takes no focus of its own (a click there focuses
//               the table, and the overlay draws the table's current cell as focused while the
//               table has the focus); a cell scrolled to is brought out from under the overlay,
//               and one of the frozen column scrolls the table to its left edge
//   readers     the overlay is no table to screen readers (an invisible object without children)
//               and tells them nothing of its current cell or selection: they read the table's
//               own cell of the column, whose place is the overlay's (visualRect)
//   mouse       a click selects through the shared selection; an activation, a double click or a
//               context menu on the overlay is the table's, at the table's index there (indexAt)
//   header      the overlay's header sorts as the table's does (their indicators kept alike) and
//               resizes the column; the window adds a context menu to both headers

#include <QPointer>
#include <QTableView>

namespace vopra {

class TFrozenColumnTable : public QTableView {
    Q_OBJECT
public:
    explicit TFrozenColumnTable(QWidget* parent = nullptr);

    // The model's column kept in sight, moved to the first place; -1 for none. Set again after
    // the model's columns change: a reset may give it another section.
    void SetFrozenColumn(int section);
    int FrozenColumn() const { return frozen_; }
    // The overlay: its header is the one over the frozen column.
    QTableView* FrozenView() const;
    // Puts the sort indicator of both headers on `section` (-1 for none) without a signal, as a
    // sort that did not happen leaves it.
    void ShowSortIndicator(int section, Qt::SortOrder order);

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The overlay's width over the viewport: the frozen column's, or 0 without one.
    int Covered() const;
    void PlaceOverlay();
    void ShowFrozenColumnOnly();
    void FollowHeader();
    void FollowRows();

    QTableView* overlay_;
    int frozen_ = -1;
    // The header whose sort indicator and sizes the overlay follows.
    QPointer<QHeaderView> followed_;
    // The header whose row heights the overlay's rows follow.
    QPointer<QHeaderView> followedRows_;
    // While the overlay's scroll bar is set from the table's, so that it does not set the table's.
    bool following_ = false;
    // While a mouse button is down on the overlay's header, where the user resizes the column.
    bool resizing_ = false;
};

} // namespace vopra
