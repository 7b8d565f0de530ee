#include "catalogue/ConfigLoader.h"

#include "platform/Exceptions.h"
#include "platform/SystemMemory.h"

#include <new>

namespace vopra {

namespace {

// A count read from the file can ask for far more than the machine has; trying to allocate
// it would end the program or leave it swapping, so such a count is refused up front.
bool FitsInMemory(qint32 count)
{
    const quint64 physical = PhysicalMemory();
    if (physical == 0)
        return true;
    return quint64(count) * sizeof(TBook) <= physical;
}

void SizeBooks(TCatalogue& catalogue)
{
    catalogue.Books = QList<TBook>();
    if (catalogue.BookCount < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    if (!FitsInMemory(catalogue.BookCount))
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    try {
        catalogue.Books.resize(catalogue.BookCount);
    } catch (const std::bad_alloc&) {
        catalogue.Books = QList<TBook>();
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
}

} // namespace

void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue)
{
    const QString general = QStringLiteral("General");
    catalogue.BookCount = IniFile.ReadInteger(general, QStringLiteral("BookCount"), catalogue.BookCount);
    catalogue.PriceDate = IniFile.ReadString(general, QStringLiteral("PriceDate"), QString());
    SizeBooks(catalogue);

    const QString quality = QStringLiteral("Quality");
    const QString style = QStringLiteral("Style");
    const QString color = QStringLiteral("Color");
    const QString paperColor = QStringLiteral("PaperColor");
    const QString paperWeight = QStringLiteral("PaperWeight");
    const QString paperSize = QStringLiteral("PaperSize");
    const QString basePrice = QStringLiteral("BasePrice");
    const QString pricePerPage = QStringLiteral("PricePerPage");
    for (qint32 n = 0; n < catalogue.BookCount; ++n) {
        const QString BookNumber = QStringLiteral("Book") + QString::number(n);
        // Every key of an absent section gives its default, which the new format already holds.
        if (!IniFile.SectionExists(BookNumber))
            continue;
        // Each value goes into the format as soon as it is read, so that an overflow in a
        // price leaves the fields read before it in place.
        TBook& book = catalogue.Books[n];
        book.Quality = IniFile.ReadString(BookNumber, quality, QString());
        book.Style = IniFile.ReadString(BookNumber, style, QString());
        book.Color = IniFile.ReadString(BookNumber, color, QString());
        book.PaperColor = IniFile.ReadString(BookNumber, paperColor, QString());
        book.PaperWeight = IniFile.ReadString(BookNumber, paperWeight, QString());
        book.PaperSize = IniFile.ReadString(BookNumber, paperSize, QString());
        book.BasePrice = IniFile.ReadFloat(BookNumber, basePrice, book.BasePrice);
        book.PricePerPage = IniFile.ReadFloat(BookNumber, pricePerPage, book.PricePerPage);
    }
}

} // namespace vopra
