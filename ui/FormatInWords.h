#pragma once

#include "catalogue/Book.h"

#include <QString>

namespace vopra {

// The format's names that are not empty, as the first line of the windows beside the main window
// shows them ("Standard, Paperback"), each isolated from the others and from the words after them.
QString FormatInWords(const TBook& book);
// The same for the main window's current format, "No format" where it has none.
QString FormatInWords(const TBook* book);

} // namespace vopra
