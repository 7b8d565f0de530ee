#pragma once
// Keeps a window of fixed size from being maximised by the title bar that Qt draws itself on
// Wayland, where the compositor draws none (Weston, GNOME).

namespace vopra {

// Watches every window the application makes from now on. Does nothing but on Qt's Wayland
// platform. Needs a QApplication.
void InstallMaximiseGuard();

} // namespace vopra
