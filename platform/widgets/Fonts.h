#pragma once

#include <QFont>

namespace vopra {

// The windows' font, "Tahoma" at the given pixel height. Where the system has no "Tahoma", the
// metric-compatible one that Debian's fonts-wine package installs outside the font path is
// registered on first use.
QFont DesignFont(int pixelSize, bool bold = false);

} // namespace vopra
