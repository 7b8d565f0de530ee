#include "catalogue/ConfigLoader.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/Lengths.h"
#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatSettings.h"
#include "platform/StrToFloat.h"
#include "platform/StrToInt.h"
#include "platform/VersionInfo.h"
#include "platform/WholeFile.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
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
        if (IniFile.SectionExists(SectionName(TKeySection::Book, index)))
            numbers.append(index);
    }
    // Two spellings of one name ("Book7", "BOOK7") are one section of the reader.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A catalogue price by the decimal-number rule, as ReadCataloguePrice reads one; nullopt for a
// text no separator reads. A value beyond a double raises EOverflow.
std::optional<double> ParseCataloguePrice(const QString& text, const TFormatSettings& settings)
{
    TFormatSettings tried = settings;
    long double value = 0;
    for (const QChar separator : {settings.DecimalSeparator, QChar(u'.'), QChar(u',')}) {
        tried.DecimalSeparator = separator;
        if (TryStrToFloat(text, value, tried))
            return StoreDouble(value);
    }
    return std::nullopt;
}

// A format's price by the decimal-number rule with the separator of `settings`, or else with the
// full stop or the comma, so that a catalogue reads alike whichever separator it was written
// with. An empty text gives `fallback`; so does a text that does not read, which is recorded in
// `unread`. A value beyond a double raises EOverflow.
double ReadCataloguePrice(TIniFile& IniFile, const QString& section, const QString& key, double fallback,
                          QList<TUnreadPrice>& unread, const TFormatSettings& settings)
{
    const QString text = IniFile.ReadString(section, key, QString());
    if (text.isEmpty())
        return fallback;
    if (const std::optional<double> price = ParseCataloguePrice(text, settings))
        return *price;
    unread.append({section, key, text});
    return fallback;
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

// Whether a name breaks its key's rules: too long, counted by code point (a character beyond the
// basic plane is a surrogate pair), or with a format character, which would turn the amounts
// beside the text around (U+202E) or hide what the text holds (U+200B).
bool IsBadName(const QString& name, const TCatalogueKey& key)
{
    const QList<uint> codes = name.toUcs4();
    return codes.size() > key.High || HasFormatCharacter(codes);
}

using enum TKeySection;

// The keys of the table the reader takes by name.
constexpr const TCatalogueKey& BookCountKey = CatalogueKey(General, u"BookCount");
constexpr const TCatalogueKey& ServiceKey = CatalogueKey(General, u"Service");
constexpr const TCatalogueKey& CurrencyKey = CatalogueKey(General, u"Currency");
constexpr const TCatalogueKey& CurrencyAfterKey = CatalogueKey(General, u"CurrencyAfter");
constexpr const TCatalogueKey& SalesTaxKey = CatalogueKey(General, u"SalesTax");
constexpr const TCatalogueKey& RateKey = CatalogueKey(General, u"DistributionRate");
constexpr const TCatalogueKey& BelowKey = CatalogueKey(General, u"LowPriceBelow");
constexpr const TCatalogueKey& BandRateKey = CatalogueKey(General, u"LowPriceDistributionRate");
constexpr const TCatalogueKey& ShareKey = CatalogueKey(General, u"AuthorShare");
constexpr const TCatalogueKey& PagesInBaseKey = CatalogueKey(General, u"PagesInBasePrice");
constexpr const TCatalogueKey& MinPagesKey = CatalogueKey(General, u"MinPages");
constexpr const TCatalogueKey& MaxPagesKey = CatalogueKey(General, u"MaxPages");
constexpr const TCatalogueKey& ChannelNameKey = CatalogueKey(General, u"ChannelName");
constexpr const TCatalogueKey& BookPagesInBaseKey = CatalogueKey(Book, u"PagesInBasePrice");
constexpr const TCatalogueKey& BookMinPagesKey = CatalogueKey(Book, u"MinPages");
constexpr const TCatalogueKey& BookMaxPagesKey = CatalogueKey(Book, u"MaxPages");
constexpr const TCatalogueKey& BandFromKey = CatalogueKey(Book, u"From", true);
constexpr const TCatalogueKey& BandBaseKey = CatalogueKey(Book, u"BasePrice", true);
constexpr const TCatalogueKey& BandPerPageKey = CatalogueKey(Book, u"PricePerPage", true);
constexpr const TCatalogueKey& BandPagesInBaseKey = CatalogueKey(Book, u"PagesInBasePrice", true);
constexpr const TCatalogueKey& ChannelKey = CatalogueKey(Channel, u"Name");
constexpr const TCatalogueKey& ChannelRateKey = CatalogueKey(Channel, u"DistributionRate");
constexpr const TCatalogueKey& ChannelBelowKey = CatalogueKey(Channel, u"LowPriceBelow");
constexpr const TCatalogueKey& ChannelBandRateKey = CatalogueKey(Channel, u"LowPriceDistributionRate");
constexpr const TCatalogueKey& ThicknessKey = CatalogueKey(General, u"PageThickness");
constexpr const TCatalogueKey& SpineExtraKey = CatalogueKey(General, u"SpineExtra");
constexpr const TCatalogueKey& BleedKey = CatalogueKey(General, u"Bleed");
constexpr const TCatalogueKey& TrimSizeKey = CatalogueKey(Book, u"TrimSize");
constexpr const TCatalogueKey& BookThicknessKey = CatalogueKey(Book, u"PageThickness");
constexpr const TCatalogueKey& BookSpineExtraKey = CatalogueKey(Book, u"SpineExtra");
constexpr const TCatalogueKey& BookBleedKey = CatalogueKey(Book, u"Bleed");

// One section's keys, read one by one; each bad value raises ECatalogueError, naming the file,
// the section, the key and what the key allows.
class TSectionReader {
public:
    TSectionReader(TIniFile& IniFile, QString section, const TFormatSettings& settings)
        : IniFile_(IniFile),
          section_(std::move(section)),
          settings_(settings)
    {}

    // The key's text; empty for an absent key and for an empty value alike.
    QString Text(const QString& key) { return IniFile_.ReadString(section_, key, QString()); }

    [[noreturn]] void Refuse(const QString& key, const QString& text, const QString& allowed) const
    {
        throw ECatalogueError(QStringLiteral("The catalogue file %1 has %2=%3 in [%4]: %2 must be %5.")
                                  .arg(IniFile_.FileName(), key, QuotedValue(text), section_, allowed),
                              section_, key);
    }

    [[noreturn]] void RefuseMissing(const QString& key, const QString& allowed) const
    {
        throw ECatalogueError(QStringLiteral("The catalogue file %1 has no %2 in [%3]: %2 must be %4.")
                                  .arg(IniFile_.FileName(), key, section_, allowed),
                              section_, key);
    }

    // A key given without the one it goes with.
    [[noreturn]] void RefuseUnpaired(const QString& given, const QString& missing, const QString& why) const
    {
        throw ECatalogueError(QStringLiteral("The catalogue file %1 has %2 in [%3] but not %4: %5")
                                  .arg(IniFile_.FileName(), given, section_, missing, why),
                              section_, given, missing);
    }

    // A page range whose ends, each its key's or else `minDefault` and `maxDefault`, are no range.
    [[noreturn]] void RefusePageRange(const TCatalogueKey& minKey, qint32 minPages, qint32 minDefault,
                                      const TCatalogueKey& maxKey, qint32 maxPages, qint32 maxDefault) const
    {
        throw ECatalogueError(
            QStringLiteral("The catalogue file %1 has a page range from %2=%3 to %4=%5 in [%6]: %2 must be "
                           "below %4 (%7 and %8 when not given).")
                .arg(IniFile_.FileName(), KeyName(minKey), QString::number(minPages), KeyName(maxKey),
                     QString::number(maxPages), section_, QString::number(minDefault),
                     QString::number(maxDefault)),
            section_, KeyName(minKey), KeyName(maxKey));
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

    // A whole number from `low` to `high`, refused with what `entry` allows between them and then
    // `more`.
    std::optional<qint32> Whole(const QString& key, const QString& text, const TCatalogueKey& entry,
                                qint32 low, qint32 high, const QString& more = {}) const
    {
        if (text.isEmpty())
            return std::nullopt;
        qint32 value = 0;
        if (!TryStrToInt(text, value) || value < low || value > high)
            Refuse(key, text, AllowedText(entry, QString::number(low), QString::number(high)) + more);
        return value;
    }
    std::optional<qint32> Whole(const QString& key, const TCatalogueKey& entry)
    {
        return Whole(key, Text(key), entry, entry.Low, entry.High);
    }

    // An amount read as a format's prices are, above 0 or, `zero` allowed, not below it; a text
    // that does not read is refused, and so is a value beyond a double.
    std::optional<double> Amount(const QString& key, const QString& text, const TCatalogueKey& entry,
                                 bool zero) const
    {
        if (text.isEmpty())
            return std::nullopt;
        std::optional<double> value;
        try {
            value = ParseCataloguePrice(text, settings_);
        } catch (const EOverflow&) {
            value.reset();
        }
        if (!value || !(zero ? *value >= 0 : *value > 0))
            Refuse(key, text, AllowedText(entry));
        // A written "-0" is the amount 0.
        return *value == 0 ? 0.0 : *value;
    }

    // A length with its unit, or a trim size, within what `entry` allows; nullopt when not given.
    std::optional<TLength> Length(const QString& key, const TCatalogueKey& entry)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<TLength> length = ParseLength(text);
        if (!length || !LengthAllowed(*length, entry))
            Refuse(key, text, AllowedText(entry));
        return length;
    }
    std::optional<TTrimSize> TrimSize(const QString& key, const TCatalogueKey& entry)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<TTrimSize> size = ParseTrimSize(text);
        if (!size || !TrimSizeAllowed(*size, entry))
            Refuse(key, text, AllowedText(entry));
        return size;
    }

    // A name by its key's rules; nullopt when not given.
    std::optional<QString> Name(const QString& key, const TCatalogueKey& entry)
    {
        const QString text = Text(key);
        if (text.isEmpty())
            return std::nullopt;
        if (IsBadName(text, entry))
            Refuse(key, text, AllowedText(entry));
        return text;
    }

private:
    TIniFile& IniFile_;
    QString section_;
    const TFormatSettings& settings_;
};

const TDecimal& Zero()
{
    static const TDecimal zero = *TDecimal::Parse(u"0");
    return zero;
}

const TDecimal& One()
{
    static const TDecimal one = *TDecimal::Parse(u"1");
    return one;
}

bool BelowOne(const TDecimal& value)
{
    return value.Compare(One()) < 0;
}

// A section's price band: both keys or neither, its rate from the section's distribution rate
// `rate` up to but not including 1.
void ReadLowPriceBand(TSectionReader& reader, const TCatalogueKey& belowKey, const TCatalogueKey& rateKey,
                      const TDecimal& rate, TTerms& terms)
{
    const QString belowName = KeyName(belowKey);
    const QString rateName = KeyName(rateKey);
    const std::optional<double> below = reader.Amount(belowName, reader.Text(belowName), belowKey, false);
    const std::optional<TDecimal> bandRate =
        reader.Fraction(rateName, AllowedText(rateKey, QuotedValue(rate.Text())),
                        [&](const TDecimal& value) { return value.Compare(rate) >= 0 && BelowOne(value); });
    if (below.has_value() != bandRate.has_value())
        reader.RefuseUnpaired(below ? belowName : rateName, below ? rateName : belowName,
                              QStringLiteral("a price band needs both, or neither."));
    terms.SetLowPriceBand(below, bandRate);
}

// The numbers N of the file's sections [Channel<N>], ascending. As for the formats' sections,
// only a name ending in plain decimal digits names one.
QList<qint64> ChannelSections(TIniFile& IniFile)
{
    const QString stem = SectionStem(Channel);
    QList<qint64> numbers;
    for (const QStringView name : IniFile.SectionNames()) {
        qsizetype first = name.size();
        while (first > 0 && name[first - 1] >= u'0' && name[first - 1] <= u'9')
            --first;
        const QStringView digits = name.sliced(first);
        if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == u'0')
            || name.first(first).compare(stem, Qt::CaseInsensitive) != 0)
            continue;
        const qint64 number = digits.toLongLong();
        if (IniFile.SectionExists(SectionName(Channel, number)))
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The name [General] gives its channel, its ChannelName; empty where it gives none.
QString ReadChannelName(TIniFile& IniFile, const TFormatSettings& settings)
{
    TSectionReader general(IniFile, SectionName(General), settings);
    return general.Name(KeyName(ChannelNameKey), ChannelNameKey).value_or(QString());
}

// The catalogue's channels: the first, of the [General] terms and named `firstName`, then one for
// each section [Channel1] to [Channel7], each with its own distribution on `terms`.
QList<TChannel> ReadChannels(TIniFile& IniFile, const TTerms& terms, const QString& firstName,
                             const TFormatSettings& settings)
{
    QList<TChannel> channels;
    channels.append({firstName, terms});

    const QList<qint64> numbers = ChannelSections(IniFile);
    const QString rule = QStringLiteral("a catalogue's channels are [%1] to [%2], numbered without a gap.")
                             .arg(SectionName(Channel, 1), SectionName(Channel, MaxChannels));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] < 1 || numbers[i] > MaxChannels)
            throw ECatalogueError(QStringLiteral("The catalogue file %1 has a section [%2]: %3")
                                      .arg(IniFile.FileName(), SectionName(Channel, numbers[i]), rule),
                                  SectionName(Channel, numbers[i]));
    }
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != i + 1)
            throw ECatalogueError(QStringLiteral("The catalogue file %1 has a section [%2] but not [%3]: %4")
                                      .arg(IniFile.FileName(), SectionName(Channel, numbers[i]),
                                           SectionName(Channel, i + 1), rule),
                                  SectionName(Channel, numbers[i]));
    }

    const QString nameKey = KeyName(ChannelKey);
    const QString rateKey = KeyName(ChannelRateKey);
    for (const qint64 number : numbers) {
        TSectionReader reader(IniFile, SectionName(Channel, number), settings);
        const std::optional<QString> name = reader.Name(nameKey, ChannelKey);
        if (!name)
            reader.RefuseMissing(nameKey, AllowedText(ChannelKey));
        for (const TChannel& other : std::as_const(channels)) {
            if (other.Name == *name)
                reader.Refuse(nameKey, *name,
                              QStringLiteral("a name that no other channel of the catalogue has"));
        }
        const std::optional<TDecimal> rate = reader.Fraction(rateKey, AllowedText(ChannelRateKey), BelowOne);
        if (!rate)
            reader.RefuseMissing(rateKey, AllowedText(ChannelRateKey));
        // A term of [General] written here would not apply: refused, not passed over.
        for (const TCatalogueKey& key : AllCatalogueKeys()) {
            if (key.Section != TKeySection::General)
                continue;
            const QString termKey = KeyName(key);
            const bool channelKey = std::any_of(
                AllCatalogueKeys().begin(), AllCatalogueKeys().end(), [&termKey](const TCatalogueKey& own) {
                    return own.Section == TKeySection::Channel && KeyName(own) == termKey;
                });
            if (const QString text = reader.Text(termKey); !channelKey && !text.isEmpty()) {
                // A book's size is no term: it is the formats', so the message says where it goes.
                const QString where =
                    key.Kind == TKeyKind::Length
                        ? QStringLiteral("a book's size is stated in [%1] or in a format's [%2N].")
                              .arg(SectionName(General), SectionStem(Book))
                        : QStringLiteral("every other term is the catalogue's, in [%1].")
                              .arg(SectionName(General));
                throw ECatalogueError(
                    QStringLiteral(
                        "The catalogue file %1 has %2=%3 in [%4]: a channel states only its %5, %6 "
                        "and its own %7 and %8; %9")
                        .arg(IniFile.FileName(), termKey, QuotedValue(text), SectionName(Channel, number),
                             nameKey, rateKey, KeyName(ChannelBelowKey), KeyName(ChannelBandRateKey), where),
                    SectionName(Channel, number), termKey);
            }
        }
        TChannel& channel = channels.emplace_back(TChannel{*name, terms});
        channel.Terms.SetDistributionRate(rate);
        // Never the [General] band: a channel without one has none.
        ReadLowPriceBand(reader, ChannelBelowKey, ChannelBandRateKey, *rate, channel.Terms);
    }
    return channels;
}

// The names of a format's keys, made once for all the formats.
struct TFormatKeys {
    QString Quality = KeyName(CatalogueKey(Book, u"Quality"));
    QString Style = KeyName(CatalogueKey(Book, u"Style"));
    QString Color = KeyName(CatalogueKey(Book, u"Color"));
    QString PaperColor = KeyName(CatalogueKey(Book, u"PaperColor"));
    QString PaperWeight = KeyName(CatalogueKey(Book, u"PaperWeight"));
    QString PaperSize = KeyName(CatalogueKey(Book, u"PaperSize"));
    QString BasePrice = KeyName(CatalogueKey(Book, u"BasePrice"));
    QString PricePerPage = KeyName(CatalogueKey(Book, u"PricePerPage"));
    QString PagesInBasePrice = KeyName(BookPagesInBaseKey);
    QString MinPages = KeyName(BookMinPagesKey);
    QString MaxPages = KeyName(BookMaxPagesKey);
    QString TrimSize = KeyName(TrimSizeKey);
    QString PageThickness = KeyName(BookThicknessKey);
    QString SpineExtra = KeyName(BookSpineExtraKey);
    QString Bleed = KeyName(BookBleedKey);
    // Each band's From, BasePrice, PricePerPage and PagesInBasePrice.
    std::array<std::array<QString, 4>, MaxBands> Bands;
    // The keys every format has had: its names and its two prices.
    std::array<const QString*, 8> Plain{&Quality,     &Style,     &Color,     &PaperColor,
                                        &PaperWeight, &PaperSize, &BasePrice, &PricePerPage};

    TFormatKeys()
    {
        for (int band = 1; band <= MaxBands; ++band)
            Bands[band - 1] = {KeyName(BandFromKey, band), KeyName(BandBaseKey, band),
                               KeyName(BandPerPageKey, band), KeyName(BandPagesInBaseKey, band)};
    }
    // Plain points into this object: a copy would point into the one copied.
    TFormatKeys(const TFormatKeys&) = delete;
    TFormatKeys& operator=(const TFormatKeys&) = delete;
};

// Whether the format's section holds a key other than those every format has had: only then are
// the many keys of its page range and its bands looked up, so that a catalogue without them reads
// as fast as it did.
bool HasFurtherKeys(TIniFile& IniFile, const QString& section, const TFormatKeys& keys)
{
    for (const QStringView name : IniFile.KeyNames(section)) {
        if (std::none_of(keys.Plain.cbegin(), keys.Plain.cend(), [&](const QString* plain) {
                // Each character that folds to one of a plain name's is a single code unit.
                return name.size() == plain->size() && name.compare(*plain, Qt::CaseInsensitive) == 0;
            }))
            return true;
    }
    return false;
}

// The format's own page range and pages in the base price, within the catalogue's `terms`.
void ReadFormatRange(TSectionReader& reader, const TFormatKeys& keys, const TTerms& terms, TBook& book)
{
    book.PagesInBasePrice = reader.Whole(keys.PagesInBasePrice, BookPagesInBaseKey);
    book.MinPages = reader.Whole(keys.MinPages, reader.Text(keys.MinPages), BookMinPagesKey, terms.MinPages(),
                                 terms.MaxPages());
    book.MaxPages = reader.Whole(keys.MaxPages, reader.Text(keys.MaxPages), BookMaxPagesKey, terms.MinPages(),
                                 terms.MaxPages());
    const qint32 minPages = book.MinPages.value_or(terms.MinPages());
    const qint32 maxPages = book.MaxPages.value_or(terms.MaxPages());
    if (minPages >= maxPages)
        reader.RefusePageRange(BookMinPagesKey, minPages, terms.MinPages(), BookMaxPagesKey, maxPages,
                               terms.MaxPages());
}

// The format's bands, Band1 on: each states its From, above the band before, and its BasePrice.
void ReadBands(TSectionReader& reader, const TFormatKeys& keys, TBook& book)
{
    enum { From, Base, PerPage, PagesInBase };
    int firstMissing = 0; // the first band not given, while a later one may still be
    for (int band = 1; band <= MaxBands; ++band) {
        const std::array<QString, 4>& names = keys.Bands[band - 1];
        std::array<QString, 4> texts;
        int given = -1;
        for (int i = PagesInBase; i >= From; --i) {
            texts[i] = reader.Text(names[i]);
            if (!texts[i].isEmpty())
                given = i;
        }
        if (given < 0) {
            if (firstMissing == 0)
                firstMissing = band;
            continue;
        }
        const QString needs = QStringLiteral("a page band needs its From and its BasePrice.");
        if (texts[From].isEmpty())
            reader.RefuseUnpaired(names[given], names[From], needs);
        if (firstMissing != 0)
            reader.RefuseUnpaired(names[From], keys.Bands[firstMissing - 1][From],
                                  QStringLiteral("page bands are numbered from 1 without a gap."));
        TPageBand& next = book.Bands.emplace_back();
        const bool first = book.Bands.size() == 1;
        const qint32 low = first ? BandFromKey.Low : book.Bands[book.Bands.size() - 2].From + 1;
        next.From =
            *reader.Whole(names[From], texts[From], BandFromKey, low, BandFromKey.High,
                          first ? QString() : QStringLiteral(", above ") + keys.Bands[band - 2][From]);
        if (texts[Base].isEmpty())
            reader.RefuseUnpaired(names[From], names[Base], needs);
        next.BasePrice = *reader.Amount(names[Base], texts[Base], BandBaseKey, true);
        next.PricePerPage =
            reader.Amount(names[PerPage], texts[PerPage], BandPerPageKey, true).value_or(next.PricePerPage);
        next.PagesInBasePrice = reader.Whole(names[PagesInBase], texts[PagesInBase], BandPagesInBaseKey,
                                             BandPagesInBaseKey.Low, BandPagesInBaseKey.High);
    }
}

// The format's trim size and its own lengths, kept only where its section states one of them.
void ReadFormatSize(TSectionReader& reader, const TFormatKeys& keys, TBook& book)
{
    TFormatSize size;
    size.TrimSize = reader.TrimSize(keys.TrimSize, TrimSizeKey);
    size.Sizes.PageThickness = reader.Length(keys.PageThickness, BookThicknessKey);
    size.Sizes.SpineExtra = reader.Length(keys.SpineExtra, BookSpineExtraKey);
    size.Sizes.Bleed = reader.Length(keys.Bleed, BookBleedKey);
    if (size != TFormatSize())
        book.Size = std::make_shared<const TFormatSize>(std::move(size));
}

// The lengths [General] states for every format.
TSizeKeys ReadGeneralSizes(TIniFile& IniFile, const TFormatSettings& settings)
{
    TSectionReader reader(IniFile, SectionName(General), settings);
    TSizeKeys sizes;
    sizes.PageThickness = reader.Length(KeyName(ThicknessKey), ThicknessKey);
    sizes.SpineExtra = reader.Length(KeyName(SpineExtraKey), SpineExtraKey);
    sizes.Bleed = reader.Length(KeyName(BleedKey), BleedKey);
    return sizes;
}

// Fills a format for each of BookNumbers, in order.
void ReadSections(TIniFile& IniFile, TCatalogue& catalogue, const TFormatSettings& settings,
                  const TProgress& progress)
{
    const TFormatKeys keys;
    for (const qint32 n : catalogue.BookNumbers) {
        const QString BookNumber = SectionName(Book, n);
        // Each value goes into the format as soon as it is read, so that an overflow in a
        // price leaves the fields read before it in place.
        TBook& book = catalogue.Books.emplace_back();
        book.Quality = IniFile.ReadString(BookNumber, keys.Quality, QString());
        book.Style = IniFile.ReadString(BookNumber, keys.Style, QString());
        book.Color = IniFile.ReadString(BookNumber, keys.Color, QString());
        book.PaperColor = IniFile.ReadString(BookNumber, keys.PaperColor, QString());
        book.PaperWeight = IniFile.ReadString(BookNumber, keys.PaperWeight, QString());
        book.PaperSize = IniFile.ReadString(BookNumber, keys.PaperSize, QString());
        book.BasePrice = ReadCataloguePrice(IniFile, BookNumber, keys.BasePrice, book.BasePrice,
                                            catalogue.UnreadPrices, settings);
        book.PricePerPage = ReadCataloguePrice(IniFile, BookNumber, keys.PricePerPage, book.PricePerPage,
                                               catalogue.UnreadPrices, settings);
        if (HasFurtherKeys(IniFile, BookNumber, keys)) {
            TSectionReader reader(IniFile, BookNumber, settings);
            ReadFormatRange(reader, keys, catalogue.Terms, book);
            ReadBands(reader, keys, book);
            ReadFormatSize(reader, keys, book);
        }
        ReportProgress(progress, catalogue.Books.size(), catalogue.BookNumbers.size());
    }
}

} // namespace

TTerms ReadTerms(TIniFile& IniFile, const TFormatSettings& settings)
{
    TSectionReader reader(IniFile, SectionName(General), settings);
    TTerms terms;

    const QString serviceKey = KeyName(ServiceKey);
    terms.SetService(reader.Name(serviceKey, ServiceKey).value_or(QString()));

    // By code point: a digit, a space or a format character may lie outside the basic plane, as a
    // surrogate pair.
    const QString currencyKey = KeyName(CurrencyKey);
    const QString currency = reader.Text(currencyKey);
    const QList<uint> symbol = currency.toUcs4();
    const bool badSymbol =
        HasFormatCharacter(symbol) || std::any_of(symbol.cbegin(), symbol.cend(), [](uint c) {
            const auto code = static_cast<char32_t>(c);
            return QChar::isDigit(code) || QChar::isSpace(code)
                   || QChar::category(code) == QChar::Other_Control || code == U'+' || code == U'-'
                   || code == U'\u2212' || code == U'.' || code == U',';
        });
    if (symbol.size() > CurrencyKey.High || badSymbol)
        reader.Refuse(currencyKey, currency, AllowedText(CurrencyKey));
    const std::optional<qint32> after = reader.Whole(KeyName(CurrencyAfterKey), CurrencyAfterKey);
    terms.SetCurrency(currency, after.value_or(DefaultWhole(CurrencyAfterKey)) == 1);

    terms.SetSalesTax(reader.Fraction(KeyName(SalesTaxKey), AllowedText(SalesTaxKey), BelowOne));
    const std::optional<TDecimal> rate = reader.Fraction(KeyName(RateKey), AllowedText(RateKey), BelowOne);
    terms.SetDistributionRate(rate);
    ReadLowPriceBand(reader, BelowKey, BandRateKey, rate.value_or(DefaultDistributionRate()), terms);

    terms.SetAuthorShare(reader.Fraction(KeyName(ShareKey), AllowedText(ShareKey), [](const TDecimal& value) {
        return value.Compare(Zero()) > 0 && value.Compare(One()) <= 0;
    }));

    terms.SetPagesInBasePrice(
        reader.Whole(KeyName(PagesInBaseKey), PagesInBaseKey).value_or(terms.PagesInBasePrice()));
    const qint32 minPages = reader.Whole(KeyName(MinPagesKey), MinPagesKey).value_or(terms.MinPages());
    const qint32 maxPages = reader.Whole(KeyName(MaxPagesKey), MaxPagesKey).value_or(terms.MaxPages());
    if (minPages >= maxPages)
        reader.RefusePageRange(MinPagesKey, minPages, DefaultWhole(MinPagesKey), MaxPagesKey, maxPages,
                               DefaultWhole(MaxPagesKey));
    terms.SetPageRange(minPages, maxPages);
    return terms;
}

void CheckIsCatalogue(TIniFile& IniFile)
{
    const QString general = SectionName(General);
    qint32 count = 0;
    if (!IniFile.SectionExists(general)
        || !TryStrToInt(IniFile.ReadString(general, KeyName(BookCountKey), QString()), count))
        throw ECatalogueError(
            QStringLiteral("%1 is not a catalogue: it has no [General] section with a BookCount.")
                .arg(IniFile.FileName()),
            general, KeyName(BookCountKey));
}

void ReadCatalogue(TIniFile& IniFile, TCatalogue& catalogue, const TFormatSettings& settings,
                   const TProgress& progress)
{
    // The terms and the channels are read whole before anything is kept: [General]'s keys in the
    // order of the keys table, then the channels' sections.
    TTerms terms = ReadTerms(IniFile, settings);
    const QString channelName = ReadChannelName(IniFile, settings);
    TSizeKeys sizes = ReadGeneralSizes(IniFile, settings);
    QList<TChannel> channels = ReadChannels(IniFile, terms, channelName, settings);
    catalogue.Terms = std::move(terms);
    catalogue.Sizes = std::move(sizes);
    catalogue.ChannelName = channels.takeFirst().Name;
    catalogue.Channels = std::move(channels);
    catalogue.UnreadPrices = QList<TUnreadPrice>();

    const QString general = SectionName(General);
    catalogue.BookCount = IniFile.ReadInteger(general, KeyName(BookCountKey), catalogue.BookCount);
    catalogue.PriceDate =
        IniFile.ReadString(general, KeyName(CatalogueKey(General, u"PriceDate")), QString());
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
        ReadSections(IniFile, catalogue, settings, ProgressSpan(progress, 1, 3, 3));
    } catch (const ECatalogueError&) {
        // A format the program cannot price by: the catalogue is refused, none of its formats shown.
        catalogue.Books = QList<TBook>();
        catalogue.BookNumbers = QList<qint32>();
        catalogue.UnreadPrices = QList<TUnreadPrice>();
        catalogue.FormatCount = 0;
        throw;
    } catch (...) {
        // The formats not reached keep their default values, like formats without a section.
        catalogue.BookNumbers.resize(catalogue.Books.size());
        throw;
    }
}

QString UnreadPricesText(const QString& fileName, const TCatalogue& catalogue)
{
    const QList<TUnreadPrice>& prices = catalogue.UnreadPrices;
    if (prices.isEmpty())
        return {};
    constexpr qsizetype MostListed = 10;
    QStringList listed;
    for (qsizetype i = 0; i < std::min(prices.size(), MostListed); ++i)
        listed << QStringLiteral("[%1] %2=%3")
                      .arg(prices[i].Section, prices[i].Key, QuotedValue(prices[i].Text));
    QString list = listed.join(QStringLiteral("; "));
    if (prices.size() > MostListed)
        list += QStringLiteral("; and %1 more").arg(prices.size() - MostListed);
    return (prices.size() == 1
                ? QStringLiteral("The catalogue file %1 has a price that does not read, counted as 0: %2.")
                : QStringLiteral("The catalogue file %1 has prices that do not read, each counted as 0: %2."))
        .arg(fileName, list);
}

QByteArray ReadCatalogueFileBytes(const QString& fileName, TNamedIn namedIn, const TProgress& progress)
{
    TWholeFile file;
    try {
        file = ReadWholeFile(fileName, MaxCatalogueFileSize, progress);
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
    return std::move(file.Bytes);
}

void ReadNamedCatalogue(const QString& fileName, TNamedIn namedIn, TCatalogue& catalogue,
                        const TFormatSettings& settings, const TProgress& progress)
{
    // One bar for the whole reading, its stretches by the time each takes: reading the bytes
    // (from the system's cache), decoding and indexing them, then the catalogue's sections and
    // formats.
    constexpr qint64 Read = 1;
    constexpr qint64 Indexed = 4;
    constexpr qint64 Whole = 10;
    QByteArray bytes = ReadCatalogueFileBytes(fileName, namedIn, ProgressSpan(progress, 0, Read, Whole));
    TIniFile IniFile(fileName, std::move(bytes));
    IniFile.Load(ProgressSpan(progress, Read, Indexed, Whole));
    CheckIsCatalogue(IniFile);
    ReadCatalogue(IniFile, catalogue, settings, ProgressSpan(progress, Indexed, Whole, Whole));
}

TCatalogue ReadCatalogueFile(const QString& fileName, const TFormatSettings& settings,
                             const TProgress& progress)
{
    TCatalogue catalogue;
    ReadNamedCatalogue(fileName, TNamedIn::Dialog, catalogue, settings, progress);
    return catalogue;
}

TCatalogue ReadNamedCatalogueFile(const QString& fileName, const TFormatSettings& settings,
                                  const TProgress& progress)
{
    const auto named = [&fileName](const Exception& e) {
        return fileName + QStringLiteral(": ") + e.Message;
    };
    try {
        return ReadCatalogueFile(fileName, settings, progress);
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
