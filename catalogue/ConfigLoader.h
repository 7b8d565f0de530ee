#pragma once
// Fills the catalogue from the configuration file's reader. Finding the file, and what
// happens when it is missing, belong to the main window.

#include "catalogue/Catalogue.h"
#include "platform/IniFile.h"

namespace vopra {

// Reads BookCount and PriceDate from section "General", sizes Books to BookCount new
// formats and fills format N from section "Book<N>". BookIndex is not touched.
//
// A negative count raises ERangeError "Range check error", and a count whose formats would
// not fit in this machine's physical memory raises EOutOfMemory "Out of memory"; both leave
// BookCount and PriceDate read and Books empty. An EOverflow from a price passes on, leaving
// that price and everything read after it at their defaults.
void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue);

} // namespace vopra
