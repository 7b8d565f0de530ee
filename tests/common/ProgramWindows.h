#pragma once
// The program's windows as its start-up makes them, and the context menus of their controls, for
// the window tests.

#include "common/ModalBoxCloser.h"
#include "common/WindowSystem.h"
#include "platform/widgets/Application.h"
// Ahead of the global Catalogue of ui/MainUnit.h: GCC warns of an enumerator of that name
// declared after it as shadowing it.
#include "pricing/Comparison.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Makes the application, the main window on the catalogue `file` (the one beside the executable
// where empty) and the About window, shows the main window and returns whether it became active.
// What the main window's making throws reaches the caller; the boxes it shows are left out of
// `closer`'s record.
inline bool StartProgram(std::unique_ptr<vopra::TApplication>& application,
                         std::unique_ptr<ModalBoxCloser>& closer, const QString& file = QString())
{
    application = std::make_unique<vopra::TApplication>();
    closer = std::make_unique<ModalBoxCloser>();
    application->MainFormOnTaskBar = true;
    application->CreateForm(vopra::MainForm, file);
    application->CreateForm(vopra::AboutForm);
    // A test's executable has no version block and no icon file beside it: the About window says
    // so, which is not the test's concern.
    closer->seen.clear();
    vopra::MainForm->show();
    return ActivateWindow(vopra::MainForm);
}

// Opens the context menu of `widget` at `position` as a right click does and hands the menu to
// `use`, which closes it or chooses an entry; false where no menu popped up.
inline bool UseContextMenu(QWidget* widget, QPoint position, const std::function<void(QMenu*)>& use)
{
    bool handled = false;
    // A menu runs its own loop, or (a field's own) pops up without blocking: it is looked for
    // from the event loop either way.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || handled)
            return;
        handled = true;
        use(menu);
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    return QTest::qWaitFor([&] { return handled; }, 2000);
}

// Opens the context menu of `widget` as the keyboard does (the Menu key, Shift+F10), at
// `position`, where the keyboard's place in the widget is, and types `keys` into the menus one at
// a time, each into the menu showing by then (a submenu that the key before opened); true once
// every key was typed and the menus are gone.
inline bool TypeInContextMenus(QWidget* widget, QPoint position, const QString& keys)
{
    qsizetype typed = 0;
    QPointer<QMenu> last;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu == last || typed >= keys.size())
            return;
        last = menu;
        QTest::keyClick(menu, keys.at(typed++).toLatin1());
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    return QTest::qWaitFor([&] { return typed == keys.size() && !QApplication::activePopupWidget(); }, 2000);
}
