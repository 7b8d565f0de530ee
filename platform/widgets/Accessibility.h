#pragma once
// How the program's containers are reported to screen readers.

namespace vopra {

// Reports every plain QFrame, a panel that groups the controls inside it, as a grouping. Qt
// reports it as a frame, which AT-SPI screen readers take for a window of its own: one that is
// never active, so they ignore the focus moving to a control inside and speak no name for it.
// Installed once; the program's windows install it before their controls exist.
void ReportPanelsAsGroupings();

} // namespace vopra
