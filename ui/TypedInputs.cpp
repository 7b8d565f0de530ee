/*
 * Shows figures and announces their changes, and remembers fields whose typed text is not yet
 * taken. Typing puts a field in typed_; leaving it, or TakeTyped, passes it to take_. It stays
 * listed until Taken or Clear is called, so a take that omits this is repeated.
 */
#include "ui/TypedInputs.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/PlainText.h"

#include <QEvent>
#include <QLineEdit>

namespace vopra {

QString CaptionOf(const QLineEdit* edit)
{
    return edit->accessibleName();
}

void ShowFigures(QWidget* window, const QList<QLineEdit*>& figures, const QStringList& texts)
{
    QStringList changed;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        // texts needs an entry for each figure; an unchanged one is neither rewritten nor spoken.
        if (figures[i]->text() == texts[i])
            continue;
        ShowFieldText(figures[i], texts[i]);
        figures[i]->setCursorPosition(0);
        if (figures[i]->isVisible() && !texts[i].isEmpty())
            changed << CaptionOf(figures[i]) + u' ' + texts[i];
    }
    if (window->isActiveWindow())
        Announce(window->focusWidget() ? window->focusWidget() : window, changed.join(QStringLiteral(", ")));
}

TTypedInputs::TTypedInputs(const QList<QLineEdit*>& edits, std::function<void(QLineEdit*)> take)
    : edits_(edits),
      take_(std::move(take))
{
    for (QLineEdit* edit : edits_) {
        // Qt emits textEdited for the user's edits but not for setText, so values set that way do
        // not count as typed.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (!typed_.contains(edit))
                typed_ << edit;
        });
        edit->installEventFilter(this);
    }
}

void TTypedInputs::TakeTyped()
{
    for (QLineEdit* edit : std::as_const(edits_)) {
        if (Typed(edit))
            take_(edit);
    }
}

bool TTypedInputs::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field after typing in it takes its text, as Enter does.
    if (event->type() == QEvent::FocusOut) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (Typed(edit))
            Application->Dispatch(watched, [this, edit] { take_(edit); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vopra
