#include "platform/widgets/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace vopra {

namespace {

class TContextMenuKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The key as the widget it goes to receives it (its window receives it first).
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Where Qt opens the Menu key's menu: at the widget's text cursor or current item.
        const QPoint position = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, position, widget->mapToGlobal(position),
                               key->modifiers());
        QCoreApplication::sendEvent(widget, &menu);
        // Where no widget up to the window has a menu, the key goes on as it came.
        return menu.isAccepted();
    }
};

} // namespace

void InstallContextMenuKey()
{
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("ContextMenuKey");
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* watcher = new TContextMenuKey(application);
    watcher->setObjectName(name);
    application->installEventFilter(watcher);
}

} // namespace vopra
