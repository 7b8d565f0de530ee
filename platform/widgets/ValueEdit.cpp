/*
 * Presents a number field to screen readers as editable text and as a value at once. The field's
 * constructor installs a factory with Qt; when Qt asks for the field's accessible object, the
 * factory makes an adapter that keeps no copy of the text but reads and writes the live field.
 * Value requests go on to the field's virtual Accessible methods, so a subclass changes what is
 * reported by overriding those and leaves the adapter alone. In the other direction the field
 * itself announces a changed value.
 */
#include "platform/widgets/ValueEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>

namespace vopra {

namespace {

// The field as a screen reader sees it: an editable text, as Qt reports any text field, and a
// value. Qt's own interface for a text field cannot be extended, so the text is reported here
// from the field's public state.
class TValueEditAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessibleValueInterface {
public:
    explicit TValueEditAccessible(TValueEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    TValueEdit* Field() const { return static_cast<TValueEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt turns the returned void pointer straight back into the interface it asked for. Each
        // base sits at its own address inside this object, so the casts must name the exact base;
        // a bare "this" would point at the wrong one.
        switch (type) {
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
        default: return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        // The fallbacks run in order: the field's text for Value, then what the widget was given,
        // then the placeholder for a description that is still empty.
        QString text = t == QAccessible::Value ? Field()->text() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = Field()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        // QLineEdit::setText also works on a read-only field, so the check has to be made here.
        if (t == QAccessible::Value && !Field()->isReadOnly())
            Field()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (Field()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Field()->hasSelectedText())
            return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length: offsets 2 and 5 become start 2, length 3. Reversed
        // offsets give a negative length, which selects backwards from the start.
        if (selectionIndex == 0)
            Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // Without this, offsets reversed by one would pass a length of -1, which QString::mid
        // takes as the rest of the text.
        if (startOffset > endOffset)
            return {};
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from where the field shows its cursor, which includes its margins and scroll.
        const QString text = Field()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Field()->font());
        const QRect cursor = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The x at which the text begins, found by going back from the cursor over the text before
        // it; it may lie left of the field when the text is scrolled. With the cursor at position
        // 2, its centre at x 30 and digits 8 pixels wide, the text begins at 14 and the character
        // at offset 1 at 22.
        const int origin =
            cursor.center().x() - metrics.horizontalAdvance(text.left(Field()->cursorPosition()));
        const QRect local(origin + metrics.horizontalAdvance(text.left(offset)), cursor.top(),
                          metrics.horizontalAdvance(text.at(offset)), cursor.height());
        return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Field()->mapFromGlobal(point);
        return Field()->rect().contains(local) ? Field()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override
    {
        // QLineEdit scrolls to keep its cursor in view, so moving the cursor there brings the
        // start of the range into sight. A selection is lost by it.
        Field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // The whole text is one run in the field's one font. (An empty run at the offset, as Qt's
        // text fields report, makes a screen reader that reads by runs drop the last character.)
        const int count = characterCount();
        // An offset equal to the count is accepted: it is where the cursor stands after the last
        // character.
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Field()->isReadOnly())
            return;
        // Insertion comes here as an empty range and deletion as an empty text: on "125",
        // replacing 1 to 2 with "7" gives "175", and with nothing "15". The change goes through
        // setText, so textChanged fires, but no key press filter sees the new characters.
        Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
    }

    // Value.
    QVariant currentValue() const override { return Field()->AccessibleValue(); }
    void setCurrentValue(const QVariant& value) override { Field()->SetAccessibleValue(value); }
    QVariant maximumValue() const override { return Field()->AccessibleMaximum(); }
    QVariant minimumValue() const override { return Field()->AccessibleMinimum(); }
    QVariant minimumStepSize() const override { return Field()->AccessibleStep(); }
};

QAccessibleInterface* ValueEditAccessible(const QString& /*className*/, QObject* object)
{
    // Asked for the most derived class first, so this comes before Qt's text field.
    if (auto* field = qobject_cast<TValueEdit*>(object))
        return new TValueEditAccessible(field);
    // Null tells Qt that this factory does not know the object, so it goes on to the others.
    return nullptr;
}

} // namespace

TValueEdit::TValueEdit(QWidget* parent) : QLineEdit(parent)
{
    // Before the field's first accessibility event, which would make Qt's interface for it.
    static const bool accessible = (QAccessible::installFactory(ValueEditAccessible), true);
    (void)accessible;
}

QVariant TValueEdit::AccessibleValue() const
{
    // Calling an empty std::function would throw, so a field without ReadValue reports an invalid
    // QVariant.
    return ReadValue ? QVariant(ReadValue()) : QVariant();
}

void TValueEdit::NotifyValueChanged()
{
    // The event carries the value read at this moment, so call this after the text has changed.
    QAccessibleValueChangeEvent event(this, AccessibleValue());
    QAccessible::updateAccessibility(&event);
}

void TValueEdit::keyPressEvent(QKeyEvent* event)
{
    // Click runs the arrow's own step, so the arrow's guard against nested steps covers the
    // keyboard too: a key repeat that arrives while a step is still running is dropped. Without
    // Arrows, both keys go on to QLineEdit.
    if (Arrows && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        (event->key() == Qt::Key_Up ? Arrows->UpButton() : Arrows->DownButton())->Click();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace vopra
