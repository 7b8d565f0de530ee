#pragma once
// Fills the catalogue from the configuration file's reader. Finding the file, and what
// happens when it is missing, belong to the windows that read one; the report of a missing
// file is here.

#include "catalogue/Catalogue.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

namespace vopra {

// A catalogue file that cannot be used: terms out of their range, or a file that is no catalogue
// at all. The message names the file, and where the reader refuses a value, the section and the
// key, which it carries too: Section as the reader names it ("General", "Book3", "Channel1"),
// Key the key refused ("DistributionRate", "Band2From"), and OtherKey the second key a refusal of
// two names (the one missing from a pair, MaxPages beside MinPages in a page range); each empty
// where the message names none (a section [Channel9], a file too large).
class ECatalogueError : public Exception {
public:
    explicit ECatalogueError(QString message, QString section = {}, QString key = {}, QString otherKey = {})
        : Exception(std::move(message)),
          Section(std::move(section)),
          Key(std::move(key)),
          OtherKey(std::move(otherKey))
    {}
    const char* ClassName() const noexcept override { return "ECatalogueError"; }

    QString Section;
    QString Key;
    QString OtherKey;
};

// Reads the service's terms (ReadTerms), the catalogue's channels (ChannelName in [General],
// then the sections "Channel1" to "Channel7") and the lengths of a book's size that [General]
// states for every format (Sizes), then BookCount and PriceDate from section "General", then
// format N from section "Book<N>" for each such section below the count: only those are kept, so
// time and memory follow the file, not the count. Every key is read as the table of
// CatalogueKeys.h says. Prices may use the decimal separator of `settings` (the user's locale's,
// in the windows), the full stop or the comma; a format's BasePrice or PricePerPage that does not
// read counts as 0 and is kept in UnreadPrices. BookIndex is not touched.
//
// Terms out of their range, a channel that cannot be used, and a length of [General] that does
// not read or lies outside its range raise ECatalogueError before anything else is read. So does
// a format whose own page range, pages in the base price, page bands or size cannot be used,
// naming its section: the formats read are dropped then, leaving no format to show.
//
// A negative count raises ERangeError "Range check error" and a catalogue that does not fit
// in memory EOutOfMemory "Out of memory"; both leave BookCount and PriceDate read and no
// format to show. An EOverflow from a price passes on, leaving that price and every format
// after it at their defaults. The look through the sections, then each format read, are
// reported to `progress`, which may stop the reading (EAbort).
void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue, const TFormatSettings& settings,
                   const TProgress& progress = {});

// The terms of the file's [General] section. Each key is optional; one that is present with an
// empty value counts as absent. A value that cannot be read or lies outside its range, a price
// band with one of its two keys only, or MinPages not below MaxPages raises ECatalogueError
// naming the file, the key and what the key allows. Amounts read as ReadCatalogue's prices.
TTerms ReadTerms(TIniFile& IniFile, const TFormatSettings& settings);

// Raises ECatalogueError unless the file has a [General] section whose BookCount reads as a whole
// number: random bytes, an empty file or plain text are no catalogue, whatever their name.
void CheckIsCatalogue(TIniFile& IniFile);

// The largest catalogue file a user may name: a file beyond it is refused before it is read.
inline constexpr qint64 MaxCatalogueFileSize = qint64(256) * 1024 * 1024;

// Where the user named a catalogue file, which decides what a name with no file says: one given
// on the command line "could not be found"; one chosen in a file dialog existed then, and so "no
// longer exists".
enum class TNamedIn { CommandLine, Dialog };

// Fills `catalogue` from a catalogue file the user named: the file is read whole at once and
// indexed, then CheckIsCatalogue, then ReadCatalogue. A file that cannot be read raises, naming
// the file and before anything of the catalogue changes: EFOpenError when it is not there (the
// missing-file message for the command line), is a folder, is no regular file (a pipe is never
// opened, a device never read) or the system refuses to open or read it ("cannot be read: " and
// the system's reason); ECatalogueError, naming its size, when it is larger than
// MaxCatalogueFileSize; EOutOfMemory when it does not fit in memory. The reading's errors pass on
// as ReadCatalogue's do. The reading of the bytes, their indexing and ReadCatalogue report to
// `progress` as stretches of one bar, so that a stop (EAbort) can be asked for at any of them;
// one before ReadCatalogue leaves the catalogue as it was.
void ReadNamedCatalogue(const QString& fileName, TNamedIn namedIn, TCatalogue& catalogue,
                        const TFormatSettings& settings, const TProgress& progress = {});
// The bytes of the catalogue file `fileName`, read whole as ReadNamedCatalogue reads them, with
// its refusals of a file that cannot be read (all of them but ReadCatalogue's), `progress` told
// of the reading alone.
QByteArray ReadCatalogueFileBytes(const QString& fileName, TNamedIn namedIn, const TProgress& progress = {});

// A catalogue file the user chose in a file dialog, read whole into a new catalogue by
// ReadNamedCatalogue; its errors pass on, and nothing read is kept.
TCatalogue ReadCatalogueFile(const QString& fileName, const TFormatSettings& settings,
                             const TProgress& progress = {});
// The same, with the reading's errors that do not say which file it was naming it before them,
// as the refusals of a file do: "FILE: Range check error."
TCatalogue ReadNamedCatalogueFile(const QString& fileName, const TFormatSettings& settings,
                                  const TProgress& progress = {});

// The message that the formats' prices of `catalogue`, read from `fileName`, did not read and
// count as 0: each one's section, key and text, the first ten of them and how many more; empty
// when every price read.
QString UnreadPricesText(const QString& fileName, const TCatalogue& catalogue);

// A value from a file as a message quotes it: a character that would reorder, hide or break the
// message's text is shown by its code ("<U+202E>"), and a value longer than 60 characters so shown
// is cut to 60 with "…".
QString QuotedValue(QStringView text);

// "Configuration file FILENAME could not be found."
QString MissingConfigurationText(const QString& fileName);

} // namespace vopra
