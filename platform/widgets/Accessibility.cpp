#include "platform/widgets/Accessibility.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vopra {

namespace {

// Tells of the view's current cell as the focus.
void ReportCurrentCell(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!current.isValid() || !cells)
        return;
    QAccessibleInterface* cell = cells->cellAt(current.row(), current.column());
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

// Runs `report` on the control each time it takes the focus while assistive technology listens,
// after Qt has told of the control itself, which it does once the focus event is handled.
template <class Control>
class TAfterFocusIn : public QObject {
public:
    TAfterFocusIn(Control* control, void (*report)(Control*)) : QObject(control), report_(report)
    {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            QPointer<Control> control = static_cast<Control*>(watched);
            QTimer::singleShot(0, this, [control, report = report_] {
                if (control && control->hasFocus())
                    report(control);
            });
        }
        return false;
    }

private:
    void (*report_)(Control*);
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The words a window has screen readers say, for Qt releases without announcements. Only screen
// readers see it: a notification, which they speak as it is shown, that is never on the screen.
struct TSpokenNotice : QObject {
    using QObject::QObject;
    QString words;
};

class TSpokenNoticeInterface : public QAccessibleObject {
public:
    explicit TSpokenNoticeInterface(TSpokenNotice* notice) : QAccessibleObject(notice) {}

    QWindow* window() const override
    {
        const auto* owner = qobject_cast<const QWidget*>(object()->parent());
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const TSpokenNotice*>(object())->words : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

TSpokenNotice* SpokenNoticeOf(QWidget* window)
{
    static const bool installed =
        (QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
             // Declared without Q_OBJECT, it is asked for as a plain QObject.
             auto* notice =
                 className == QLatin1StringView("QObject") ? dynamic_cast<TSpokenNotice*>(object) : nullptr;
             return notice ? new TSpokenNoticeInterface(notice) : nullptr;
         }),
         true);
    (void)installed;
    for (QObject* child : window->children())
        if (auto* notice = dynamic_cast<TSpokenNotice*>(child))
            return notice;
    return new TSpokenNotice(window);
}

// The box's caption, as its buddy label reports it, and its choice.
void AnnounceChoice(QComboBox* box)
{
    QString caption;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
        const auto labels = accessible->relations(QAccessible::Label);
        if (!labels.isEmpty())
            caption = labels.front().first->text(QAccessible::Name);
    }
    Announce(box, caption.isEmpty() ? box->currentText() : caption + u' ' + box->currentText());
}

// Speaks the box's caption and choice when it takes the focus and when its choice changes there.
void SpeakChoiceChanges(QComboBox* box)
{
    new TAfterFocusIn<QComboBox>(box, AnnounceChoice);
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
        if (box->hasFocus())
            AnnounceChoice(box);
    });
}
#endif

} // namespace

void ReportCurrentCellOnFocus(QAbstractItemView* view)
{
    new TAfterFocusIn<QAbstractItemView>(view, ReportCurrentCell);
}

void ReadCurrentCellAgain(QAbstractItemView* view)
{
    if (!view->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent renewed(view, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&renewed);
    ReportCurrentCell(view);
}

void Announce(QWidget* control, const QString& words)
{
    if (!QAccessible::isActive() || words.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(control, words);
    QAccessible::updateAccessibility(&announcement);
#else
    TSpokenNotice* notice = SpokenNoticeOf(control->window());
    notice->words = words;
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

void SpeakChoiceOf([[maybe_unused]] QComboBox* box)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    SpeakChoiceChanges(box);
#endif
}

void ReportPanelsAsGroupings()
{
    // Only a QFrame itself: labels, scroll areas and splitters are built on it.
    ReportWidgetsAs<QFrame, QAccessible::Grouping>();
}

} // namespace vopra
