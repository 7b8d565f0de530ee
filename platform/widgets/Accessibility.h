#pragma once
// How the program's containers are reported to screen readers.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>
#include <QWidget>

class QAbstractItemView;
class QComboBox;

namespace vopra {

// Reports every widget of class TWidget itself, not of the classes built on it (those have
// interfaces of their own, asked for by their own names first), as a plain widget in `Role`.
// Installed once, before the first such widget is asked for.
template <class TWidget, QAccessible::Role Role>
void ReportWidgetsAs()
{
    static const bool installed =
        (QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
             if (className != QLatin1StringView(TWidget::staticMetaObject.className()) || !object
                 || !object->isWidgetType())
                 return nullptr;
             return new QAccessibleWidget(static_cast<QWidget*>(object), Role);
         }),
         true);
    (void)installed;
}

// Reports every plain QFrame, a panel that groups the controls inside it, as a grouping. Qt
// reports it as a frame, which AT-SPI screen readers take for a window of its own: one that is
// never active, so they ignore the focus moving to a control inside and speak no name for it.
// Installed once; the program's windows install it before their controls exist.
void ReportPanelsAsGroupings();

// Tells screen readers which cell has the keyboard focus each time the view takes the focus. Qt
// tells them of the view alone then, and of a cell only when the current cell changes while the
// view has the focus, so a view that opens on a current cell is read as a table and no more.
void ReportCurrentCellOnFocus(QAbstractItemView* view);

// Has screen readers read the view's current cell again, its description too, when the view has
// the focus: after something they read there has changed. They speak a cell as the focus comes
// to it, not while it stays; so the view's cells are told to be new, as Qt tells them after a
// layout change, and the current one to have the focus.
void ReadCurrentCellAgain(QAbstractItemView* view);

// Has screen readers say `words` about what `control` has just done, such as a button that shows
// another format while the focus stays on it. Qt 6.8 sends them as an announcement. Qt 6.4 has
// none, and its change events of a name or description carry the object where screen readers
// expect the text (Orca 43 then says nothing): there the words are shown as a notification that
// only screen readers see, which they speak at once. Nothing is done while no assistive
// technology listens.
void Announce(QWidget* control, const QString& words);

// Has screen readers say the box's caption (its buddy label) and its choice as the focus comes to
// it and as the choice changes. Qt 6.8 reports the choice itself. Qt 6.4 offers no selection, so
// Orca 43 speaks the caption in place of the name, finds no choice ("Prices end in combo box")
// and says nothing at a change: there both are announced.
void SpeakChoiceOf(QComboBox* box);

} // namespace vopra
