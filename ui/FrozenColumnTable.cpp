#include "ui/FrozenColumnTable.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace vopra {

namespace {

// The header over the frozen column: as high as the table's, whose titles may need more room
// than the one title here.
class TOverlayHeader : public QHeaderView {
public:
    TOverlayHeader(const QTableView* table, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent),
          table_(table)
    {}
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        // As QTableView makes its header's height.
        const QHeaderView* header = table_->horizontalHeader();
        size.setHeight(std::min(std::max(header->minimumHeight(), header->sizeHint().height()),
                                header->maximumHeight()));
        return size;
    }

private:
    const QTableView* table_;
};

// Draws the overlay's cells in the table's delegate, the table's current cell as focused while the
// table has the focus, as the table draws its own.
class TOverlayDelegate : public QAbstractItemDelegate {
public:
    TOverlayDelegate(const QAbstractItemView* table, QObject* parent)
        : QAbstractItemDelegate(parent),
          table_(table)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem focused = option;
        if (index == table_->currentIndex() && table_->hasFocus())
            focused.state |= QStyle::State_HasFocus;
        Drawn()->paint(painter, focused, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return Drawn()->sizeHint(option, index);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        return Drawn()->helpEvent(event, view, option, index);
    }
    QList<int> paintingRoles() const override { return Drawn()->paintingRoles(); }

private:
    QAbstractItemDelegate* Drawn() const { return table_->itemDelegate(); }

    const QAbstractItemView* table_;
};

} // namespace

// The table's cells of the frozen column, seen over the table: it takes no focus and is no table
// to screen readers, who read the table's own cells of that column.
class TFrozenOverlay : public QTableView {
    Q_OBJECT
public:
    explicit TFrozenOverlay(QTableView* table) : QTableView(table), table_(table) {}

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected);
    }
    // Active while the table has the focus, as the table's cells are.
    void initViewItemOption(QStyleOptionViewItem* option) const override
    {
        QTableView::initViewItemOption(option);
        if (table_->hasFocus()) {
            QStyleOption table;
            table.initFrom(table_);
            option->state |= table.state & QStyle::State_Active;
        }
    }

private:
    const QTableView* table_;
};

namespace {

// A screen reader's view of the overlay: nothing, neither a table nor cells; its events say
// nothing of a table either.
class TOverlayAccessible : public QAccessibleWidget {
public:
    explicit TOverlayAccessible(QWidget* overlay) : QAccessibleWidget(overlay, QAccessible::Client) {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
};

QAccessibleInterface* OverlayAccessible(const QString& className, QObject* object)
{
    if (object && object->isWidgetType()
        && className == QLatin1String(TFrozenOverlay::staticMetaObject.className()))
        return new TOverlayAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TFrozenColumnTable::TFrozenColumnTable(QWidget* parent)
    : QTableView(parent),
      overlay_(new TFrozenOverlay(this))
{
    static const bool accessible = (QAccessible::installFactory(OverlayAccessible), true);
    (void)accessible;
    overlay_->setObjectName(QStringLiteral("FrozenColumn"));
    overlay_->setHorizontalHeader(new TOverlayHeader(this, overlay_));
    overlay_->verticalHeader()->hide();
    overlay_->setFrameShape(QFrame::NoFrame);
    overlay_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the overlay focuses the table, the first widget up from it that takes a click's
    // focus; the overlay draws the table's current cell as focused while the table has the focus.
    overlay_->setFocusPolicy(Qt::NoFocus);
    overlay_->setItemDelegate(new TOverlayDelegate(this, overlay_));
    // The table scrolls to its current cell; the overlay only follows it up and down.
    overlay_->setAutoScroll(false);
    overlay_->setContextMenuPolicy(Qt::CustomContextMenu);
    overlay_->hide();
    // Pixel by pixel sideways, so that a cell partly under the overlay can be brought out of it.
    setHorizontalScrollMode(ScrollPerPixel);

    connect(overlay_, &QAbstractItemView::pressed, this, &QAbstractItemView::pressed);
    connect(overlay_, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
    connect(overlay_, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
    connect(overlay_, &QAbstractItemView::activated, this, &QAbstractItemView::activated);
    connect(overlay_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (contextMenuPolicy() == Qt::CustomContextMenu)
            Q_EMIT customContextMenuRequested(
                viewport()->mapFrom(this, overlay_->viewport()->mapTo(this, position)));
    });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        const QScopedValueRollback<bool> following(following_, true);
        overlay_->verticalScrollBar()->setValue(value);
    });
    // The overlay's range follows its height a little after the table's: its place is set again.
    connect(overlay_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] {
        const QScopedValueRollback<bool> following(following_, true);
        overlay_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    });
    // A wheel over the overlay scrolls the table.
    connect(overlay_->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (!following_)
            verticalScrollBar()->setValue(value);
    });
    QHeaderView* titles = overlay_->horizontalHeader();
    // The user's resizing of the column on the overlay's header; the header resizes its sections
    // of its own too, showing one, and those the table's width undoes.
    titles->viewport()->installEventFilter(this);
    connect(titles, &QHeaderView::sectionResized, this, [this](int section, int /*old*/, int size) {
        if (resizing_ && section == frozen_ && columnWidth(section) != size)
            setColumnWidth(section, size);
    });
    // A click on the overlay's title sorts as one on the table's: through the table's header.
    connect(titles, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        horizontalHeader()->setSortIndicator(section, order);
    });
}

QTableView* TFrozenColumnTable::FrozenView() const
{
    return overlay_;
}

void TFrozenColumnTable::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    overlay_->setModel(model);
    overlay_->setSelectionModel(selectionModel());
    if (model) {
        // A new set of columns; a layout change of the rows (a sort) keeps them.
        connect(model, &QAbstractItemModel::modelReset, this, &TFrozenColumnTable::ShowFrozenColumnOnly,
                Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TFrozenColumnTable::ShowFrozenColumnOnly,
                Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &TFrozenColumnTable::ShowFrozenColumnOnly,
                Qt::UniqueConnection);
    }
    FollowHeader();
    ShowFrozenColumnOnly();
}

void TFrozenColumnTable::setSelectionModel(QItemSelectionModel* selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    // setModel makes a selection model before the overlay has the model.
    if (selectionModel && overlay_->model() == selectionModel->model())
        overlay_->setSelectionModel(selectionModel);
}

void TFrozenColumnTable::SetFrozenColumn(int section)
{
    frozen_ = model() && section >= 0 && section < model()->columnCount(rootIndex()) ? section : -1;
    if (frozen_ >= 0)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(frozen_), 0);
    FollowHeader();
    ShowFrozenColumnOnly();
}

void TFrozenColumnTable::ShowSortIndicator(int section, Qt::SortOrder order)
{
    for (QHeaderView* header : {horizontalHeader(), overlay_->horizontalHeader()}) {
        const QSignalBlocker quiet(header);
        header->setSortIndicator(section, order);
        header->viewport()->update();
    }
}

void TFrozenColumnTable::FollowHeader()
{
    QHeaderView* header = horizontalHeader();
    QHeaderView* titles = overlay_->horizontalHeader();
    titles->setSortIndicatorShown(header->isSortIndicatorShown());
    titles->setSectionsClickable(header->sectionsClickable());
    titles->setHighlightSections(header->highlightSections());
    titles->setContextMenuPolicy(header->contextMenuPolicy());
    {
        const QSignalBlocker quiet(titles);
        titles->setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    FollowRows();
    if (followed_ == header)
        return;
    if (followed_)
        disconnect(followed_, nullptr, this, nullptr);
    followed_ = header;
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int /*old*/, int size) {
        if (section != frozen_)
            return;
        overlay_->setColumnWidth(section, size);
        PlaceOverlay();
    });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        QHeaderView* overlayTitles = overlay_->horizontalHeader();
        const QSignalBlocker quiet(overlayTitles);
        overlayTitles->setSortIndicator(section, order);
    });
}

void TFrozenColumnTable::FollowRows()
{
    QHeaderView* rows = verticalHeader();
    if (followedRows_ == rows)
        return;
    if (followedRows_)
        disconnect(followedRows_, nullptr, this, nullptr);
    followedRows_ = rows;
    // A row resized, or all of them to a new default size, which tells of each row it resizes.
    connect(rows, &QHeaderView::sectionResized, this, [this](int row, int /*old*/, int size) {
        QHeaderView* own = overlay_->verticalHeader();
        if (own->defaultSectionSize() != followedRows_->defaultSectionSize())
            own->setDefaultSectionSize(followedRows_->defaultSectionSize());
        if (own->sectionSize(row) != size)
            own->resizeSection(row, size);
    });
}

void TFrozenColumnTable::ShowFrozenColumnOnly()
{
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    if (frozen_ >= columns)
        frozen_ = -1;
    // As the table draws its cells (the overlay's delegate draws in the table's), rows and scrolling.
    overlay_->setAlternatingRowColors(alternatingRowColors());
    overlay_->setSelectionMode(selectionMode());
    overlay_->setSelectionBehavior(selectionBehavior());
    overlay_->setEditTriggers(editTriggers());
    overlay_->setWordWrap(wordWrap());
    overlay_->setShowGrid(showGrid());
    overlay_->setGridStyle(gridStyle());
    overlay_->setTextElideMode(textElideMode());
    overlay_->setIconSize(iconSize());
    overlay_->setVerticalScrollMode(verticalScrollMode());
    overlay_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    overlay_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    if (frozen_ >= 0)
        overlay_->setColumnWidth(frozen_, columnWidth(frozen_));
    for (int section = 0; section < columns; ++section)
        overlay_->setColumnHidden(section, section != frozen_);
    PlaceOverlay();
}

int TFrozenColumnTable::Covered() const
{
    if (frozen_ < 0 || isColumnHidden(frozen_))
        return 0;
    return std::min(columnWidth(frozen_), viewport()->width());
}

void TFrozenColumnTable::PlaceOverlay()
{
    const int covered = Covered();
    if (covered <= 0) {
        overlay_->hide();
        return;
    }
    const QRect inside = viewport()->geometry();
    const QHeaderView* header = horizontalHeader();
    overlay_->horizontalHeader()->setHidden(header->isHidden());
    const int top = header->isHidden() ? inside.top() : header->y();
    overlay_->setGeometry(inside.left(), top, covered, inside.bottom() + 1 - top);
    overlay_->show();
    overlay_->raise();
    const QScopedValueRollback<bool> following(following_, true);
    overlay_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TFrozenColumnTable::updateGeometries()
{
    QTableView::updateGeometries();
    PlaceOverlay();
}

QRect TFrozenColumnTable::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    // A cell of the frozen column is seen on the overlay, at the viewport's left edge.
    if (frozen_ >= 0 && index.isValid() && index.column() == frozen_ && rect.isValid() && Covered() > 0)
        rect.moveLeft(0);
    return rect;
}

QModelIndex TFrozenColumnTable::indexAt(const QPoint& point) const
{
    if (point.x() >= 0 && point.x() < Covered()) {
        const int row = rowAt(point.y());
        return row < 0 ? QModelIndex() : model()->index(row, frozen_, rootIndex());
    }
    return QTableView::indexAt(point);
}

void TFrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (frozen_ < 0 || !index.isValid())
        return;
    // The frozen column is the first: the row's start, with the columns that follow it in sight.
    if (index.column() == frozen_) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        return;
    }
    // Another cell out from under the overlay.
    if (const int left = columnViewportPosition(index.column()); left < Covered())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (Covered() - left));
}

bool TFrozenColumnTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == overlay_->horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: resizing_ = true; break;
        case QEvent::MouseButtonRelease: resizing_ = false; break;
        default: break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TFrozenColumnTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    overlay_->viewport()->update();
}

void TFrozenColumnTable::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    overlay_->viewport()->update();
}

} // namespace vopra

#include "FrozenColumnTable.moc"
