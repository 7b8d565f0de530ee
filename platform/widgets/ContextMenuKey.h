#pragma once
// Shift+F10 opens the context menu of the widget with the keyboard focus, as the Menu key does.
// Qt's platforms on Linux turn the Menu key into a keyboard context-menu event and leave Shift+F10
// a plain key, though desktops and screen-reader users take both for the same key.

namespace vopra {

// Watches the keys of every window of the application. Installed once; needs a QApplication.
void InstallContextMenuKey();

} // namespace vopra
