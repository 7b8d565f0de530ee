#pragma once
// Icons drawn from vector art whose images for the standard scales were rendered at build time.

#include <QIcon>
#include <QString>

namespace vopra {

// The pixel sizes rendered at build time: a 16-pixel button icon at the scales 1, 1.5 and 2.
inline constexpr int BakedIconSizes[] = {16, 24, 32};

// The icon of the SVG file `svgPath` (":/icons/<name>.svg"). At the baked sizes its images are
// the ones Qt's SVG icon engine rendered at build time (":/icons/baked/<name>@<size>.argb"),
// used as they are; at every other size, and for an icon asked for in its "on" state, the art
// is rendered by that engine, loaded only then. Modes other than Normal are made from the image
// by the style, as that engine does, so the icon is the same to the last bit either way.
QIcon BakedIcon(const QString& svgPath);

} // namespace vopra
