#pragma once
// Fills the catalogue from the configuration file's reader. Finding the file, and what
// happens when it is missing, belong to the windows that read one; the report of a missing
// file is here.

#include "catalogue/Catalogue.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

namespace vopra {

// A catalogue file that cannot be used: terms out of their range, or a file that is no catalogue
// at all. The message names the file.
class ECatalogueError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ECatalogueError"; }
};

// Reads the service's terms (ReadTerms), then BookCount and PriceDate from section "General",
// then format N from section "Book<N>" for each such section below the count: only those are
// kept, so time and memory follow the file, not the count. Prices may use the locale's decimal
// separator, the full stop or the comma. BookIndex is not touched.
//
// Terms out of their range raise ECatalogueError before anything else is read.
//
// A negative count raises ERangeError "Range check error" and a catalogue that does not fit
// in memory EOutOfMemory "Out of memory"; both leave BookCount and PriceDate read and no
// format to show. An EOverflow from a price passes on, leaving that price and every format
// after it at their defaults. Each format read is reported to `progress`, which may stop the
// reading (EAbort).
void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue, const TProgress& progress = {});

// The terms of the file's [General] section. Each key is optional; one that is present with an
// empty value counts as absent. A value that cannot be read or lies outside its range, a price
// band with one of its two keys only, or MinPages not below MaxPages raises ECatalogueError
// naming the file, the key and what the key allows.
TTerms ReadTerms(TIniFile& IniFile);

// Raises ECatalogueError unless the file has a [General] section whose BookCount reads as a whole
// number: random bytes, an empty file or plain text are no catalogue, whatever their name.
void CheckIsCatalogue(TIniFile& IniFile);

// A catalogue file the user chose, read whole into a new catalogue: CheckIsCatalogue, then
// ReadCatalogue. A missing file raises EFOpenError with the missing-file message; the reading's
// errors pass on, and nothing read is kept.
TCatalogue ReadCatalogueFile(const QString& fileName, const TProgress& progress = {});
// The same, with the reading's errors that do not say which file it was naming it before them,
// as the refusals of a file do: "FILE: Range check error."
TCatalogue ReadNamedCatalogueFile(const QString& fileName, const TProgress& progress = {});

// "Configuration file FILENAME could not be found."
QString MissingConfigurationText(const QString& fileName);

} // namespace vopra
