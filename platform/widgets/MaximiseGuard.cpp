#include "platform/widgets/MaximiseGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

namespace vopra {

namespace {

// The two calls of the compositor's client library that the guard makes, looked up in the copy
// that Qt's Wayland platform has loaded: the program does not link the library, so that it is
// not loaded on X11, where nothing here runs.
struct TWaylandCalls {
    decltype(&wl_proxy_marshal_flags) MarshalFlags = nullptr;
    decltype(&wl_proxy_get_version) GetVersion = nullptr;
};

const TWaylandCalls& WaylandCalls()
{
    static const TWaylandCalls calls = [] {
        TWaylandCalls found;
        if (void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD)) {
            found.MarshalFlags =
                reinterpret_cast<decltype(&wl_proxy_marshal_flags)>(dlsym(library, "wl_proxy_marshal_flags"));
            found.GetVersion =
                reinterpret_cast<decltype(&wl_proxy_get_version)>(dlsym(library, "wl_proxy_get_version"));
        }
        return found;
    }();
    return calls;
}

// Qt's own title bar has a maximise box on every window, and a click on it asks the compositor to
// maximise the window right away (xdg_toplevel.set_maximized), also for a window whose minimum and
// maximum sizes are equal: neither Qt 6.4 nor 6.8 reads the window's flags or size there, and no
// public interface stops the request. Weston grants it, and once the window has acknowledged the
// maximised state, every frame drawn at the window's own size is a protocol error that ends the
// program. Withdrawing the state when Qt reports it is too late.
//
// Qt queues the request and then, before it sends anything, emits windowStateChanged. The guard
// queues unset_maximized on the same toplevel there, so the compositor reads the two requests in
// one batch and never configures the window maximised; then it puts Qt's own idea of the state
// back, which sends nothing, as the compositor never applied a maximised state.
void WithdrawMaximise(QWindow* window)
{
    if (!(window->windowStates() & Qt::WindowMaximized) || window->minimumSize() != window->maximumSize())
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* toplevel = native
                         ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", window))
                         : nullptr;
    if (!toplevel)
        return;
    // xdg_toplevel_unset_maximized, as the protocol's generated header writes it.
    auto* proxy = reinterpret_cast<wl_proxy*>(toplevel);
    const TWaylandCalls& wayland = WaylandCalls();
    wayland.MarshalFlags(proxy, XDG_TOPLEVEL_UNSET_MAXIMIZED, nullptr, wayland.GetVersion(proxy), 0);
    window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
}

class TMaximiseGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched)) {
                // Direct: the slot must run before Qt sends its queued requests.
                connect(
                    window, &QWindow::windowStateChanged, this, [window] { WithdrawMaximise(window); },
                    Qt::DirectConnection);
            }
        }
        return false;
    }
};

} // namespace

void InstallMaximiseGuard()
{
    if (QGuiApplication::platformName() != QStringLiteral("wayland") || !WaylandCalls().MarshalFlags
        || !WaylandCalls().GetVersion)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new TMaximiseGuard(application));
}

} // namespace vopra
