#include "catalogue/ConfigLoader.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatSettings.h"
#include "platform/StrToFloat.h"

#include <algorithm>
#include <new>

namespace vopra {

namespace {

// The indexes below `count` whose sections "Book<index>" the file holds, ascending: exactly the
// sections a read of every index from 0 to count - 1 would find. A section name can only match
// "Book<index>" when it ends in the index's plain decimal digits, since case folding maps no
// other character to an ASCII digit; the reader's own lookup then decides the rest.
QList<qint32> SectionsBelow(TIniFile& IniFile, qint32 count)
{
    QList<qint32> numbers;
    for (const QStringView name : IniFile.SectionNames()) {
        qsizetype first = name.size();
        while (first > 0 && name[first - 1] >= u'0' && name[first - 1] <= u'9')
            --first;
        const QStringView digits = name.sliced(first);
        if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0'))
            continue;
        const qint64 number = digits.toLongLong();
        if (number >= count)
            continue;
        const qint32 index = static_cast<qint32>(number);
        if (IniFile.SectionExists(QStringLiteral("Book") + QString::number(index)))
            numbers.append(index);
    }
    // Two spellings of one name ("Book7", "BOOK7") are one section of the reader.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A catalogue price by the decimal-number rule with the locale's separator, or else with the
// full stop or the comma, so that a catalogue reads alike whichever separator it was written
// with. Empty or invalid texts give `fallback`; a value beyond a double raises EOverflow.
double ReadCataloguePrice(TIniFile& IniFile, const QString& section, const QString& key, double fallback)
{
    const QString text = IniFile.ReadString(section, key, QString());
    if (text.isEmpty())
        return fallback;
    TFormatSettings settings = FormatSettings;
    long double value = 0;
    for (const QChar separator : {FormatSettings.DecimalSeparator, QChar(u'.'), QChar(u',')}) {
        settings.DecimalSeparator = separator;
        if (TryStrToFloat(text, value, settings))
            return StoreDouble(value);
    }
    return fallback;
}

// Fills a format for each of BookNumbers, in order.
void ReadSections(TIniFile& IniFile, TCatalogue& catalogue)
{
    const QString quality = QStringLiteral("Quality");
    const QString style = QStringLiteral("Style");
    const QString color = QStringLiteral("Color");
    const QString paperColor = QStringLiteral("PaperColor");
    const QString paperWeight = QStringLiteral("PaperWeight");
    const QString paperSize = QStringLiteral("PaperSize");
    const QString basePrice = QStringLiteral("BasePrice");
    const QString pricePerPage = QStringLiteral("PricePerPage");
    for (const qint32 n : catalogue.BookNumbers) {
        const QString BookNumber = QStringLiteral("Book") + QString::number(n);
        // Each value goes into the format as soon as it is read, so that an overflow in a
        // price leaves the fields read before it in place.
        TBook& book = catalogue.Books.emplace_back();
        book.Quality = IniFile.ReadString(BookNumber, quality, QString());
        book.Style = IniFile.ReadString(BookNumber, style, QString());
        book.Color = IniFile.ReadString(BookNumber, color, QString());
        book.PaperColor = IniFile.ReadString(BookNumber, paperColor, QString());
        book.PaperWeight = IniFile.ReadString(BookNumber, paperWeight, QString());
        book.PaperSize = IniFile.ReadString(BookNumber, paperSize, QString());
        book.BasePrice = ReadCataloguePrice(IniFile, BookNumber, basePrice, book.BasePrice);
        book.PricePerPage = ReadCataloguePrice(IniFile, BookNumber, pricePerPage, book.PricePerPage);
    }
}

} // namespace

void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue)
{
    const QString general = QStringLiteral("General");
    catalogue.BookCount = IniFile.ReadInteger(general, QStringLiteral("BookCount"), catalogue.BookCount);
    catalogue.PriceDate = IniFile.ReadString(general, QStringLiteral("PriceDate"), QString());
    catalogue.Books = QList<TBook>();
    catalogue.BookNumbers = QList<qint32>();
    catalogue.FormatCount = 0;
    if (catalogue.BookCount < 0)
        throw ERangeError(QStringLiteral("Range check error"));

    try {
        catalogue.BookNumbers = SectionsBelow(IniFile, catalogue.BookCount);
        catalogue.Books.reserve(catalogue.BookNumbers.size());
    } catch (const std::bad_alloc&) {
        catalogue.Books = QList<TBook>();
        catalogue.BookNumbers = QList<qint32>();
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
    catalogue.FormatCount = catalogue.BookCount;

    try {
        ReadSections(IniFile, catalogue);
    } catch (...) {
        // The formats not reached keep their default values, like formats without a section.
        catalogue.BookNumbers.resize(catalogue.Books.size());
        throw;
    }
}

QString MissingConfigurationText(const QString& fileName)
{
    return QStringLiteral("Configuration file ") + fileName + QStringLiteral(" could not be found.");
}

} // namespace vopra
