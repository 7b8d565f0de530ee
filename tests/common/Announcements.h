#pragma once
// What the windows have screen readers say, heard on a platform without one: while it lives,
// accessibility is on, as a screen reader turns it on, and every announcement (Qt 6.8), or
// notification shown for one (before it; platform/widgets/Accessibility.h), is kept in turn.

#include <QAccessible>
#include <QStringList>
#include <QtGlobal>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <utility>

class TAnnouncements {
public:
    TAnnouncements()
    {
        Heard().clear();
        previous_ = QAccessible::installUpdateHandler(&Hear);
        if (QPlatformAccessibility* accessibility =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(true);
    }
    ~TAnnouncements()
    {
        if (QPlatformAccessibility* accessibility =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            accessibility->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    TAnnouncements(const TAnnouncements&) = delete;
    TAnnouncements& operator=(const TAnnouncements&) = delete;

    // Whether accessibility is on, which the platform may refuse.
    bool Listening() const { return QAccessible::isActive(); }
    // Everything said since the last Take, and forgotten.
    QStringList Take() { return std::exchange(Heard(), {}); }

private:
    static QStringList& Heard()
    {
        static QStringList heard;
        return heard;
    }
    static void Hear(QAccessibleEvent* event)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            Heard() << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
            return;
        }
#endif
        if (event->type() != QAccessible::ObjectShow)
            return;
        if (QAccessibleInterface* shown = event->accessibleInterface();
            shown != nullptr && shown->role() == QAccessible::Notification)
            Heard() << shown->text(QAccessible::Name);
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};
