#pragma once
// Every key a catalogue file may hold, one entry each: the reader, the terms' defaults, the
// refusals' messages and the README's keys table all follow this table, so that a new key is one
// entry here. A key that is not in the table is not read.
//
// The table is a constant, so that it can be looked up while compiling (CatalogueKey) and the
// defaults are ready before any catalogue is made.

#include <QString>
#include <QtGlobal>

#include <span>
#include <string_view>

namespace vopra {

class TCatalogueEdit;
class TDecimal;

// The sections a key belongs to: [General], each format's [Book<N>], each channel's [Channel<N>].
enum class TKeySection { General, Book, Channel };

// What a key's value is.
enum class TKeyKind {
    Count,    // a whole number by the integer rule, any (BookCount)
    Text,     // any text
    Name,     // 1 to 40 characters, no invisible format character
    Symbol,   // a currency symbol of 1 to 8 characters
    Whole,    // a whole number by the integer rule, from Low to High
    Fraction, // a decimal fraction as written, no sign, no exponent
    Price,    // an amount by the decimal-number rule, with either separator
    Length,   // a decimal and its unit (in, mm or cm), from 0 or above it, at most Most
    TrimSize, // a width and a height "W x H", inches unless a unit follows, each above 0, at most Most
};

struct TCatalogueKey {
    TKeySection Section;
    // The key's name; for a band's key, what follows "Band<K>" (Band1From to Band9From).
    std::u16string_view Name;
    // The Catalogue Editor's caption of its field, unique in its section; a band's key's begins
    // "Band K ", K standing for the band (KeyCaption).
    std::u16string_view Caption;
    TKeyKind Kind;
    bool Banded = false;
    // A whole number's range, where the key has one of its own; a name's or a symbol's least and
    // most characters (code points).
    qint32 Low = 0;
    qint32 High = 0;
    // What a key left out or empty counts as, as a file writes it; empty where that is no value
    // (no tax, the catalogue's own, or a key that must be given).
    std::u16string_view Default = {};
    // What a value must be, as a refusal says it after "KEY must be"; %1 and %2 stand for the
    // ends of a range known only when the file is read. Empty for a key that takes any value.
    std::u16string_view Allowed = {};
    // For the README's keys table: what the key is, and what a key left out counts as where
    // that is not its Default.
    std::u16string_view What = {};
    std::u16string_view Absent = {};
    // Whether a file must give the key (a channel's) or, for a band's key, every band must.
    bool Required = false;
    // A length's most, or each side's of a trim size, as a file writes it ("1 in"); and whether
    // its least is above 0 (a page's thickness) rather than 0 itself (a spine's boards).
    std::u16string_view Most = {};
    bool AboveZero = false;
};

inline constexpr std::u16string_view NameAllowed =
    u"a name of %1 to %2 characters with no invisible format character (such as a direction mark)";
inline constexpr std::u16string_view FractionBelowOneAllowed =
    u"a decimal fraction from 0 up to but not including 1";
inline constexpr std::u16string_view BandRateAllowed =
    u"a decimal fraction from the distribution rate %1 up to but not including 1";
inline constexpr std::u16string_view WholeAllowed = u"a whole number from %1 to %2";
inline constexpr std::u16string_view PageThicknessAllowed =
    u"a length above 0 and at most 1 in, with its unit in, mm or cm, such as 0.0025 in or 0.064 mm";
inline constexpr std::u16string_view SpineExtraAllowed =
    u"a length from 0 to 10 in, with its unit in, mm or cm, such as 0.25 in";
inline constexpr std::u16string_view BleedAllowed =
    u"a length from 0 to 1 in, with its unit in, mm or cm, such as 0.125 in or 3 mm";
inline constexpr qint32 MostPages = 100000;
inline constexpr qint32 MostNameCharacters = 40;
// The bands a format may have, Band1 to Band9, and the channels a catalogue may have beside its
// own, [Channel1] to [Channel7].
inline constexpr int MaxBands = 9;
inline constexpr int MaxChannels = 7;

inline constexpr TCatalogueKey CatalogueKeys[] = {
    // [General]: the catalogue and its service's terms, which are its first channel's.
    {.Section = TKeySection::General,
     .Name = u"BookCount",
     .Caption = u"Formats",
     .Kind = TKeyKind::Count,
     .Default = u"0",
     .What = u"the number of formats",
     .Absent = u"0, no format (and a file given with --catalogue is no catalogue)"},
    {.Section = TKeySection::General,
     .Name = u"PriceDate",
     .Caption = u"Price Date",
     .Kind = TKeyKind::Text,
     .What = u"the date of the prices, as text",
     .Absent = u"empty"},
    {.Section = TKeySection::General,
     .Name = u"Service",
     .Caption = u"Service",
     .Kind = TKeyKind::Name,
     .Low = 1,
     .High = MostNameCharacters,
     .Default = u"Vopra",
     .Allowed = NameAllowed,
     .What = u"the print service's name"},
    {.Section = TKeySection::General,
     .Name = u"Currency",
     .Caption = u"Currency",
     .Kind = TKeyKind::Symbol,
     .Low = 1,
     .High = 8,
     .Default = u"$",
     .Allowed = u"a symbol of %1 to %2 characters with no digit, sign, full stop, comma, space or invisible "
                u"format character (such as a direction mark)",
     .What = u"the currency symbol shown where $ stands"},
    {.Section = TKeySection::General,
     .Name = u"CurrencyAfter",
     .Caption = u"Currency After the Amount",
     .Kind = TKeyKind::Whole,
     .Low = 0,
     .High = 1,
     .Default = u"0",
     .Allowed = u"0 or 1",
     .What = u"1 puts the symbol after the amount with a space, 0 before it"},
    {.Section = TKeySection::General,
     .Name = u"SalesTax",
     .Caption = u"Sales Tax",
     .Kind = TKeyKind::Fraction,
     .Allowed = u"a decimal fraction from 0 up to but not including 1, such as 0.07 for a tax of 7 %",
     .What = u"the rate of a sales tax that the sale price includes",
     .Absent = u"no tax"},
    {.Section = TKeySection::General,
     .Name = u"DistributionRate",
     .Caption = u"Distribution Rate",
     .Kind = TKeyKind::Fraction,
     .Default = u"0.5",
     .Allowed = FractionBelowOneAllowed,
     .What = u"distribution's share of the net price"},
    {.Section = TKeySection::General,
     .Name = u"LowPriceBelow",
     .Caption = u"Low Price Below",
     .Kind = TKeyKind::Price,
     .Allowed = u"an amount above 0",
     .What = u"the net price below which distribution takes LowPriceDistributionRate instead",
     .Absent = u"no low-price band"},
    {.Section = TKeySection::General,
     .Name = u"LowPriceDistributionRate",
     .Caption = u"Low-Price Distribution Rate",
     .Kind = TKeyKind::Fraction,
     .Allowed = BandRateAllowed,
     .What = u"distribution's share of a net price below LowPriceBelow",
     .Absent = u"no low-price band"},
    {.Section = TKeySection::General,
     .Name = u"AuthorShare",
     .Caption = u"Author's Share",
     .Kind = TKeyKind::Fraction,
     .Default = u"0.8",
     .Allowed = u"a decimal fraction above 0 up to and including 1",
     .What = u"the author's share of what remains after printing and distribution"},
    {.Section = TKeySection::General,
     .Name = u"PagesInBasePrice",
     .Caption = u"Pages in Base Price",
     .Kind = TKeyKind::Whole,
     .Low = 0,
     .High = MostPages,
     .Default = u"100",
     .Allowed = WholeAllowed,
     .What = u"the pages that a format's BasePrice covers"},
    {.Section = TKeySection::General,
     .Name = u"MinPages",
     .Caption = u"Fewest Pages",
     .Kind = TKeyKind::Whole,
     .Low = 1,
     .High = MostPages,
     .Default = u"100",
     .Allowed = WholeAllowed,
     .What = u"the fewest pages of the Number of Pages field"},
    {.Section = TKeySection::General,
     .Name = u"MaxPages",
     .Caption = u"Most Pages",
     .Kind = TKeyKind::Whole,
     .Low = 1,
     .High = MostPages,
     .Default = u"500",
     .Allowed = WholeAllowed,
     .What = u"the most pages of the Number of Pages field"},
    {.Section = TKeySection::General,
     .Name = u"ChannelName",
     .Caption = u"Channel Name",
     .Kind = TKeyKind::Name,
     .Low = 1,
     .High = MostNameCharacters,
     .Allowed = NameAllowed,
     .What = u"the name of the catalogue's first sales channel, the one its [General] terms state",
     .Absent = u"no name"},
    // A book's size for every format that does not state its own.
    {.Section = TKeySection::General,
     .Name = u"PageThickness",
     .Caption = u"Page Thickness",
     .Kind = TKeyKind::Length,
     .Allowed = PageThicknessAllowed,
     .What = u"the thickness of one page of every format that states none",
     .Absent = u"none: no spine or cover width",
     .Most = u"1 in",
     .AboveZero = true},
    {.Section = TKeySection::General,
     .Name = u"SpineExtra",
     .Caption = u"Spine Extra",
     .Kind = TKeyKind::Length,
     .Default = u"0 in",
     .Allowed = SpineExtraAllowed,
     .What = u"the length added to the spine of every format that states none",
     .Most = u"10 in"},
    {.Section = TKeySection::General,
     .Name = u"Bleed",
     .Caption = u"Bleed",
     .Kind = TKeyKind::Length,
     .Default = u"0.125 in",
     .Allowed = BleedAllowed,
     .What = u"the bleed on each edge of the cover of every format that states none",
     .Most = u"1 in"},

    // [Book<N>]: a format.
    {.Section = TKeySection::Book,
     .Name = u"Quality",
     .Caption = u"Quality",
     .Kind = TKeyKind::Text,
     .What = u"the format's quality",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"Style",
     .Caption = u"Style",
     .Kind = TKeyKind::Text,
     .What = u"the format's style",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"Color",
     .Caption = u"Color",
     .Kind = TKeyKind::Text,
     .What = u"the format's colour",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"PaperColor",
     .Caption = u"Paper Color",
     .Kind = TKeyKind::Text,
     .What = u"the colour of the format's paper",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"PaperWeight",
     .Caption = u"Paper Weight",
     .Kind = TKeyKind::Text,
     .What = u"the weight of the format's paper",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"PaperSize",
     .Caption = u"Paper Size",
     .Kind = TKeyKind::Text,
     .What = u"the format's size",
     .Absent = u"empty"},
    {.Section = TKeySection::Book,
     .Name = u"BasePrice",
     .Caption = u"Base Price",
     .Kind = TKeyKind::Price,
     .Default = u"0",
     .What = u"what printing one copy of the format costs with its pages in the base price"},
    {.Section = TKeySection::Book,
     .Name = u"PricePerPage",
     .Caption = u"Price Per Page",
     .Kind = TKeyKind::Price,
     .Default = u"0",
     .What = u"the price of each page more"},
    {.Section = TKeySection::Book,
     .Name = u"PagesInBasePrice",
     .Caption = u"Pages in Base Price",
     .Kind = TKeyKind::Whole,
     .Low = 0,
     .High = MostPages,
     .Allowed = WholeAllowed,
     .What = u"the pages that the format's BasePrice covers",
     .Absent = u"the catalogue's PagesInBasePrice"},
    {.Section = TKeySection::Book,
     .Name = u"MinPages",
     .Caption = u"Fewest Pages",
     .Kind = TKeyKind::Whole,
     .Allowed = u"a whole number from %1 to %2, within the catalogue's page range",
     .What = u"the fewest pages the format prints",
     .Absent = u"the catalogue's MinPages"},
    {.Section = TKeySection::Book,
     .Name = u"MaxPages",
     .Caption = u"Most Pages",
     .Kind = TKeyKind::Whole,
     .Allowed = u"a whole number from %1 to %2, within the catalogue's page range",
     .What = u"the most pages the format prints",
     .Absent = u"the catalogue's MaxPages"},
    {.Section = TKeySection::Book,
     .Name = u"From",
     .Caption = u"Band K From",
     .Kind = TKeyKind::Whole,
     .Banded = true,
     .Low = 1,
     .High = MostPages,
     .Allowed = WholeAllowed,
     .What = u"the page count from which band K prices the format",
     .Absent = u"no band K",
     .Required = true},
    {.Section = TKeySection::Book,
     .Name = u"BasePrice",
     .Caption = u"Band K Base Price",
     .Kind = TKeyKind::Price,
     .Banded = true,
     .Allowed = u"an amount of 0 or more",
     .What = u"what printing one copy costs in band K with its pages in the base price",
     .Absent = u"no band K",
     .Required = true},
    {.Section = TKeySection::Book,
     .Name = u"PricePerPage",
     .Caption = u"Band K Price Per Page",
     .Kind = TKeyKind::Price,
     .Banded = true,
     .Default = u"0",
     .Allowed = u"an amount of 0 or more",
     .What = u"the price of each page more in band K"},
    {.Section = TKeySection::Book,
     .Name = u"PagesInBasePrice",
     .Caption = u"Band K Pages in Base Price",
     .Kind = TKeyKind::Whole,
     .Banded = true,
     .Low = 0,
     .High = MostPages,
     .Allowed = WholeAllowed,
     .What = u"the pages that band K's BasePrice covers",
     .Absent = u"the format's PagesInBasePrice"},
    {.Section = TKeySection::Book,
     .Name = u"TrimSize",
     .Caption = u"Trim Size",
     .Kind = TKeyKind::TrimSize,
     .Allowed = u"a width and a height joined by x, such as 6 x 9 or 210 x 297 mm, each above 0 and at most "
                u"100 in; in inches unless mm or cm follows",
     .What = u"the format's trim size, its page's width and height",
     .Absent = u"its PaperSize where that is a trim size",
     .Most = u"100 in",
     .AboveZero = true},
    {.Section = TKeySection::Book,
     .Name = u"PageThickness",
     .Caption = u"Page Thickness",
     .Kind = TKeyKind::Length,
     .Allowed = PageThicknessAllowed,
     .What = u"the thickness of one of the format's pages",
     .Absent = u"the catalogue's PageThickness",
     .Most = u"1 in",
     .AboveZero = true},
    {.Section = TKeySection::Book,
     .Name = u"SpineExtra",
     .Caption = u"Spine Extra",
     .Kind = TKeyKind::Length,
     .Allowed = SpineExtraAllowed,
     .What = u"the length added to the format's spine, such as a hardcover's boards",
     .Absent = u"the catalogue's SpineExtra",
     .Most = u"10 in"},
    {.Section = TKeySection::Book,
     .Name = u"Bleed",
     .Caption = u"Bleed",
     .Kind = TKeyKind::Length,
     .Allowed = BleedAllowed,
     .What = u"the bleed on each edge of the format's cover",
     .Absent = u"the catalogue's Bleed",
     .Most = u"1 in"},

    // [Channel<N>]: another way to the readers, on the catalogue's price list and under its terms
    // but for its distribution.
    {.Section = TKeySection::Channel,
     .Name = u"Name",
     .Caption = u"Channel Name",
     .Kind = TKeyKind::Name,
     .Low = 1,
     .High = MostNameCharacters,
     .Allowed = NameAllowed,
     .What = u"the channel's name",
     .Absent = u"none: a channel needs it",
     .Required = true},
    {.Section = TKeySection::Channel,
     .Name = u"DistributionRate",
     .Caption = u"Distribution Rate",
     .Kind = TKeyKind::Fraction,
     .Allowed = FractionBelowOneAllowed,
     .What = u"distribution's share of the net price in the channel",
     .Absent = u"none: a channel needs it",
     .Required = true},
    {.Section = TKeySection::Channel,
     .Name = u"LowPriceBelow",
     .Caption = u"Low Price Below",
     .Kind = TKeyKind::Price,
     .Allowed = u"an amount above 0",
     .What = u"the net price below which the channel's distribution takes LowPriceDistributionRate instead",
     .Absent = u"no low-price band, whatever [General] states"},
    {.Section = TKeySection::Channel,
     .Name = u"LowPriceDistributionRate",
     .Caption = u"Low-Price Distribution Rate",
     .Kind = TKeyKind::Fraction,
     .Allowed = BandRateAllowed,
     .What = u"the channel's distribution's share of a net price below LowPriceBelow",
     .Absent = u"no low-price band, whatever [General] states"},
};

// The entry of a key, found while compiling: a name that is not in the table does not compile.
consteval const TCatalogueKey& CatalogueKey(TKeySection section, std::u16string_view name,
                                            bool banded = false)
{
    for (const TCatalogueKey& key : CatalogueKeys) {
        if (key.Section == section && key.Name == name && key.Banded == banded)
            return key;
    }
    throw "not a key of the catalogue";
}

// Whether every key has a caption, unique in its section: a band's key's beginning "Band K ",
// which no other caption begins with, so that no band's caption is another key's either.
consteval bool CaptionsAreUnique()
{
    constexpr std::u16string_view band = u"Band K ";
    for (const TCatalogueKey& key : CatalogueKeys) {
        if (key.Caption.empty() || key.Caption.starts_with(u"Band ") != key.Banded
            || (key.Banded && (!key.Caption.starts_with(band) || key.Caption.size() == band.size())))
            return false;
        for (const TCatalogueKey& other : CatalogueKeys) {
            if (&other != &key && other.Section == key.Section && other.Caption == key.Caption)
                return false;
        }
    }
    return true;
}
static_assert(CaptionsAreUnique(), "every key needs a caption of its own in its section");

// A whole number's default, read from its digits while compiling.
consteval qint32 DefaultWhole(const TCatalogueKey& key)
{
    qint32 value = 0;
    for (const char16_t c : key.Default)
        value = value * 10 + (c - u'0');
    return value;
}

// The table, for whoever lists every key.
std::span<const TCatalogueKey> AllCatalogueKeys();

// The key's name as a file writes it: "DistributionRate"; a band's key with its band, "Band3From".
QString KeyName(const TCatalogueKey& key, int band = 0);
// The key's caption in the Catalogue Editor: "Distribution Rate"; a band's key with its band,
// "Band 3 From".
QString KeyCaption(const TCatalogueKey& key, int band = 0);
// The section's name as a file writes it, without brackets: "General", "Book12", "Channel3";
// its stem is the name before the number ("Book").
QString SectionStem(TKeySection section);
QString SectionName(TKeySection section, qint64 number = 0);

// What a refusal says the key allows: with its own range's ends for %1 and %2, or with those
// given (a range or a rate known only when the file is read).
QString AllowedText(const TCatalogueKey& key);
QString AllowedText(const TCatalogueKey& key, const QString& first, const QString& second = {});

// What a key is, from the table of keys, as its field's tooltip; a band's key's with its band:
// "the page count from which band 2 prices the format".
QString KeyWhatOf(const TCatalogueKey& key, int band = 0);

// What a value of the key in `section` must be, as its field's hint: the table's words with the
// ends of a range that the catalogue sets where they depend on it (a format's page range lies
// within the catalogue's, a low-price rate lies above the distribution rate).
QString KeyAllowedHint(const TCatalogueKey& key, const TCatalogueEdit& edit, const QString& section);

// The defaults of the terms that a catalogue leaves out: the service's name, the distribution's
// rate and the author's share.
QString DefaultServiceName();
QString DefaultCurrency();
const TDecimal& DefaultDistributionRate();
const TDecimal& DefaultAuthorShare();

} // namespace vopra
