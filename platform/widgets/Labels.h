#pragma once

class QLabel;
class QWidget;

namespace vopra {

// Sizes a label to its caption in its own font, as labels designed to fit their captions do: a
// right-aligned label keeps its right edge, any other its left edge, so captions still end or
// start where they were designed to when the font's widths differ. The designed height stays.
void AutoSizeLabel(QLabel* label);

// The same for every label under `root`.
void AutoSizeLabels(QWidget* root);

} // namespace vopra
