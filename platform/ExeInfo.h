#pragma once

#include <QString>

namespace vopra {

// The full path of the running executable, as the system reports it (/proc/self/exe).
QString ExeName();

// The path with its extension changed: everything from the last "." of the file name part is
// replaced by `extension`; a file name without a "." gets it appended.
QString ChangeFileExt(const QString& path, const QString& extension);

// The application's default title: the executable's file name up to its first ".", every
// character after the first in lower case.
QString ApplicationTitle(const QString& exePath);

} // namespace vopra
