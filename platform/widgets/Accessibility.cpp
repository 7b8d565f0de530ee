#include "platform/widgets/Accessibility.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QTimer>

namespace vopra {

namespace {

// Tells of the view's current cell as the focus.
void ReportCurrentCell(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!current.isValid() || !cells)
        return;
    QAccessibleInterface* cell = cells->cellAt(current.row(), current.column());
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

class TCurrentCellReporter : public QObject {
public:
    explicit TCurrentCellReporter(QAbstractItemView* view) : QObject(view) { view->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After Qt has told of the view itself, which it does once the focus event is handled.
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            QPointer<QAbstractItemView> view = static_cast<QAbstractItemView*>(watched);
            QTimer::singleShot(0, this, [view] {
                if (view && view->hasFocus())
                    ReportCurrentCell(view);
            });
        }
        return false;
    }
};

} // namespace

void ReportCurrentCellOnFocus(QAbstractItemView* view)
{
    new TCurrentCellReporter(view);
}

void ReadCurrentCellAgain(QAbstractItemView* view)
{
    if (!view->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent renewed(view, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&renewed);
    ReportCurrentCell(view);
}

void ReportPanelsAsGroupings()
{
    // Only a QFrame itself: labels, scroll areas and splitters are built on it.
    ReportWidgetsAs<QFrame, QAccessible::Grouping>();
}

} // namespace vopra
