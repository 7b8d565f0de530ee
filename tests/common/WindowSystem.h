#pragma once
// What the window system does for the window tests, which run on Qt's offscreen platform and on
// its Wayland platform under Weston's headless backend: activating a window, and the clipboard.
//
// The offscreen platform activates a window that asks for it (QWidget::activateWindow), and the
// tests wait until it has. A Wayland compositor activates only the window that its seat's
// keyboard goes to, and the headless backend has no seat (no keyboard, no pointer): it activates
// no window, and a client cannot ask it to. There the test makes the window the application's
// active one itself, as the compositor's activation would; what it then checks (the focus, the
// keys, the shortcuts, the modal loop) is the program's own. Which window the compositor
// activates is not checked on Wayland: the tests that check it are skipped there.

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <QtTest>

// Whether the window system activates the windows that ask for it.
inline bool WindowSystemActivates()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// Makes `window` active and returns whether it is. Its keyboard focus then goes to its focus
// widget, as when a user brings it to the front.
inline bool ActivateWindow(QWidget* window)
{
    window->activateWindow();
    if (WindowSystemActivates())
        return QTest::qWaitForWindowActive(window)
               && QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Qt's own way for a platform without activation; deprecated for programs, which should ask
    // the window system instead.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    return QApplication::activeWindow() == window;
}

// Skips the test where the window system places no window and activates none at a client's
// asking: under a Wayland compositor, which decides both itself.
#define SKIP_WHERE_THE_COMPOSITOR_PLACES_AND_ACTIVATES(what)                                                 \
    do {                                                                                                     \
        if (!WindowSystemActivates())                                                                        \
            QSKIP("on Wayland the compositor, not the program, decides " what);                              \
    } while (false)

// Whether a text put on the clipboard is there to read: a Wayland clipboard belongs to a seat, so
// under the headless backend it is not. Elsewhere a clipboard that fails this way fails the test.
inline bool ClipboardNeedsASeat()
{
    QApplication::clipboard()->setText(QStringLiteral("clipboard probe"));
    return !WindowSystemActivates() && QApplication::clipboard()->text() != QStringLiteral("clipboard probe");
}

// Skips a test of the clipboard where there is none.
#define SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT()                                                              \
    do {                                                                                                     \
        if (ClipboardNeedsASeat())                                                                           \
            QSKIP("the Wayland clipboard belongs to a seat, and this compositor has none");                  \
    } while (false)
