#pragma once
// How the program's containers are reported to screen readers.

class QAbstractItemView;

namespace vopra {

// Reports every plain QFrame, a panel that groups the controls inside it, as a grouping. Qt
// reports it as a frame, which AT-SPI screen readers take for a window of its own: one that is
// never active, so they ignore the focus moving to a control inside and speak no name for it.
// Installed once; the program's windows install it before their controls exist.
void ReportPanelsAsGroupings();

// Tells screen readers which cell has the keyboard focus each time the view takes the focus. Qt
// tells them of the view alone then, and of a cell only when the current cell changes while the
// view has the focus, so a view that opens on a current cell is read as a table and no more.
void ReportCurrentCellOnFocus(QAbstractItemView* view);

// Has screen readers read the view's current cell again in full, as a cell they come to, when
// the view has the focus: after something they read in it has changed, such as its description.
// They take a cell already read for one they know; the view's cells are told to be new, as Qt
// tells them after the model's layout changes.
void ReadCurrentCellAgain(QAbstractItemView* view);

} // namespace vopra
