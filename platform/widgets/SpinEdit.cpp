#include "platform/widgets/SpinEdit.h"

#include "platform/FormatSettings.h"
#include "platform/StrToInt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

namespace vopra {

namespace {

// The characters a key may type into the field. Control characters pass because they are the
// editing commands (Backspace, the clipboard shortcuts); DEL is the Delete key on some platforms,
// not a character. Carriage return is Enter, which the field drops.
bool IsTypeable(const QString& text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\r')
            return false;
        if (code < 32 || code == 0x7F)
            continue;
        if ((code >= u'0' && code <= u'9') || code == u'+' || code == u'-'
            || c == FormatSettings.DecimalSeparator)
            continue;
        return false;
    }
    return true;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : TValueEdit(parent), button_(new TSpinButton(this))
{
    button_->setObjectName(QStringLiteral("Button"));
    // The arrows' steps already run inside Application->Dispatch.
    button_->OnUpClick = [this](QObject*) { Step(Increment); };
    button_->OnDownClick = [this](QObject*) { Step(-qint64{Increment}); };
    // The arrows take no focus, so Qt's click focus passes a press on them up to the field:
    // pressing an arrow brings the focus here, never to the arrow.
    setTextMargins(0, 0, ArrowsWidth, 0);
    // Only digits belong here, and with no input method every character arrives as a key press
    // and goes through the typing filter.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(QStringLiteral("0"));

    // textChanged comes for every change and only for a change, whether typed or written.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!OnChange)
            return;
        Application->Dispatch(this, [this] {
            const TNotifyEvent handler = OnChange;
            handler(this);
        });
    });
    ArrangeButton();
}

qint32 TSpinEdit::Value() const
{
    return StrToIntDef(text(), MinValue);
}

void TSpinEdit::SetValue(qint32 value)
{
    Write(value);
}

// Without bounds (equal bounds) any 32-bit value goes.
QVariant TSpinEdit::AccessibleMinimum() const
{
    return MaxValue != MinValue ? MinValue : std::numeric_limits<qint32>::min();
}

QVariant TSpinEdit::AccessibleMaximum() const
{
    return MaxValue != MinValue ? MaxValue : std::numeric_limits<qint32>::max();
}

void TSpinEdit::SetAccessibleValue(const QVariant& value)
{
    bool number = false;
    const qint64 wanted = value.toLongLong(&number);
    if (number && !isReadOnly())
        Write(wanted);
}

qint32 TSpinEdit::CheckValue(qint64 value) const
{
    if (MaxValue != MinValue) {
        if (value < MinValue)
            value = MinValue;
        else if (value > MaxValue)
            value = MaxValue;
    }
    // Unbounded, a step past the 32-bit range wraps around, as integer arithmetic would.
    return static_cast<qint32>(static_cast<quint32>(value));
}

void TSpinEdit::Write(qint64 value)
{
    const QString written = QString::number(CheckValue(value));
    // setText would also reset the cursor and the undo history for nothing.
    if (written != text())
        setText(written);
}

void TSpinEdit::Step(qint64 delta)
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    const QString before = text();
    Write(qint64{Value()} + delta);
    // A typed change is heard as it is typed; a step's new text comes from no key.
    if (text() != before)
        NotifyValueChanged();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        Step(Increment);
        event->accept();
        return;
    case Qt::Key_Down:
        Step(-qint64{Increment});
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        event->accept();
        return;
    default: break;
    }
    // Ctrl with a key is a command (copy, paste, select all), whatever text the platform
    // attaches to it, and QLineEdit never types it. Ctrl with Alt is AltGr on some keyboards,
    // which types characters, so that goes through the filter.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    if (!command && !IsTypeable(event->text())) {
        QApplication::beep();
        event->accept();
        return;
    }
    TValueEdit::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the window corrects the value. A popup menu, or another
    // window becoming active, leaves the field as the window's focused control, so it is left
    // alone then; it is corrected when the focus really moves on.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    const qint32 value = Value();
    if (CheckValue(value) != value)
        Write(value);
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    ArrangeButton();
}

void TSpinEdit::ArrangeButton()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = option.lineWidth;
    const int top = qMax((height() - ArrowsHeight) / 2, 0);
    button_->setGeometry(width() - frame - ArrowsWidth, top, ArrowsWidth, qMin(ArrowsHeight, height()));
}

} // namespace vopra
