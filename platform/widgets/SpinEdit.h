#pragma once
// A number field with its own up and down arrows inside its right end. Its only store is the
// text: Value() reads the text with the program's integer syntax, MinValue standing for any text
// that does not convert, and is not clamped, so that what the user is typing counts as it is.
// Writes and steps are clamped to MinValue..MaxValue unless the two are equal; leaving the field
// for another control clamps the value read. OnChange comes once per actual change of the text.
// Screen readers read Value() as the field's value and hear each step that changes it.

#include "platform/widgets/Application.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/ValueEdit.h"

namespace vopra {

class TSpinEdit : public TValueEdit {
    Q_OBJECT
public:
    static constexpr int ArrowsWidth = 15;
    static constexpr int ArrowsHeight = 17;

    explicit TSpinEdit(QWidget* parent = nullptr);

    qint32 MinValue = 0;
    qint32 MaxValue = 0;
    qint32 Increment = 1;

    // Sender is the field.
    TNotifyEvent OnChange;

    qint32 Value() const;
    void SetValue(qint32 value);

    TSpinButton* Button() const { return button_; }

    QVariant AccessibleValue() const override { return Value(); }
    QVariant AccessibleMinimum() const override;
    QVariant AccessibleMaximum() const override;
    QVariant AccessibleStep() const override { return Increment; }
    void SetAccessibleValue(const QVariant& value) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Write(qint64 value);
    void Step(qint64 delta);
    qint32 CheckValue(qint64 value) const;
    void ArrangeButton();

    TSpinButton* button_;
};

} // namespace vopra
