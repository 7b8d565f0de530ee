// The INI reader and the catalogue loading over any file. A load ends normally or with one of
// its four documented errors; it never moves the position, and the position functions never
// show a format that the catalogue does not have. Bad terms stop the load before anything else
// is read, bad channels before any format is, and a format's bad range or bands leave no format
// shown; terms that are taken lie within their ranges, read alike under either separator, are
// the program's own when the file states none, and give a split that is either the overflow
// error or finite amounts whose two shares add up to what remains. Every channel taken has a
// name of its own and differs from the catalogue's terms only by its distribution; every band
// taken begins above the one before at prices of 0 or more; a format's range lies within the
// catalogue's; the lengths of a book's size taken lie within their ranges, a format has a size of
// its own exactly where its section states one, and its figures at the ends of its page range
// are each a length or the keys it lacks. A price counted as 0 because it does not read is
// listed with its section, key and text. No service, channel or currency taken holds a format
// character, which would turn the amounts around or hide what the text holds, and a refusal's
// message shows every character it quotes and no value longer than 60 characters.

#include "FuzzSupport.h"

#include "catalogue/ConfigLoader.h"
#include "catalogue/Lengths.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "pricing/BookSize.h"
#include "pricing/PriceSplit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

using namespace vopra;

namespace {

const QString General = QStringLiteral("General");

// The [General] keys of the terms.
const char16_t* const TermKeys[] = {u"Service",
                                    u"Currency",
                                    u"CurrencyAfter",
                                    u"SalesTax",
                                    u"DistributionRate",
                                    u"LowPriceBelow",
                                    u"LowPriceDistributionRate",
                                    u"AuthorShare",
                                    u"PagesInBasePrice",
                                    u"MinPages",
                                    u"MaxPages"};

bool IsFormatCharacter(uint code)
{
    return QChar::category(char32_t(code)) == QChar::Other_Format;
}

bool IsName(const QString& name)
{
    const QList<uint> codes = name.toUcs4();
    return !codes.isEmpty() && codes.size() <= 40
           && std::none_of(codes.cbegin(), codes.cend(), IsFormatCharacter);
}

TDecimal Decimal(QStringView text)
{
    return *TDecimal::Parse(text);
}

// A format is shown only at a position the count allows.
void CheckShown(const TCatalogue& catalogue)
{
    const TBook* book = CurrentBook(catalogue);
    FUZZ_CHECK(book == nullptr || (catalogue.BookIndex >= 0 && catalogue.BookIndex < catalogue.BookCount),
               "a format shown at %d of %d", catalogue.BookIndex, catalogue.BookCount);
}

bool StatesTerms(TIniFile& ini)
{
    for (const char16_t* key : TermKeys) {
        if (!ini.ReadString(General, QString::fromUtf16(key), QString()).isEmpty())
            return true;
    }
    return false;
}

void CheckTerms(TIniFile& ini, const TTerms& terms)
{
    if (!StatesTerms(ini))
        FUZZ_CHECK(terms == TTerms(), "terms of its own from a file that states none");

    const QString stated = ini.ReadString(General, QStringLiteral("Service"), QString());
    FUZZ_CHECK(terms.Service() == (stated.isEmpty() ? QStringLiteral("Vopra") : stated),
               "service \"%s\" for Service=%s", qPrintable(terms.Service()), qPrintable(stated));
    FUZZ_CHECK(terms.Service().toUcs4().size() <= 40, "service \"%s\" is too long",
               qPrintable(terms.Service()));
    for (const uint c : terms.Service().toUcs4())
        FUZZ_CHECK(!IsFormatCharacter(c), "service \"%s\" has U+%04X", qPrintable(terms.Service()), c);

    // Digits, signs, separators and spaces would run into the amount; counted by code point, so
    // that a digit outside the first plane is one too.
    const QList<uint> currency = terms.Currency().toUcs4();
    FUZZ_CHECK(!currency.isEmpty() && currency.size() <= 8, "currency \"%s\"", qPrintable(terms.Currency()));
    for (const uint c : currency) {
        const bool bad = QChar::isDigit(char32_t(c)) || QChar::isSpace(char32_t(c)) || IsFormatCharacter(c)
                         || c == u'+' || c == u'-' || c == 0x2212 || c == u'.' || c == u',';
        FUZZ_CHECK(!bad, "currency \"%s\" has U+%04X", qPrintable(terms.Currency()), c);
    }

    const TDecimal zero = Decimal(u"0");
    const TDecimal one = Decimal(u"1");
    // The factors are the extended values nearest to the decimals: a decimal just below 1 may
    // round to 1 itself, never beyond.
    if (terms.HasTax()) {
        FUZZ_CHECK(terms.SalesTax()->Compare(one) < 0, "tax %s", qPrintable(terms.SalesTax()->Text()));
        FUZZ_CHECK(terms.TaxDivisor() >= 1 && terms.TaxDivisor() <= 2, "tax divisor %La for %s",
                   terms.TaxDivisor(), qPrintable(terms.SalesTax()->Text()));
    } else {
        FUZZ_CHECK(terms.TaxDivisor() == 1, "tax divisor %La without a tax", terms.TaxDivisor());
    }
    if (terms.HasRate())
        FUZZ_CHECK(terms.DistributionRate()->Compare(one) < 0, "rate %s",
                   qPrintable(terms.DistributionRate()->Text()));
    FUZZ_CHECK(terms.Rate() >= 0 && terms.Rate() <= 1, "rate factor %La", terms.Rate());
    FUZZ_CHECK(terms.HasBand() == terms.LowPriceDistributionRate().has_value(), "a band with one key");
    if (terms.HasBand()) {
        const TDecimal base = terms.DistributionRate().value_or(Decimal(u"0.5"));
        const TDecimal& band = *terms.LowPriceDistributionRate();
        FUZZ_CHECK(band.Compare(base) >= 0 && band.Compare(one) < 0, "band rate %s over the rate %s",
                   qPrintable(band.Text()), qPrintable(base.Text()));
        FUZZ_CHECK(terms.BandRate() >= terms.Rate() && terms.BandRate() <= 1, "band factor %La over %La",
                   terms.BandRate(), terms.Rate());
        FUZZ_CHECK(std::isfinite(terms.BandBelow()) && terms.BandBelow() > 0
                       && terms.BandBelow() == *terms.LowPriceBelow(),
                   "band below %a", terms.BandBelow());
    }

    const TDecimal share = terms.AuthorShare();
    FUZZ_CHECK(share.Compare(zero) > 0 && share.Compare(one) <= 0, "share %s", qPrintable(share.Text()));
    const long double author = terms.AuthorFactor();
    const long double service = terms.ServiceFactor();
    FUZZ_CHECK(author >= 0 && author <= 1 && service >= 0 && service <= 1, "share factors %La and %La",
               author, service);
    FUZZ_CHECK(std::fabs(author + service - 1) <= 2 * LDBL_EPSILON, "share factors %La and %La miss 1 by %La",
               author, service, author + service - 1);

    FUZZ_CHECK(terms.PagesInBasePrice() >= 0 && terms.PagesInBasePrice() <= 100000,
               "%d pages in the base price", terms.PagesInBasePrice());
    FUZZ_CHECK(terms.MinPages() >= 1 && terms.MinPages() < terms.MaxPages() && terms.MaxPages() <= 100000,
               "page range %d to %d", terms.MinPages(), terms.MaxPages());
}

bool SameSplit(const TPriceSplit& a, const TPriceSplit& b)
{
    return a.NewBase == b.NewBase && a.NewDist == b.NewDist && a.NewVopra == b.NewVopra
           && a.NewYou == b.NewYou && a.NewTax == b.NewTax;
}

// The split under the terms at the ends of their page range and at a few sale prices.
void CheckSplits(const TTerms& terms, double basePrice, double pricePerPage)
{
    // Terms whose factors are the program's own split as the program's own terms do, bit for bit.
    const bool ownFactors = !terms.HasTax() && terms.Rate() == 0.5L
                            && (!terms.HasBand() || terms.BandRate() == 0.5L) && terms.AuthorFactor() == 0.8L
                            && terms.ServiceFactor() == 0.2L && terms.PagesInBasePrice() == 100;
    const qint32 pageCounts[] = {terms.MinPages(), terms.MaxPages(), terms.PagesInBasePrice()};
    const double totals[] = {0.0, 0.99, 19.99, terms.BandBelow(), std::nextafter(terms.BandBelow(), 0.0)};
    for (const qint32 pages : pageCounts) {
        for (const double total : totals) {
            TPriceSplit split;
            try {
                split = SplitPrice(pages, TPrintCharges{basePrice, pricePerPage, terms.PagesInBasePrice()},
                                   total, terms);
            } catch (const EOverflow& e) {
                FUZZ_CHECK(e.Message == QStringLiteral("Floating point overflow"), "%s", e.what());
                continue;
            } catch (const std::exception& e) {
                FUZZ_CHECK(false, "undocumented error from the split: %s", e.what());
            }
            FUZZ_CHECK(std::isfinite(split.NewBase) && std::isfinite(split.NewDist)
                           && std::isfinite(split.NewVopra) && std::isfinite(split.NewYou)
                           && std::isfinite(split.NewTax),
                       "an amount beyond a double without EOverflow at %d pages, %a", pages, total);

            // The net price is at least half the sale price (the tax is below 1; a subnormal half
            // may round down), and the tax is what lies between them: both doubles, so the
            // difference is exact.
            const long double net = static_cast<long double>(total) - split.NewTax;
            FUZZ_CHECK(net <= total && 2 * net >= total - 0x1p-1074L && (terms.HasTax() || split.NewTax == 0),
                       "tax %a of the price %a", split.NewTax, total);
            FUZZ_CHECK(NetPrice(total, terms) == net, "net %a, but the split's tax leaves %La",
                       NetPrice(total, terms), net);
            const long double rate =
                terms.HasBand() && net < terms.BandBelow() ? terms.BandRate() : terms.Rate();
            FUZZ_CHECK(split.NewDist == static_cast<double>(net * rate),
                       "fees %a of the net %La at the rate %La", split.NewDist, net, rate);

            const long double remainder = net - split.NewDist - split.NewBase;
            const long double you = split.NewYou;
            const long double vopra = split.NewVopra;
            FUZZ_CHECK((you >= 0 && vopra >= 0) || (you <= 0 && vopra <= 0),
                       "shares of opposite signs: %a and %a", split.NewYou, split.NewVopra);
            const long double slack =
                (std::fabs(remainder) + std::fabs(you) + std::fabs(vopra)) * 0x1p-51L + 0x1p-1072L;
            FUZZ_CHECK(std::fabs(you + vopra - remainder) <= slack,
                       "shares %a and %a of the remainder %La at %d pages, %a", split.NewYou, split.NewVopra,
                       remainder, pages, total);

            if (ownFactors)
                FUZZ_CHECK(SameSplit(split, SplitPrice(pages, TPrintCharges{basePrice, pricePerPage, 100},
                                                       total, TTerms())),
                           "the program's own factors split otherwise at %d pages, %a", pages, total);
        }
    }
}

// The channels of a catalogue taken: the first under its terms, each other with a name of its own
// and the catalogue's terms but for its distribution.
void CheckChannels(TIniFile& ini, const TCatalogue& catalogue)
{
    FUZZ_CHECK(ChannelCount(catalogue) >= 1 && ChannelCount(catalogue) <= 8, "%d channels",
               ChannelCount(catalogue));
    FUZZ_CHECK(&ChannelTerms(catalogue, 0) == &catalogue.Terms,
               "the first channel's terms are not the catalogue's");
    FUZZ_CHECK(catalogue.ChannelName == ini.ReadString(General, QStringLiteral("ChannelName"), QString()),
               "ChannelName \"%s\" is not the file's", qPrintable(catalogue.ChannelName));
    QStringList names;
    if (!catalogue.ChannelName.isEmpty()) {
        FUZZ_CHECK(IsName(catalogue.ChannelName), "ChannelName \"%s\"", qPrintable(catalogue.ChannelName));
        names << catalogue.ChannelName;
    }
    for (int channel = 1; channel < ChannelCount(catalogue); ++channel) {
        const QString section = QStringLiteral("Channel") + QString::number(channel);
        const QString name = ChannelName(catalogue, channel);
        FUZZ_CHECK(IsName(name) && !names.contains(name), "channel %d named \"%s\"", channel,
                   qPrintable(name));
        FUZZ_CHECK(name == ini.ReadString(section, QStringLiteral("Name"), QString()),
                   "channel %d's name is not its section's", channel);
        names << name;
        const TTerms& terms = ChannelTerms(catalogue, channel);
        FUZZ_CHECK(terms.DistributionRate() && terms.DistributionRate()->Compare(Decimal(u"1")) < 0,
                   "channel %d without a rate below 1", channel);
        FUZZ_CHECK(terms.HasBand()
                       == !ini.ReadString(section, QStringLiteral("LowPriceBelow"), QString()).isEmpty(),
                   "channel %d's band is not its section's", channel);
        if (terms.HasBand())
            FUZZ_CHECK(terms.LowPriceDistributionRate()->Compare(*terms.DistributionRate()) >= 0,
                       "channel %d's band rate below its rate", channel);
        TTerms others = catalogue.Terms;
        others.SetDistributionRate(terms.DistributionRate());
        others.SetLowPriceBand(terms.LowPriceBelow(), terms.LowPriceDistributionRate());
        FUZZ_CHECK(others == terms, "channel %d differs from the catalogue's terms beyond its distribution",
                   channel);
    }
}

// A format's bands and range, as far as the catalogue's terms allow them.
void CheckFormat(const TBook& book, const TTerms& terms)
{
    const auto pages = [](const std::optional<qint32>& value) {
        return !value || (*value >= 0 && *value <= 100000);
    };
    FUZZ_CHECK(pages(book.PagesInBasePrice), "%d pages in the base price", *book.PagesInBasePrice);
    const qint32 minPages = book.MinPages.value_or(terms.MinPages());
    const qint32 maxPages = book.MaxPages.value_or(terms.MaxPages());
    FUZZ_CHECK(minPages >= terms.MinPages() && minPages < maxPages && maxPages <= terms.MaxPages(),
               "a format of %d to %d pages in a catalogue of %d to %d", minPages, maxPages, terms.MinPages(),
               terms.MaxPages());
    FUZZ_CHECK(book.Bands.size() <= 9, "%lld bands", static_cast<long long>(book.Bands.size()));
    qint32 from = 0;
    for (const TPageBand& band : book.Bands) {
        FUZZ_CHECK(band.From > from && band.From <= 100000, "a band from %d after one from %d", band.From,
                   from);
        from = band.From;
        FUZZ_CHECK(std::isfinite(band.BasePrice) && band.BasePrice >= 0 && !std::signbit(band.BasePrice)
                       && std::isfinite(band.PricePerPage) && band.PricePerPage >= 0
                       && !std::signbit(band.PricePerPage),
                   "a band's prices %a and %a", band.BasePrice, band.PricePerPage);
        FUZZ_CHECK(pages(band.PagesInBasePrice), "%d pages in a band's base price", *band.PagesInBasePrice);
    }
}

void CheckLengths(const TSizeKeys& sizes, TKeySection section)
{
    const std::pair<const std::optional<TLength>*, const char16_t*> lengths[] = {
        {&sizes.PageThickness, u"PageThickness"},
        {&sizes.SpineExtra, u"SpineExtra"},
        {&sizes.Bleed, u"Bleed"}};
    for (const auto& [length, name] : lengths) {
        const TCatalogueKey* key = nullptr;
        for (const TCatalogueKey& entry : AllCatalogueKeys()) {
            if (entry.Section == section && entry.Name == name)
                key = &entry;
        }
        FUZZ_CHECK(key != nullptr && (!*length || LengthAllowed(**length, *key)), "%s of %s beyond its range",
                   qPrintable(QString::fromUtf16(name)),
                   *length ? qPrintable((*length)->Value.Text()) : "none");
    }
}

// A format's size as its section states it, and its figures at `pages`, within `range`: each a
// length of 0 or more, or the keys the catalogue lacks for it.
void CheckSize(TIniFile& ini, const QString& section, const TBook& book, const TSizeKeys& general,
               qint32 pages, const TPageRange& range)
{
    bool states = false;
    for (const char16_t* key : {u"TrimSize", u"PageThickness", u"SpineExtra", u"Bleed"})
        states = states || !ini.ReadString(section, QString::fromUtf16(key), QString()).isEmpty();
    FUZZ_CHECK(states == (book.Size != nullptr), "[%s] states %s size, yet its format has %s",
               qPrintable(section), states ? "a" : "no", book.Size ? "one" : "none");
    if (book.Size) {
        FUZZ_CHECK(!book.Size->TrimSize
                       || TrimSizeAllowed(*book.Size->TrimSize, CatalogueKey(TKeySection::Book, u"TrimSize")),
                   "[%s]'s trim size beyond its range", qPrintable(section));
        CheckLengths(book.Size->Sizes, TKeySection::Book);
    }
    const TBookSize size = BookSize(book, general, pages, range);
    for (const TSizeFigure* figure :
         {&size.TrimWidth, &size.TrimHeight, &size.SpineWidth, &size.CoverWidth, &size.CoverHeight})
        FUZZ_CHECK(figure->Inches ? *figure->Inches >= 0 && figure->Missing.isEmpty()
                                  : !figure->Missing.isEmpty() && !figure->PagesNeeded,
                   "[%s]'s size at %d pages: a figure both given and missing, or neither",
                   qPrintable(section), pages);
    const TBookSizeTexts texts = BookSizeTexts(size, QStringLiteral("Number of Pages"), TFormatSettings());
    FUZZ_CHECK(!texts.TrimSize.isEmpty() && !texts.SpineWidth.isEmpty() && !texts.CoverWidth.isEmpty()
                   && !texts.CoverHeight.isEmpty(),
               "[%s]'s size at %d pages without a text", qPrintable(section), pages);
}

// Each price listed as not read is its section's text for that key, and counts as 0.
void CheckUnreadPrices(TIniFile& ini, const TCatalogue& catalogue)
{
    for (const TUnreadPrice& price : catalogue.UnreadPrices) {
        FUZZ_CHECK(price.Key == u"BasePrice" || price.Key == u"PricePerPage", "unread key %s",
                   qPrintable(price.Key));
        FUZZ_CHECK(!price.Text.isEmpty() && price.Text == ini.ReadString(price.Section, price.Key, QString()),
                   "unread [%s] %s=%s is not the file's", qPrintable(price.Section), qPrintable(price.Key),
                   qPrintable(price.Text));
        bool number = false;
        const int index = price.Section.mid(4).toInt(&number);
        const TBook* book = number && price.Section.startsWith(u"Book") ? BookAt(catalogue, index) : nullptr;
        FUZZ_CHECK(book != nullptr, "unread price of no format: [%s]", qPrintable(price.Section));
        FUZZ_CHECK((price.Key == u"BasePrice" ? book->BasePrice : book->PricePerPage) == 0,
                   "unread [%s] %s does not count as 0", qPrintable(price.Section), qPrintable(price.Key));
    }
    const QString text = UnreadPricesText(ini.FileName(), catalogue);
    FUZZ_CHECK(text.isEmpty() == catalogue.UnreadPrices.isEmpty(), "the report of %lld unread prices: %s",
               static_cast<long long>(catalogue.UnreadPrices.size()), qPrintable(text));
}

// Loads the file and checks what must hold; the terms the load took, none when they were refused.
std::optional<TTerms> Load(TIniFile& ini, QChar separator, qint32 index)
{
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    TCatalogue catalogue;
    catalogue.BookIndex = index;
    QString failure;
    bool refused = false;
    try {
        ReadCatalogue(ini, catalogue, settings);
    } catch (const ECatalogueError& e) {
        refused = true;
        failure = e.Message;
        FUZZ_CHECK(e.Message.startsWith(QStringLiteral("The catalogue file ") + ini.FileName() + u' '), "%s",
                   e.what());
        // Shown as it stands, the message's own words in their order: no character in it that
        // reorders, hides or breaks the text, and no value longer than 60 characters, the longest
        // key and its range twice at most around them.
        for (const uint c : e.Message.toUcs4()) {
            const QChar::Category category = QChar::category(char32_t(c));
            FUZZ_CHECK(category != QChar::Other_Format && category != QChar::Other_Control
                           && category != QChar::Separator_Line && category != QChar::Separator_Paragraph,
                       "U+%04X in the message %s", c, e.what());
        }
        const qsizetype length = e.Message.toUcs4().size() - ini.FileName().toUcs4().size();
        FUZZ_CHECK(length <= 300, "a message of %lld characters besides the file's name: %s",
                   static_cast<long long>(length), e.what());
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

    // The terms are read first: terms refused refuse the load with their message, and nothing of
    // the file is taken. Terms taken may still come with a channel or a format refused; a
    // channel refused leaves the catalogue as it was, a format refused leaves no format shown.
    std::optional<TTerms> terms;
    QString termsFailure;
    try {
        terms = ReadTerms(ini, settings);
    } catch (const ECatalogueError& e) {
        termsFailure = e.Message;
    }
    FUZZ_CHECK(terms || refused, "the load took terms that ReadTerms refuses");
    if (!terms)
        FUZZ_CHECK(failure == termsFailure, "the load refused with %s, ReadTerms with %s",
                   qPrintable(failure), qPrintable(termsFailure));
    if (refused) {
        FUZZ_CHECK(catalogue.FormatCount == 0 && catalogue.Books.isEmpty() && catalogue.BookNumbers.isEmpty()
                       && catalogue.UnreadPrices.isEmpty(),
                   "refused, yet %lld formats were read", static_cast<long long>(catalogue.Books.size()));
        if (catalogue.Terms == TTerms() && catalogue.BookCount == 0)
            FUZZ_CHECK(catalogue.PriceDate.isEmpty() && catalogue.Channels.isEmpty(),
                       "refused with the terms or a channel, yet the file was read");
        else
            FUZZ_CHECK(terms && catalogue.Terms == *terms && failure.contains(QStringLiteral(" in [Book")),
                       "a refusal after the terms that names no format: %s", qPrintable(failure));
        terms.reset();
    } else {
        FUZZ_CHECK(catalogue.Terms == *terms, "the catalogue's terms are not the file's");
        FUZZ_CHECK(catalogue.BookCount == ini.ReadInteger(General, QStringLiteral("BookCount"), 0),
                   "BookCount %d is not the file's", catalogue.BookCount);
    }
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
    if (terms) {
        CheckTerms(ini, *terms);
        CheckChannels(ini, catalogue);
        CheckUnreadPrices(ini, catalogue);
        CheckLengths(catalogue.Sizes, TKeySection::General);
        for (qsizetype i = 0; i < catalogue.Books.size(); ++i) {
            const TBook& book = catalogue.Books[i];
            CheckFormat(book, *terms);
            const QString section = QStringLiteral("Book") + QString::number(catalogue.BookNumbers[i]);
            for (const qint32 pages :
                 {book.MinPages.value_or(terms->MinPages()), book.MaxPages.value_or(terms->MaxPages())})
                CheckSize(ini, section, book, catalogue.Sizes, pages, {terms->MinPages(), terms->MaxPages()});
        }
        const TBook* book = CurrentBook(catalogue);
        for (int channel = 0; channel < ChannelCount(catalogue); ++channel)
            CheckSplits(ChannelTerms(catalogue, channel), book ? book->BasePrice : 4.5,
                        book ? book->PricePerPage : 0.012);
        if (book && !book->Bands.isEmpty())
            CheckSplits(*terms, book->Bands.back().BasePrice, book->Bands.back().PricePerPage);
    }
    for (int step = 0; step < 3; ++step) {
        NextBook(catalogue);
        CheckShown(catalogue);
    }
    for (int step = 0; step < 5; ++step) {
        PreviousBook(catalogue);
        CheckShown(catalogue);
    }
    return terms;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static TMemoryFile file;
    file.Write(data, size);
    // A fresh reader for each load: it reads the file on its first lookup. The terms read alike
    // whichever separator the locale has.
    std::optional<TTerms> terms[2];
    int n = 0;
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TIniFile ini(file.Path());
        terms[n++] = Load(ini, separator, 0);
    }
    FUZZ_CHECK(terms[0] == terms[1], "the terms differ with the locale's separator");
    // A position the program never starts at still shows nothing outside the catalogue.
    TIniFile ini(file.Path());
    Load(ini, u'.', size > 0 ? qint32(data[0]) - 128 : 0);
    return 0;
}
