// The INI reader and the catalogue loading over any file. A load ends normally or with one of
// its three documented errors; it never moves the position, and the position functions never
// show a format that the catalogue does not have.

#include "FuzzSupport.h"

#include "catalogue/ConfigLoader.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"

#include <cstdint>

using namespace vopra;

namespace {

// A format is shown only at a position the count allows.
void CheckShown(const TCatalogue& catalogue)
{
    const TBook* book = CurrentBook(catalogue);
    FUZZ_CHECK(book == nullptr || (catalogue.BookIndex >= 0 && catalogue.BookIndex < catalogue.BookCount),
               "a format shown at %d of %d", catalogue.BookIndex, catalogue.BookCount);
}

void Load(TIniFile& ini, QChar separator, qint32 index)
{
    FormatSettings.DecimalSeparator = separator;
    TCatalogue catalogue;
    catalogue.BookIndex = index;
    QString failure;
    try {
        ReadCatalogue(ini, catalogue);
    } catch (const ERangeError& e) {
        failure = e.Message;
        FUZZ_CHECK(e.Message == QStringLiteral("Range check error"), "%s", e.what());
        FUZZ_CHECK(catalogue.BookCount < 0, "range error for the count %d", catalogue.BookCount);
    } catch (const EOutOfMemory& e) {
        failure = e.Message;
        FUZZ_CHECK(e.Message == QStringLiteral("Out of memory"), "%s", e.what());
    } catch (const EOverflow& e) {
        FUZZ_CHECK(e.Message == QStringLiteral("Floating point overflow"), "%s", e.what());
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "undocumented error: %s", e.what());
    }
    FUZZ_CHECK(catalogue.BookIndex == index, "the load moved the position from %d to %d", index,
               catalogue.BookIndex);
    FUZZ_CHECK(catalogue.BookCount
                   == ini.ReadInteger(QStringLiteral("General"), QStringLiteral("BookCount"), 0),
               "BookCount %d is not the file's", catalogue.BookCount);
    if (!failure.isEmpty())
        FUZZ_CHECK(CurrentBook(catalogue) == nullptr, "a format shown after \"%s\"", qPrintable(failure));

    CheckShown(catalogue);
    if (failure.isEmpty() && catalogue.BookCount > 0 && index == 0) {
        // The first format is there and carries its section's texts.
        const TBook* first = CurrentBook(catalogue);
        FUZZ_CHECK(first != nullptr, "no first format of %d", catalogue.BookCount);
        FUZZ_CHECK(first->Quality
                       == ini.ReadString(QStringLiteral("Book0"), QStringLiteral("Quality"), QString()),
                   "Quality of format 0 is not its section's");
        FUZZ_CHECK(first->PaperSize
                       == ini.ReadString(QStringLiteral("Book0"), QStringLiteral("PaperSize"), QString()),
                   "PaperSize of format 0 is not its section's");
    }
    for (int step = 0; step < 3; ++step) {
        NextBook(catalogue);
        CheckShown(catalogue);
    }
    for (int step = 0; step < 5; ++step) {
        PreviousBook(catalogue);
        CheckShown(catalogue);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static TMemoryFile file;
    file.Write(data, size);
    // A fresh reader for each load: it reads the file on its first lookup.
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TIniFile ini(file.Path());
        Load(ini, separator, 0);
    }
    // A position the program never starts at still shows nothing outside the catalogue.
    TIniFile ini(file.Path());
    Load(ini, u'.', size > 0 ? qint32(data[0]) - 128 : 0);
    FormatSettings = TFormatSettings();
    return 0;
}
