#pragma once

class QWidget;

namespace vopra {

// Sizes every label under `root` to its caption in its own font, as labels designed to fit
// their captions do: a right-aligned label keeps its right edge, any other its left edge, so
// captions still end where they were designed to when the font's widths differ.
void AutoSizeLabels(QWidget* root);

} // namespace vopra
