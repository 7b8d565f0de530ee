#pragma once
// Fills the catalogue from the configuration file's reader. Finding the file, and what
// happens when it is missing, belong to the windows that read one; the report of a missing
// file is here.

#include "catalogue/Catalogue.h"
#include "platform/IniFile.h"

namespace vopra {

// Reads BookCount and PriceDate from section "General", then format N from section "Book<N>"
// for each such section below the count: only those are kept, so time and memory follow the
// file, not the count. Prices may use the locale's decimal separator, the full stop or the comma.
// BookIndex is not touched.
//
// A negative count raises ERangeError "Range check error" and a catalogue that does not fit
// in memory EOutOfMemory "Out of memory"; both leave BookCount and PriceDate read and no
// format to show. An EOverflow from a price passes on, leaving that price and every format
// after it at their defaults.
void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue);

// "Configuration file FILENAME could not be found."
QString MissingConfigurationText(const QString& fileName);

} // namespace vopra
