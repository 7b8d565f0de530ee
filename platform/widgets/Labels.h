#pragma once

class QLabel;
class QString;
class QWidget;

namespace vopra {

// Sizes a label to its caption in its own font, as labels designed to fit their captions do: a
// right-aligned label keeps its right edge, any other its left edge, so captions still end or
// start where they were designed to when the font's widths differ. The designed height stays.
void AutoSizeLabel(QLabel* label);

// The same for every label under `root`.
void AutoSizeLabels(QWidget* root);

// Sets a right-aligned label's caption to `head` followed by `tail` and sizes it as AutoSizeLabel
// does; where it would then reach left of `leftmost`, `head` is cut short with an ellipsis until
// it does not. `head` is a plain text, from a file too: shown isolated (Isolated), each '&' as
// itself where the label has a mnemonic. Returns whether it was cut.
bool ShowCaptionWithin(QLabel* label, const QString& head, const QString& tail, int leftmost);

} // namespace vopra
