#include "catalogue/ConfigLoader.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatSettings.h"
#include "platform/StrToFloat.h"
#include "platform/StrToInt.h"
#include "platform/VersionInfo.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <vector>

namespace vopra {

namespace {

// The indexes below `count` whose sections "Book<index>" the file holds, ascending: exactly the
// sections a read of every index from 0 to count - 1 would find. A section name can only match
// "Book<index>" when it ends in the index's plain decimal digits, since case folding maps no
// other character to an ASCII digit; the reader's own lookup then decides the rest.
QList<qint32> SectionsBelow(TIniFile& IniFile, qint32 count, const TProgress& progress)
{
    QList<qint32> numbers;
    const QList<QStringView> names = IniFile.SectionNames();
    qsizetype seen = 0;
    for (const QStringView name : names) {
        if (progress && ++seen % 8192 == 0)
            ReportProgress(progress, seen, names.size());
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

// A catalogue price by the decimal-number rule, as ReadCataloguePrice reads one; nullopt for a
// text no separator reads. A value beyond a double raises EOverflow.
std::optional<double> ParseCataloguePrice(const QString& text)
{
    TFormatSettings settings = FormatSettings;
    long double value = 0;
    for (const QChar separator : {FormatSettings.DecimalSeparator, QChar(u'.'), QChar(u',')}) {
        settings.DecimalSeparator = separator;
        if (TryStrToFloat(text, value, settings))
            return StoreDouble(value);
    }
    return std::nullopt;
}

// A catalogue price by the decimal-number rule with the locale's separator, or else with the
// full stop or the comma, so that a catalogue reads alike whichever separator it was written
// with. Empty or invalid texts give `fallback`; a value beyond a double raises EOverflow.
double ReadCataloguePrice(TIniFile& IniFile, const QString& section, const QString& key, double fallback)
{
    const QString text = IniFile.ReadString(section, key, QString());
    if (text.isEmpty())
        return fallback;
    return ParseCataloguePrice(text).value_or(fallback);
}

// Fills a format for each of BookNumbers, in order.
void ReadSections(TIniFile& IniFile, TCatalogue& catalogue, const TProgress& progress)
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
        ReportProgress(progress, catalogue.Books.size(), catalogue.BookNumbers.size());
    }
}

// A character that a message cannot show as it stands: one that would reorder or hide the text
// around it (a direction mark, a zero-width character), break its line, or is no character.
bool IsShownByCode(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

bool HasFormatCharacter(const QList<uint>& codes)
{
    return std::any_of(codes.cbegin(), codes.cend(),
                       [](uint code) { return QChar::category(char32_t(code)) == QChar::Other_Format; });
}

// The [General] keys of the terms, read one by one; each bad value raises with its range.
class TTermsReader {
public:
    explicit TTermsReader(TIniFile& IniFile) : IniFile_(IniFile) {}

    // The key's text; empty for an absent key and for an empty value alike.
    QString Text(const QString& key)
    {
        return IniFile_.ReadString(QStringLiteral("General"), key, QString());
    }

    [[noreturn]] void Refuse(const QString& key, const QString& text, const QString& allowed) const
    {
        throw ECatalogueError(QStringLiteral("The catalogue file %1 has %2=%3 in [General]: %2 must be %4.")
                                  .arg(IniFile_.FileName(), key, QuotedValue(text), allowed));
    }

    std::optional<TDecimal> Fraction(const QString& key, const QString& allowed,
                                     const std::function<bool(const TDecimal&)>& inRange)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<TDecimal> value = TDecimal::Parse(text);
        if (!value || !inRange(*value))
            Refuse(key, text, allowed);
        return value;
    }

    std::optional<qint32> Whole(const QString& key, qint32 low, qint32 high, const QString& allowed)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        qint32 value = 0;
        if (!TryStrToInt(text, value) || value < low || value > high)
            Refuse(key, text, allowed);
        return value;
    }

private:
    TIniFile& IniFile_;
};

} // namespace

TTerms ReadTerms(TIniFile& IniFile)
{
    TTermsReader reader(IniFile);
    TTerms terms;
    const TDecimal zero = *TDecimal::Parse(u"0");
    const TDecimal one = *TDecimal::Parse(u"1");
    const auto belowOne = [&](const TDecimal& value) { return value.Compare(one) < 0; };

    // Both by code point: a digit, a space or a format character may lie outside the basic plane,
    // as a surrogate pair. A format character would turn the amounts beside the text around
    // (U+202E) or hide what the text holds (U+200B).
    const QString service = reader.Text(QStringLiteral("Service"));
    const QList<uint> name = service.toUcs4();
    if (name.size() > 40 || HasFormatCharacter(name))
        reader.Refuse(QStringLiteral("Service"), service,
                      QStringLiteral("a name of 1 to 40 characters with no invisible format character (such "
                                     "as a direction mark)"));
    terms.SetService(service);

    const QString currency = reader.Text(QStringLiteral("Currency"));
    const QList<uint> symbol = currency.toUcs4();
    const bool badSymbol =
        HasFormatCharacter(symbol) || std::any_of(symbol.cbegin(), symbol.cend(), [](uint c) {
            const auto code = static_cast<char32_t>(c);
            return QChar::isDigit(code) || QChar::isSpace(code)
                   || QChar::category(code) == QChar::Other_Control || code == U'+' || code == U'-'
                   || code == U'\u2212' || code == U'.' || code == U',';
        });
    if (symbol.size() > 8 || badSymbol)
        reader.Refuse(QStringLiteral("Currency"), currency,
                      QStringLiteral("a symbol of 1 to 8 characters with no digit, sign, full stop, comma, "
                                     "space or invisible format character (such as a direction mark)"));
    const std::optional<qint32> after =
        reader.Whole(QStringLiteral("CurrencyAfter"), 0, 1, QStringLiteral("0 or 1"));
    terms.SetCurrency(currency, after.value_or(0) == 1);

    terms.SetSalesTax(reader.Fraction(QStringLiteral("SalesTax"),
                                      QStringLiteral("a decimal fraction from 0 up to but not including 1, "
                                                     "such as 0.07 for a tax of 7 %"),
                                      belowOne));
    const std::optional<TDecimal> rate =
        reader.Fraction(QStringLiteral("DistributionRate"),
                        QStringLiteral("a decimal fraction from 0 up to but not including 1"), belowOne);
    terms.SetDistributionRate(rate);

    const QString belowText = reader.Text(QStringLiteral("LowPriceBelow"));
    std::optional<double> below;
    if (!belowText.isEmpty()) {
        try {
            below = ParseCataloguePrice(belowText);
        } catch (const EOverflow&) {
            below.reset();
        }
        if (!below || !(*below > 0))
            reader.Refuse(QStringLiteral("LowPriceBelow"), belowText, QStringLiteral("an amount above 0"));
    }
    const TDecimal baseRate = rate.value_or(*TDecimal::Parse(u"0.5"));
    const std::optional<TDecimal> bandRate = reader.Fraction(
        QStringLiteral("LowPriceDistributionRate"),
        QStringLiteral("a decimal fraction from the distribution rate %1 up to but not including 1")
            .arg(QuotedValue(baseRate.Text())),
        [&](const TDecimal& value) { return value.Compare(baseRate) >= 0 && belowOne(value); });
    if (below.has_value() != bandRate.has_value()) {
        const QString given =
            below ? QStringLiteral("LowPriceBelow") : QStringLiteral("LowPriceDistributionRate");
        const QString missing =
            below ? QStringLiteral("LowPriceDistributionRate") : QStringLiteral("LowPriceBelow");
        throw ECatalogueError(
            QStringLiteral("The catalogue file %1 has %2 in [General] but not %3: a price band "
                           "needs both, or neither.")
                .arg(IniFile.FileName(), given, missing));
    }
    terms.SetLowPriceBand(below, bandRate);

    terms.SetAuthorShare(reader.Fraction(
        QStringLiteral("AuthorShare"), QStringLiteral("a decimal fraction above 0 up to and including 1"),
        [&](const TDecimal& value) { return value.Compare(zero) > 0 && value.Compare(one) <= 0; }));

    const QString pagesAllowed = QStringLiteral("a whole number from %1 to 100000");
    terms.SetPagesInBasePrice(reader.Whole(QStringLiteral("PagesInBasePrice"), 0, 100000, pagesAllowed.arg(0))
                                  .value_or(terms.PagesInBasePrice()));
    const qint32 minPages =
        reader.Whole(QStringLiteral("MinPages"), 1, 100000, pagesAllowed.arg(1)).value_or(terms.MinPages());
    const qint32 maxPages =
        reader.Whole(QStringLiteral("MaxPages"), 1, 100000, pagesAllowed.arg(1)).value_or(terms.MaxPages());
    if (minPages >= maxPages)
        throw ECatalogueError(
            QStringLiteral("The catalogue file %1 has a page range from MinPages=%2 to "
                           "MaxPages=%3 in [General]: MinPages must be below MaxPages "
                           "(100 and 500 when not given).")
                .arg(IniFile.FileName(), QString::number(minPages), QString::number(maxPages)));
    terms.SetPageRange(minPages, maxPages);
    return terms;
}

void CheckIsCatalogue(TIniFile& IniFile)
{
    const QString general = QStringLiteral("General");
    qint32 count = 0;
    if (!IniFile.SectionExists(general)
        || !TryStrToInt(IniFile.ReadString(general, QStringLiteral("BookCount"), QString()), count))
        throw ECatalogueError(
            QStringLiteral("%1 is not a catalogue: it has no [General] section with a BookCount.")
                .arg(IniFile.FileName()));
}

void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue, const TProgress& progress)
{
    catalogue.Terms = ReadTerms(IniFile);
    const QString general = QStringLiteral("General");
    catalogue.BookCount = IniFile.ReadInteger(general, QStringLiteral("BookCount"), catalogue.BookCount);
    catalogue.PriceDate = IniFile.ReadString(general, QStringLiteral("PriceDate"), QString());
    catalogue.Books = QList<TBook>();
    catalogue.BookNumbers = QList<qint32>();
    catalogue.FormatCount = 0;
    if (catalogue.BookCount < 0)
        throw ERangeError(QStringLiteral("Range check error"));

    try {
        // The sections are looked through in a third of the time the formats take to read.
        catalogue.BookNumbers = SectionsBelow(IniFile, catalogue.BookCount, ProgressSpan(progress, 0, 1, 3));
        catalogue.Books.reserve(catalogue.BookNumbers.size());
    } catch (const std::bad_alloc&) {
        catalogue.Books = QList<TBook>();
        catalogue.BookNumbers = QList<qint32>();
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
    catalogue.FormatCount = catalogue.BookCount;

    try {
        ReadSections(IniFile, catalogue, ProgressSpan(progress, 1, 3, 3));
    } catch (...) {
        // The formats not reached keep their default values, like formats without a section.
        catalogue.BookNumbers.resize(catalogue.Books.size());
        throw;
    }
}

void ReadNamedCatalogue(const QString& fileName, TNamedIn namedIn, TCatalogue& catalogue,
                        const TProgress& progress)
{
    // One bar for the whole reading, its stretches by the time each takes: reading the bytes
    // (from the system's cache), decoding and indexing them, then the catalogue's sections and
    // formats.
    constexpr qint64 Read = 1;
    constexpr qint64 Indexed = 4;
    constexpr qint64 Whole = 10;
    TWholeFile file;
    try {
        file = ReadWholeFile(fileName, MaxCatalogueFileSize, ProgressSpan(progress, 0, Read, Whole));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
    switch (file.Failure) {
    case TFileFailure::None: break;
    case TFileFailure::Missing:
        throw EFOpenError(namedIn == TNamedIn::CommandLine
                              ? MissingConfigurationText(fileName)
                              : QStringLiteral("%1 no longer exists.").arg(fileName));
    case TFileFailure::Folder:
        throw EFOpenError(QStringLiteral("%1 is a folder, not a catalogue file.").arg(fileName));
    case TFileFailure::Pipe:
        throw EFOpenError(QStringLiteral("%1 is not a regular file: it is a named pipe.").arg(fileName));
    case TFileFailure::Socket:
        throw EFOpenError(QStringLiteral("%1 is not a regular file: it is a socket.").arg(fileName));
    case TFileFailure::Device:
        throw EFOpenError(QStringLiteral("%1 is not a regular file: it is a device.").arg(fileName));
    case TFileFailure::Unreadable:
        throw EFOpenError(
            QStringLiteral("%1 cannot be read: %2.").arg(fileName, SysErrorMessage(file.Error)));
    case TFileFailure::TooLarge:
        throw ECatalogueError(
            QStringLiteral("%1 is too large to be a catalogue: it holds %2 bytes, more than "
                           "the %3 MiB (%4 bytes) a catalogue may hold.")
                .arg(fileName, QString::number(file.Size),
                     QString::number(MaxCatalogueFileSize / (1024 * 1024)),
                     QString::number(MaxCatalogueFileSize)));
    }
    TIniFile IniFile(fileName, std::move(file.Bytes));
    IniFile.Load(ProgressSpan(progress, Read, Indexed, Whole));
    CheckIsCatalogue(IniFile);
    ReadCatalogue(IniFile, catalogue, ProgressSpan(progress, Indexed, Whole, Whole));
}

TCatalogue ReadCatalogueFile(const QString& fileName, const TProgress& progress)
{
    TCatalogue catalogue;
    ReadNamedCatalogue(fileName, TNamedIn::Dialog, catalogue, progress);
    return catalogue;
}

TCatalogue ReadNamedCatalogueFile(const QString& fileName, const TProgress& progress)
{
    const auto named = [&fileName](const Exception& e) {
        return fileName + QStringLiteral(": ") + e.Message;
    };
    try {
        return ReadCatalogueFile(fileName, progress);
    } catch (const ERangeError& e) {
        throw ERangeError(named(e));
    } catch (const EOverflow& e) {
        throw EOverflow(named(e));
    } catch (const EOutOfMemory& e) {
        throw EOutOfMemory(named(e));
    }
}

QString QuotedValue(QStringView text)
{
    constexpr qsizetype MaxQuoted = 60;
    // Each character as the message shows it, and how many characters that takes.
    struct TShown {
        QString Text;
        qsizetype Length;
    };
    std::vector<TShown> shown;
    qsizetype length = 0;
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        if (IsShownByCode(c)) {
            const QString name =
                QStringLiteral("<U+%1>").arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'));
            shown.push_back({name, name.size()});
        } else {
            shown.push_back({QString::fromUcs4(&c, 1), 1});
        }
        length += shown.back().Length;
    }
    QString quoted;
    if (length <= MaxQuoted) {
        for (const TShown& piece : shown)
            quoted += piece.Text;
        return quoted;
    }
    // Cut between characters, never inside the code of one, leaving room for the ellipsis.
    qsizetype kept = 0;
    for (const TShown& piece : shown) {
        if (kept + piece.Length > MaxQuoted - 1)
            break;
        quoted += piece.Text;
        kept += piece.Length;
    }
    return quoted + u'\u2026';
}

QString MissingConfigurationText(const QString& fileName)
{
    return QStringLiteral("Configuration file ") + fileName + QStringLiteral(" could not be found.");
}

} // namespace vopra
