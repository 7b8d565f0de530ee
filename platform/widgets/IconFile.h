#pragma once
// Loading a picture from an icon file (.ico). The file is read whole and closed at once, so the
// picture stays as it was however the file changes later.

#include <QImage>
#include <QSize>
#include <QString>

namespace vopra {

// The size of the system's large icons at 96 dpi, which the picture is chosen for.
inline constexpr QSize LargeIconSize{32, 32};

// The image of the icon file `fileName` (relative to the current directory) that best matches
// LargeIconSize: the nearest size, then the most colours up to the display's colour depth.
// Raises
//   EFOpenError      "Cannot open file "<full path>". <system description>"
//   EReadError       "Stream read error" for a file shorter than its six-byte header
//   EInvalidGraphic  "Icon image is not valid" for a header type above 1 or a broken directory,
//                    the image reader's own message for damaged image data
QImage LoadIconFile(const QString& fileName);

} // namespace vopra
