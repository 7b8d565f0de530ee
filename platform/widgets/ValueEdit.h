#pragma once
// A text field that stands for a number. Screen readers see it as the text field it is, and
// beside its text read the number as its value (AccessibleValue), so that a step which changes
// the value is spoken (NotifyValueChanged) even though no key typed the new text. With Arrows
// set, Up and Down press those arrows, one step per press as a click makes, the keyboard's own
// repeat included.

#include "platform/widgets/SpinButton.h"

#include <QLineEdit>
#include <QVariant>

#include <functional>

namespace vopra {

class TValueEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TValueEdit(QWidget* parent = nullptr);

    // The arrows beside the field whose steps Up and Down make; none by default.
    TSpinButton* Arrows = nullptr;
    // The number the field stands for; without it the field has no value.
    std::function<double()> ReadValue;

    // What screen readers read: the value, its bounds and its step; an invalid QVariant for none.
    virtual QVariant AccessibleValue() const;
    virtual QVariant AccessibleMinimum() const { return {}; }
    virtual QVariant AccessibleMaximum() const { return {}; }
    virtual QVariant AccessibleStep() const { return {}; }
    // A screen reader sets the value; the field takes no value but what it shows.
    virtual void SetAccessibleValue(const QVariant& /*value*/) {}

    // Tells screen readers that the value has changed.
    void NotifyValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vopra
