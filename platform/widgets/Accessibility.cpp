#include "platform/widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace vopra {

namespace {

QAccessibleInterface* PanelAccessible(const QString& className, QObject* object)
{
    // Only a QFrame itself: the classes built on it (labels, scroll areas, splitters) have
    // interfaces of their own, asked for by their own names before this one's.
    if (className != QLatin1String(QFrame::staticMetaObject.className()) || !object
        || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

} // namespace

void ReportPanelsAsGroupings()
{
    static const bool installed = (QAccessible::installFactory(PanelAccessible), true);
    (void)installed;
}

} // namespace vopra
