#pragma once
// Text from a file or a file name shown as the text it is: Qt takes a tooltip, a label of
// automatic format and a mnemonic's '&' for markup of its own.

#include <QString>

class QLineEdit;
class QWidget;

namespace vopra {

// A tooltip that shows exactly `text`, its lines and spaces kept: `text` itself where Qt reads it
// as plain text, else escaped inside a paragraph that keeps its white space.
QString PlainToolTip(const QString& text);

// Makes `text` the tooltip of `widget` as PlainToolTip does. Where that is not `text` itself, it
// is the widget's accessible description too, which Qt would otherwise take from the tooltip as
// it is, markup and all. For widgets with no accessible description of their own.
void SetPlainToolTip(QWidget* widget, const QString& text);

// `text` as the caption of a control or a menu entry with a mnemonic, every '&' shown as itself.
QString MnemonicFree(QString text);

// Has every label under `root`, `root` too where it is one, show its text as plain text.
void ShowLabelsAsPlainText(QWidget* root);

// Shows `text` in `field`, with `tip` its own tooltip (SetPlainToolTip). Where the text does not
// fit, the field shows its beginning rather than its end, and the whole text comes first in the
// tooltip and the accessible description, `tip` on the next line; where it fits, the field shows
// it as it shows any text, with `tip` alone. A field on screen is measured at once and again
// whenever its width, font or style changes; a hidden one as it shows.
void ShowFieldText(QLineEdit* field, const QString& text, const QString& tip);

// The same with the field's own tooltip, the one it had when this was first called for it.
void ShowFieldText(QLineEdit* field, const QString& text);

// The same for the text the field shows already, whose tooltip becomes `tip`.
void ShowFieldTip(QLineEdit* field, const QString& tip);

} // namespace vopra
