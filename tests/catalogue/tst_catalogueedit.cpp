// The catalogue as the editor changes it, against the program's reader: what it writes reads
// back exactly as set, an edit leaves the rest of the file as it stood, and a value's problem is
// the reader's own message.

#include "catalogue/CatalogueEdit.h"
#include "catalogue/ConfigLoader.h"
#include "catalogue/Lengths.h"
#include "common/DecimalSettings.h"
#include "common/DoubleBits.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace vopra;
using namespace Qt::StringLiterals;

namespace {

// A decimal fraction, a length or a price generated as whole units of 10^-Scale, so that what it
// must read as is known without the reader: its text as TDecimal writes it, or its double.
struct TDecimalValue {
    // Units are taken as 0 or above: the padding below would put its zeros in front of a minus
    // sign. With a Scale of 2, 5 units stand for 0.05 and 250 units for 2.50.
    qint64 Units = 0;
    int Scale = 0;

    // As a file may write it: with either separator and, at times, zeros after the last digit.
    QString Written(QRandomGenerator& random) const
    {
        // Padding to one digit more than Scale keeps a digit in front of the separator: 5 units at
        // a Scale of 2 become 005 and then 0.05, not .05.
        QString digits = QString::number(Units).rightJustified(Scale + 1, u'0');
        QString text = Scale == 0 ? digits : digits.left(digits.size() - Scale) + u'.' + digits.right(Scale);
        // Nought to two zeros are added, and only after a fraction, where they leave the value
        // alone; after a whole number they would turn 12 into 1200.
        if (Scale > 0 && random.bounded(2) == 0)
            text += QString(random.bounded(3), u'0');
        // The separator is exchanged last, since the text is built with a full stop; a text of
        // Scale 0 has none and passes through unchanged.
        if (random.bounded(2) == 0)
            text.replace(u'.', u',');
        return text;
    }
    // As TDecimal::Text() writes it: a full stop, no zero after the last digit.
    QString Plain() const
    {
        // This takes the same steps as Written() but draws nothing from the generator, so asking
        // for the expected text does not shift the random values that follow.
        QString digits = QString::number(Units).rightJustified(Scale + 1, u'0');
        QString text = Scale == 0 ? digits : digits.left(digits.size() - Scale) + u'.' + digits.right(Scale);
        // Zeros are chopped only when there is a fraction, so a whole 100 keeps its zeros. 500000
        // units at a Scale of 6 go from 0.500000 to 0.5, and 1000000 units go from 1.000000
        // through "1." to 1.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    }
};

// A length is held as its decimal text and its unit, not as a converted measure, so a reader that
// turned 25.4 mm into 1 in would be caught by LengthDifference().
struct TExpectedLength {
    QString Value;
    TLengthUnit Unit = TLengthUnit::Inch;
};

// Both sides share one unit, because the written text carries at most one, after the height.
struct TExpectedTrim {
    QString Width;
    QString Height;
    TLengthUnit Unit = TLengthUnit::Inch;
};

struct TExpectedBand {
    qint32 From = 0;
    double BasePrice = 0;
    double PricePerPage = 0;
    // Empty when the band's own key was not written; the reader must then leave its field empty as
    // well, rather than fill in the catalogue's number.
    std::optional<qint32> PagesInBasePrice;
};

// A format as generated: its keys' texts and what the reader must read from them.
struct TExpectedFormat {
    // Key and text in the order they were generated. The names of band keys already carry their
    // number, as in Band2From, so that the test can pass each pair to SetText() as it stands.
    QList<std::pair<QString, QString>> Texts;
    // Indexed as FormatNames. A name that was not written stays empty, which is also what the
    // reader must give for it.
    QString Names[6];
    // The 0 of both prices is the expected reading of a format without the key, so a generated
    // price of 0 and a missing one compare alike.
    double BasePrice = 0;
    double PricePerPage = 0;
    // These three stay empty unless the format has its own key: the catalogue's values are not
    // copied in, and Difference() compares them as absent.
    std::optional<qint32> PagesInBasePrice;
    std::optional<qint32> MinPages;
    std::optional<qint32> MaxPages;
    QList<TExpectedBand> Bands;
    std::optional<TExpectedTrim> TrimSize;
    // Indexed as SizeNames. If all three and TrimSize are empty, the reader must give the book no
    // size object at all.
    std::optional<TExpectedLength> Sizes[3];
};

// Name and Rate are plain values because the generator writes both for each channel; the low price
// and its rate come as a pair or not at all.
struct TExpectedChannel {
    QList<std::pair<QString, QString>> Texts;
    QString Name;
    QString Rate;
    std::optional<double> Below;
    std::optional<QString> BandRate;
};

// What a whole catalogue must read as. The initial values are the ones the reader must supply for
// a key that is not in the file, so the generator overwrites a field only when it also writes the
// key.
struct TExpected {
    // The keys of [General] that were generated. BookCount is not among them, since the editor
    // writes it itself as formats are added, duplicated and removed.
    QList<std::pair<QString, QString>> General;
    QString PriceDate;
    QString Service = u"Vopra"_s;
    QString Currency = u"$"_s;
    bool CurrencyAfter = false;
    // Decimals are kept as text in their plain form, so they are compared digit for digit with
    // TDecimal::Text() and without rounding. An empty one must read as no value.
    std::optional<QString> SalesTax;
    std::optional<QString> Rate;
    std::optional<double> Below;
    std::optional<QString> BandRate;
    // A share that is not written reads as this default and not as absent, unlike the tax and the
    // rates above.
    QString AuthorShare = u"0.8"_s;
    qint32 PagesInBasePrice = 100;
    qint32 MinPages = 100;
    qint32 MaxPages = 500;
    QString ChannelName;
    // Indexed as SizeNames; these are the catalogue's own lengths, apart from the ones a format
    // may set for itself.
    std::optional<TExpectedLength> Sizes[3];
    QList<TExpectedChannel> Channels;
    QList<TExpectedFormat> Formats;
};

// The order is relied on in two places: the generator fills Names by this index, and Difference()
// lists the book's fields in the same order. A name moved here must be moved there too.
const char* const FormatNames[6] = {"Quality", "Style", "Color", "PaperColor", "PaperWeight", "PaperSize"};
// The generator's lists of greatest lengths, its test for the length that must be above 0 and the
// comparisons in Difference() all go by these positions.
const char* const SizeNames[3] = {"PageThickness", "SpineExtra", "Bleed"};

// Builds a catalogue's texts together with the values they must read as. All draws come from one
// generator, so a seed repeats its catalogue only while the draws stay the same in number and
// order: a new draw in the middle changes whatever is generated after it.
class TGenerator {
public:
    explicit TGenerator(quint32 seed) : random_(seed) {}

    // The draw is 0 to 99, so 0 percent is never true and 100 percent is true each time.
    bool Chance(int percent) { return int(random_.bounded(100)) < percent; }
    // Both ends are included, hence the 1 added to the span: Between(1, 3) draws 0, 1 or 2 and
    // adds it to 1. The high end must not lie below the low one.
    qint64 Between(qint64 low, qint64 high) { return low + qint64(random_.bounded(quint64(high - low + 1))); }
    // Hands out the generator itself and not a copy, so that a shuffle made with it moves the same
    // sequence on.
    QRandomGenerator& Random() { return random_; }

    // Characters a name or a text may hold: letters of several scripts, one beyond the basic
    // plane, the INI file's own marks and quotes, blanks (also at either end).
    QString Characters(qsizetype least, qsizetype most)
    {
        // The marks are those that could be mistaken for a comment, a heading, the end of a key or
        // a quoted value once the text stands in a file, so a value that is not protected where
        // needed reads back differently.
        static const QList<char32_t> codes = {U'A', U'z',  U'7', U' ', U'\t', U'é',
                                              U'ß', U'日', U'€', U'"', U'\'', U';',
                                              U'=', U'[',  U']', U'#', U'&',  U'\U0001F600'};
        QString text;
        // The count is of code points. The last character of the list takes two UTF-16 units, so
        // the text's size() can be up to twice this number.
        const qsizetype count = Between(least, most);
        for (qsizetype i = 0; i < count; ++i) {
            const char32_t code = codes[qsizetype(random_.bounded(quint32(codes.size())))];
            text += QString::fromUcs4(&code, 1);
        }
        // A text of blanks alone is kept too, but an empty one would be no value.
        return text;
    }
    // Names reach the full limit, counted in code points: one made of characters beyond the basic
    // plane has more UTF-16 units than MostNameCharacters and is still expected to be read.
    QString Name() { return Characters(1, MostNameCharacters); }
    QString Symbol()
    {
        // A currency symbol is drawn from signs and letters alone, without the blanks, quotes and
        // marks that Characters() may give.
        static const QList<char32_t> codes = {U'€', U'£', U'¥', U'₹', U'$',  U'k',
                                              U'r', U'F', U'C', U'H', U'₽'};
        QString text;
        // One to eight characters; each of this list takes a single UTF-16 unit.
        const qsizetype count = Between(1, 8);
        for (qsizetype i = 0; i < count; ++i) {
            const char32_t code = codes[qsizetype(random_.bounded(quint32(codes.size())))];
            text += QString::fromUcs4(&code, 1);
        }
        return text;
    }
    QString Whole(qint64 value) { return QString::number(value); }
    // A fraction from `least` up to but not including 1 (or including it), in millionths.
    TDecimalValue Fraction(qint64 least, bool one = false)
    {
        // A Scale of 6 makes the units millionths: 400000 is 0.4. The greatest is 999999, or
        // 0.999999, unless 1 itself is allowed. A least of 999999 still leaves one value to draw.
        return {Between(least, one ? 1000000 : 999999), 6};
    }
    // A price of eighths, which a double holds exactly.
    TDecimalValue Price(qint64 leastEighths, qint64 mostEighths)
    {
        // One eighth is 0.125, so 125 units at a Scale of 3. Twenty eighths make 2500 units,
        // written 2.500 and read as exactly 2.5, which lets the test ask for equal doubles without
        // a tolerance.
        const qint64 eighths = Between(leastEighths, mostEighths);
        return {eighths * 125, 3};
    }
    // Divides by 1000 because Price() uses a Scale of 3; it gives a wrong number for a value of
    // another Scale. The quotient is a number of eighths, so the division does not round.
    static double PriceValue(const TDecimalValue& price) { return double(price.Units) / 1000.0; }

    // A length of `unit` from `least` to `most` units of 10^-scale, its unit written in any case.
    std::pair<QString, TExpectedLength> Length(qint64 least, qint64 most, int scale, TLengthUnit unit)
    {
        // One drawn value gives both halves of the result: the text with its random separator,
        // zeros, blank and case, and the plain decimal the reader must have kept.
        const TDecimalValue value{Between(least, most), scale};
        QString unitText = unit == TLengthUnit::Inch         ? u"in"_s
                           : unit == TLengthUnit::Millimetre ? u"mm"_s
                                                             : u"cm"_s;
        if (Chance(30))
            unitText = unitText.toUpper();
        return {value.Written(random_) + (Chance(50) ? u" "_s : QString()) + unitText, {value.Plain(), unit}};
    }
    // Most: the key's most in inches; least above 0 or 0 itself.
    std::pair<QString, TExpectedLength> Length(int mostInches, bool aboveZero)
    {
        // One unit is the smallest step of the scale in use, so a length that must be above 0
        // starts at 0.00001 in, 0.01 mm or 0.01 cm.
        const qint64 least = aboveZero ? 1 : 0;
        switch (random_.bounded(3)) {
        // The three limits are the same length: one inch is 100000 units of 0.00001 in, 2540 units
        // of 0.01 mm or 254 units of 0.01 cm. The limit is included, so a length of exactly the
        // most allowed is generated too and must be accepted.
        case 0: return Length(least, qint64(mostInches) * 100000, 5, TLengthUnit::Inch);
        case 1: return Length(least, qint64(mostInches) * 2540, 2, TLengthUnit::Millimetre);
        default: return Length(least, qint64(mostInches) * 254, 2, TLengthUnit::Centimetre);
        }
    }
    std::pair<QString, TExpectedTrim> Trim()
    {
        // 0 is inches, 1 millimetres and 2 centimetres; the array of units at the end is in this
        // order and has to stay so.
        const int unit = int(random_.bounded(3));
        // Each limit is 100 inches: 10000 units of 0.01 in, 25400 units of 0.1 mm or 2540 units of
        // 0.1 cm. Neither side can be 0.
        const qint64 most = unit == 0 ? 10000 : unit == 1 ? 25400 : 2540;
        const TDecimalValue width{Between(1, most), unit == 0 ? 2 : 1};
        const TDecimalValue height{Between(1, most), unit == 0 ? 2 : 1};
        // The sides may be parted by a small or a capital x or by the multiplication sign, with or
        // without blanks.
        static const QStringList by = {u"x"_s, u" x "_s, u"X"_s, u" × "_s};
        QString text = width.Written(random_) + by[qsizetype(random_.bounded(4))] + height.Written(random_);
        // Millimetres and centimetres are written out each time, while inches are left unnamed
        // half of the time, as a trim size without a unit is expected to read as inches.
        if (unit == 1)
            text += u" mm"_s;
        else if (unit == 2)
            text += u"cm"_s;
        else if (Chance(50))
            text += u" in"_s;
        const TLengthUnit units[] = {TLengthUnit::Inch, TLengthUnit::Millimetre, TLengthUnit::Centimetre};
        return {text, {width.Plain(), height.Plain(), units[unit]}};
    }

    // Ends of a page range within `low` to `high`, each given or not, and what they read as.
    void PageRange(QList<std::pair<QString, QString>>& texts, qint32 low, qint32 high,
                   std::optional<qint32>& minPages, std::optional<qint32>& maxPages)
    {
        // Needs low below high, since the first draw runs to high - 1. The second starts above the
        // first, so a range with both ends given is at least one page wide: within 100 to 500, a
        // least of 499 leaves only 500 for the most.
        const qint32 least = qint32(Between(low, high - 1));
        const qint32 most = qint32(Between(least + 1, high));
        // An end left out keeps its optional empty and adds no key. The reader then takes a bound
        // from elsewhere, so the one end given must fit with that bound too, which is for the
        // caller to see to.
        if (Chance(70) && least < high) {
            minPages = least;
            texts.append({u"MinPages"_s, Whole(least)});
        }
        // The most is compared with the least only if that was given, otherwise with the low end
        // that then applies.
        if (Chance(70) && most > minPages.value_or(low)) {
            maxPages = most;
            texts.append({u"MaxPages"_s, Whole(most)});
        }
    }

    // Goes through the keys one by one: each is written with some probability, and its expected
    // value is set in the same step. Formats come last because their page ranges depend on the
    // finished range of the catalogue.
    TExpected Catalogue()
    {
        // Starts as an empty catalogue with the reader's defaults, which stay in force for each
        // key that is skipped below.
        TExpected c;
        auto& g = c.General;
        // The assignment inside the pair stores the same characters as text and as expected value;
        // a text value must come back unchanged, blanks at its ends included.
        if (Chance(80))
            g.append({u"PriceDate"_s, c.PriceDate = Characters(1, 30)});
        if (Chance(80))
            g.append({u"Service"_s, c.Service = Name()});
        if (Chance(80))
            g.append({u"Currency"_s, c.Currency = Symbol()});
        if (Chance(80)) {
            // The flag has its own draw, so a written 0 is tested beside a missing key, both of
            // which read as false.
            c.CurrencyAfter = Chance(50);
            g.append({u"CurrencyAfter"_s, c.CurrencyAfter ? u"1"_s : u"0"_s});
        }
        if (Chance(80)) {
            // A tax of 0 is allowed and differs from no tax: it must read as the decimal 0 and not
            // as absent.
            const TDecimalValue tax = Fraction(0);
            g.append({u"SalesTax"_s, tax.Written(random_)});
            c.SalesTax = tax.Plain();
        }
        // The low price's rate is drawn from this number of millionths upwards. Without a
        // DistributionRate it starts at 0.5; with one it starts at that rate.
        qint64 rate = 500000;
        if (Chance(80)) {
            // The drawn units are kept because the lower bound of the next rate is needed as a
            // number, not as text. A rate of 0.4 gives 400000, and the low price's rate then lies
            // from 0.4 to 0.999999.
            const TDecimalValue value = Fraction(0);
            rate = value.Units;
            g.append({u"DistributionRate"_s, value.Written(random_)});
            c.Rate = value.Plain();
        }
        if (Chance(70)) {
            // The price and its rate are written together or not at all. 1 to 400 eighths is 0.125
            // to 50, so the price is above 0.
            const TDecimalValue below = Price(1, 400);
            // Never below the distribution rate, as the reader refuses such a band; a rate equal
            // to it is allowed and can be drawn.
            const TDecimalValue band = Fraction(rate);
            g.append({u"LowPriceBelow"_s, below.Written(random_)});
            g.append({u"LowPriceDistributionRate"_s, band.Written(random_)});
            c.Below = PriceValue(below);
            c.BandRate = band.Plain();
        }
        if (Chance(80)) {
            // From one millionth up to and including 1: a share of 0 is refused by the reader, a
            // share of 1 is not.
            const TDecimalValue share = Fraction(1, true);
            g.append({u"AuthorShare"_s, share.Written(random_)});
            c.AuthorShare = share.Plain();
        }
        if (Chance(80)) {
            // Any number from 0 is valid here, and it need not lie within the catalogue's page
            // range.
            c.PagesInBasePrice = qint32(Between(0, MostPages));
            g.append({u"PagesInBasePrice"_s, Whole(c.PagesInBasePrice)});
        }
        // Kept as optionals until both are known, because one end can be judged only against the
        // other or its default.
        std::optional<qint32> minPages;
        std::optional<qint32> maxPages;
        // Either end alone lies on its side of the other's default.
        const bool both = Chance(60);
        // The wide span of 1 to 2000 reaches past both defaults, so PageRange() may give one end
        // alone that does not fit with the default of the other; that case is put right further
        // down.
        if (both) {
            PageRange(g, 1, 2000, minPages, maxPages);
        } else if (Chance(50)) {
            // At most 499, since the missing MaxPages reads as 500 and the least must lie below
            // it.
            minPages = qint32(Between(1, 499));
            g.append({u"MinPages"_s, Whole(*minPages)});
        } else {
            // At least 101, since the missing MinPages reads as 100.
            maxPages = qint32(Between(101, MostPages));
            g.append({u"MaxPages"_s, Whole(*maxPages)});
        }
        // The defaults come in here. A MinPages of 600 alone gives 600 to 500, and a MaxPages of
        // 80 alone gives 100 to 80; the next step replaces either by 1 to 2000.
        c.MinPages = minPages.value_or(100);
        c.MaxPages = maxPages.value_or(500);
        // The keys already written are taken out before the new pair goes in, so that the list
        // does not hold a key twice. From here on MinPages is below MaxPages, which Format()
        // relies on when it passes them to PageRange().
        if (c.MinPages >= c.MaxPages) {
            // PageRange left one end at its default on the wrong side: both given.
            g.removeIf(
                [](const auto& key) { return key.first == u"MinPages"_s || key.first == u"MaxPages"_s; });
            c.MinPages = 1;
            c.MaxPages = 2000;
            g.append({u"MinPages"_s, u"1"_s});
            g.append({u"MaxPages"_s, u"2000"_s});
        }
        if (Chance(80))
            g.append({u"ChannelName"_s, c.ChannelName = Name()});
        // The greatest lengths in inches by the positions of SizeNames: 1 for the page thickness,
        // 10 for the spine extra and 1 for the bleed. Only the first must be above 0.
        const int mostInches[] = {1, 10, 1};
        for (int i = 0; i < 3; ++i) {
            if (Chance(70)) {
                const auto [text, length] = Length(mostInches[i], i == 0);
                g.append({QString::fromLatin1(SizeNames[i]), text});
                c.Sizes[i] = length;
            }
        }

        // From none up to the full MaxChannels, both included.
        const int channels = int(Between(0, MaxChannels));
        // The catalogue's own channel counts among the names taken, because the reader refuses a
        // channel named like it. If it has no name the entry is empty, and no drawn name is.
        QStringList names = {c.ChannelName};
        for (int n = 0; n < channels; ++n) {
            TExpectedChannel channel;
            // Short names collide at times, as they come from a list of 18 characters, so the name
            // is drawn again until it is new.
            do
                channel.Name = Name();
            while (names.contains(channel.Name));
            names << channel.Name;
            const TDecimalValue channelRate = Fraction(0);
            // The rate is expected as its plain decimal, while the text written a few lines on may
            // have a comma and more zeros.
            channel.Rate = channelRate.Plain();
            channel.Texts = {{u"Name"_s, channel.Name},
                             {u"DistributionRate"_s, channelRate.Written(random_)}};
            // The same pairing as for the catalogue, but the floor is this channel's own rate, not
            // the one in [General].
            if (Chance(50)) {
                const TDecimalValue below = Price(1, 400);
                const TDecimalValue band = Fraction(channelRate.Units);
                channel.Texts.append({u"LowPriceBelow"_s, below.Written(random_)});
                channel.Texts.append({u"LowPriceDistributionRate"_s, band.Written(random_)});
                channel.Below = PriceValue(below);
                channel.BandRate = band.Plain();
            }
            c.Channels << channel;
        }

        // At most five formats, so that the printed file of a failed seed stays readable while the
        // later moves and removals still have neighbours to shift.
        const int formats = int(Between(0, 5));
        for (int n = 0; n < formats; ++n)
            c.Formats << Format(c);
        return c;
    }

    TExpectedFormat Format(const TExpected& c)
    {
        // Starts with no texts and the defaults. When returned like this the format still counts
        // in BookCount, so the reader must give an empty book for a number that has no section.
        TExpectedFormat f;
        // A format of no keys at all has no section.
        if (Chance(10))
            return f;
        // Each name is drawn and stored in the same step, at the position that Difference()
        // compares.
        for (int i = 0; i < 6; ++i) {
            if (Chance(80))
                f.Texts.append({QString::fromLatin1(FormatNames[i]), f.Names[i] = Characters(1, 40)});
        }
        if (Chance(80)) {
            // 0 to 400 eighths is 0 to 50. A price of 0 is written out too, and must read as it
            // does when the key is missing.
            const TDecimalValue price = Price(0, 400);
            f.Texts.append({u"BasePrice"_s, price.Written(random_)});
            f.BasePrice = PriceValue(price);
        }
        if (Chance(80)) {
            // 0 to 8 eighths is 0 to 1 for each page.
            const TDecimalValue price = Price(0, 8);
            f.Texts.append({u"PricePerPage"_s, price.Written(random_)});
            f.PricePerPage = PriceValue(price);
        }
        if (Chance(50)) {
            // The format's own number, unrelated to the catalogue's; a written 0 must read as 0
            // and not as absent.
            f.PagesInBasePrice = qint32(Between(0, MostPages));
            f.Texts.append({u"PagesInBasePrice"_s, Whole(*f.PagesInBasePrice)});
        }
        // The catalogue's range is the outer limit: the reader refuses a format's end outside it.
        // With 100 to 500, the format's least is drawn from 100 to 499 and its most from the page
        // after that to 500.
        if (Chance(50))
            PageRange(f.Texts, c.MinPages, c.MaxPages, f.MinPages, f.MaxPages);
        // More than half of the formats have no bands; the others ask for 1 to MaxBands of them.
        const int bands = Chance(40) ? int(Between(1, MaxBands)) : 0;
        qint32 from = 0;
        // Stops early once a band starts at MostPages, since the next would have to start above
        // it. The bands are therefore numbered from 1 without a gap even when there are fewer than
        // asked for.
        for (int k = 1; k <= bands && from < MostPages; ++k) {
            TExpectedBand band;
            // Each band starts 1 to 300 pages above the one before: after a start of 200 the next
            // is drawn from 201 to 500, with MostPages as the ceiling. The reader refuses starts
            // that do not rise.
            band.From = from = qint32(Between(from + 1, std::min<qint64>(from + 300, MostPages)));
            const QString stem = u"Band%1"_s.arg(k);
            f.Texts.append({stem + u"From"_s, Whole(band.From)});
            // The start and the base price are written for each band, as a band with only one of
            // them is refused; the next two keys may be missing.
            const TDecimalValue base = Price(0, 400);
            f.Texts.append({stem + u"BasePrice"_s, base.Written(random_)});
            band.BasePrice = PriceValue(base);
            // Without this key the band's price per page must read as 0; the format's own price
            // per page is not carried over.
            if (Chance(60)) {
                const TDecimalValue perPage = Price(0, 8);
                f.Texts.append({stem + u"PricePerPage"_s, perPage.Written(random_)});
                band.PricePerPage = PriceValue(perPage);
            }
            if (Chance(40)) {
                // The number stays in the optional alone when the key is missing, so the band is
                // then expected to have none.
                band.PagesInBasePrice = qint32(Between(0, MostPages));
                f.Texts.append({stem + u"PagesInBasePrice"_s, Whole(*band.PagesInBasePrice)});
            }
            f.Bands << band;
        }
        if (Chance(50)) {
            const auto [text, trim] = Trim();
            f.Texts.append({u"TrimSize"_s, text});
            f.TrimSize = trim;
        }
        // The same limits as for the catalogue's lengths, as a format's lengths follow the same
        // rules.
        const int mostInches[] = {1, 10, 1};
        for (int i = 0; i < 3; ++i) {
            if (Chance(40)) {
                const auto [text, length] = Length(mostInches[i], i == 0);
                f.Texts.append({QString::fromLatin1(SizeNames[i]), text});
                f.Sizes[i] = length;
            }
        }
        return f;
    }

private:
    // The one source of chance for a seed: the catalogue, the shuffle, the changes and the decimal
    // separator are all drawn from it in turn.
    QRandomGenerator random_;
};

// Returns an empty text when both agree. Presence is compared first, and only then the values, so
// reading through the optionals below is safe for both.
QString LengthDifference(const QString& what, const std::optional<TLength>& read,
                         const std::optional<TExpectedLength>& expected)
{
    if (read.has_value() != expected.has_value())
        return what + (read ? u" read, not set"_s : u" set, not read"_s);
    // The decimal is compared as text and the unit on its own: 2.54 cm is not accepted for 1 in,
    // though the lengths are equal. Once presence agrees, testing one of the two is enough.
    if (read && (read->Value.Text() != expected->Value || read->Unit != expected->Unit))
        return u"%1 read as %2 (unit %3), set as %4 (unit %5)"_s.arg(
            what, read->Value.Text(), QString::number(int(read->Unit)), expected->Value,
            QString::number(int(expected->Unit)));
    return {};
}

// Both arguments must be of one type for T to be deduced, which is why some calls convert a count
// to qint32 first. T needs only ==, and so the message names the field without the values.
template <class T>
QString Differs(const QString& what, const T& read, const T& expected)
{
    return read == expected ? QString() : what + u" read differs from what was set"_s;
}

// The prices are compared through Bits() and not with a tolerance. The message gives 17
// significant digits, enough to tell any two different doubles apart.
QString PriceDiffers(const QString& what, double read, double expected)
{
    return Bits(read) == Bits(expected)
               ? QString()
               : u"%1 read as %2, set as %3"_s.arg(what, QString::number(read, 'g', 17),
                                                   QString::number(expected, 'g', 17));
}

// Turns an absent decimal into a word that no decimal's text can be, so presence and value are
// compared in one step against value_or() of the same word.
QString OptionalText(const std::optional<TDecimal>& value)
{
    return value ? value->Text() : u"none"_s;
}

// The first field of the catalogue read that is not what was set, or an empty text.
QString Difference(const TCatalogue& read, const TExpected& expected)
{
    // The work is in two stages: first the catalogue's own fields and the counts, then the
    // channels and formats one by one. Each comparison adds a text to the list, an empty one where
    // the two agree.
    const TTerms& terms = read.Terms;
    QStringList found;
    found << Differs(u"PriceDate"_s, read.PriceDate, expected.PriceDate)
          << Differs(u"Service"_s, terms.Service(), expected.Service)
          << Differs(u"Currency"_s, terms.Currency(), expected.Currency)
          << Differs(u"CurrencyAfter"_s, terms.CurrencyAfter(), expected.CurrencyAfter)
          << Differs(u"SalesTax"_s, OptionalText(terms.SalesTax()), expected.SalesTax.value_or(u"none"_s))
          << Differs(u"DistributionRate"_s, OptionalText(terms.DistributionRate()),
                     expected.Rate.value_or(u"none"_s))
          << Differs(u"LowPriceBelow given"_s, terms.LowPriceBelow().has_value(), expected.Below.has_value())
          << (expected.Below ? PriceDiffers(u"LowPriceBelow"_s, *terms.LowPriceBelow(), *expected.Below)
                             : QString())
          << Differs(u"LowPriceDistributionRate"_s, OptionalText(terms.LowPriceDistributionRate()),
                     expected.BandRate.value_or(u"none"_s))
          << Differs(u"AuthorShare"_s, terms.AuthorShare().Text(), expected.AuthorShare)
          << Differs(u"PagesInBasePrice"_s, terms.PagesInBasePrice(), expected.PagesInBasePrice)
          << Differs(u"MinPages"_s, terms.MinPages(), expected.MinPages)
          << Differs(u"MaxPages"_s, terms.MaxPages(), expected.MaxPages)
          << Differs(u"ChannelName"_s, read.ChannelName, expected.ChannelName)
          << LengthDifference(u"PageThickness"_s, read.Sizes.PageThickness, expected.Sizes[0])
          << LengthDifference(u"SpineExtra"_s, read.Sizes.SpineExtra, expected.Sizes[1])
          << LengthDifference(u"Bleed"_s, read.Sizes.Bleed, expected.Sizes[2])
          << Differs(u"channels"_s, read.Channels.size(), expected.Channels.size())
          << Differs(u"BookCount"_s, read.BookCount, qint32(expected.Formats.size()))
          << Differs(u"FormatCount"_s, read.FormatCount, qint32(expected.Formats.size()));
    // Agreement leaves empty texts behind; without them the front of the list is the first
    // difference in the order written above.
    found.removeAll(QString());
    // Returning here also guards the loops below. They index the reader's lists by the expected
    // counts, so they may run only when the counts were found equal.
    if (!found.isEmpty())
        return found.front();

    // From here the list holds nothing, and one pass collects the differences of all channels
    // before the formats are looked at.
    for (qsizetype i = 0; i < expected.Channels.size(); ++i) {
        const TChannel& channel = read.Channels[i];
        const TExpectedChannel& set = expected.Channels[i];
        // Channel sections are numbered from 1, so the element at 0 is [Channel1]; format sections
        // start at [Book0] and need no such shift.
        const QString where = u"[Channel%1] "_s.arg(i + 1);
        found << Differs(where + u"Name"_s, channel.Name, set.Name)
              << Differs(where + u"DistributionRate"_s, OptionalText(channel.Terms.DistributionRate()),
                         set.Rate)
              << Differs(where + u"LowPriceBelow given"_s, channel.Terms.LowPriceBelow().has_value(),
                         set.Below.has_value())
              << (set.Below
                      ? PriceDiffers(where + u"LowPriceBelow"_s, *channel.Terms.LowPriceBelow(), *set.Below)
                      : QString())
              << Differs(where + u"LowPriceDistributionRate"_s,
                         OptionalText(channel.Terms.LowPriceDistributionRate()),
                         set.BandRate.value_or(u"none"_s));
    }
    for (qsizetype i = 0; i < expected.Formats.size(); ++i) {
        // The result is used without a test for null: FormatCount has been found equal to the
        // expected number, and a format without a section is expected to have a book as well.
        const TBook& book = *BookAt(read, qint32(i));
        const TExpectedFormat& set = expected.Formats[i];
        const QString where = u"[Book%1] "_s.arg(i);
        // Listed in the order of FormatNames, so that one index serves the name in the message,
        // the value read and the value set.
        const QString names[6] = {book.Quality,    book.Style,       book.Color,
                                  book.PaperColor, book.PaperWeight, book.PaperSize};
        for (int n = 0; n < 6; ++n)
            found << Differs(where + QString::fromLatin1(FormatNames[n]), names[n], set.Names[n]);
        found << PriceDiffers(where + u"BasePrice"_s, book.BasePrice, set.BasePrice)
              << PriceDiffers(where + u"PricePerPage"_s, book.PricePerPage, set.PricePerPage)
              << Differs(where + u"PagesInBasePrice"_s, book.PagesInBasePrice, set.PagesInBasePrice)
              << Differs(where + u"MinPages"_s, book.MinPages, set.MinPages)
              << Differs(where + u"MaxPages"_s, book.MaxPages, set.MaxPages)
              << Differs(where + u"bands"_s, book.Bands.size(), set.Bands.size());
        // A difference in the number of bands is already in the list but does not end the
        // function, so the loop stops at the shorter of the two lists to stay within both.
        for (qsizetype k = 0; k < std::min(book.Bands.size(), set.Bands.size()); ++k) {
            const QString band = where + u"Band%1"_s.arg(k + 1);
            found << Differs(band + u"From"_s, book.Bands[k].From, set.Bands[k].From)
                  << PriceDiffers(band + u"BasePrice"_s, book.Bands[k].BasePrice, set.Bands[k].BasePrice)
                  << PriceDiffers(band + u"PricePerPage"_s, book.Bands[k].PricePerPage,
                                  set.Bands[k].PricePerPage)
                  << Differs(band + u"PagesInBasePrice"_s, book.Bands[k].PagesInBasePrice,
                             set.Bands[k].PagesInBasePrice);
        }
        // A book is expected to have a size object exactly when its format sets a trim size or at
        // least one of the three lengths.
        const bool sized = set.TrimSize || set.Sizes[0] || set.Sizes[1] || set.Sizes[2];
        found << Differs(where + u"size given"_s, book.Size != nullptr, sized);
        // If only one side has a size, the line above has recorded it and there is nothing more to
        // compare.
        if (book.Size && sized) {
            const std::optional<TTrimSize>& trim = book.Size->TrimSize;
            found << Differs(where + u"TrimSize given"_s, trim.has_value(), set.TrimSize.has_value());
            // The tuple compares width, height and unit at once, the sides as decimal texts like
            // the other lengths.
            if (trim && set.TrimSize)
                found << Differs(where + u"TrimSize"_s,
                                 std::tuple(trim->Width.Text(), trim->Height.Text(), trim->Unit),
                                 std::tuple(set.TrimSize->Width, set.TrimSize->Height, set.TrimSize->Unit));
            found << LengthDifference(where + u"PageThickness"_s, book.Size->Sizes.PageThickness,
                                      set.Sizes[0])
                  << LengthDifference(where + u"SpineExtra"_s, book.Size->Sizes.SpineExtra, set.Sizes[1])
                  << LengthDifference(where + u"Bleed"_s, book.Size->Sizes.Bleed, set.Sizes[2]);
        }
    }
    // Channel and format differences are in one list, so a channel's comes out before a format's.
    found.removeAll(QString());
    // value(0) gives an empty text for an empty list, which the caller takes as agreement.
    return found.value(0);
}

// The table's name of a key that was set: a band's as BandK.
QString TableName(const QString& section, const QString& key)
{
    // Replaces the word Band and one digit, so Band2BasePrice in a Book section becomes "Book
    // BandKBasePrice". This folds the keys of all bands into one entry each and holds for band
    // numbers of a single digit.
    static const QRegularExpression band(u"^Band\\d"_s);
    return section + u' ' + QString(key).replace(band, u"BandK"_s);
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// of its rows. The first test has no such table and loops over seeds by itself.
class TestCatalogueEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theReaderReadsEveryKeyAsItWasSet();
    void anEditLeavesTheRestOfTheFileAsItStood_data();
    void anEditLeavesTheRestOfTheFileAsItStood();
    void aValuesProblemIsTheReadersMessage_data();
    void aValuesProblemIsTheReadersMessage();
    void theCataloguesProblemIsTheFirstTheReaderMeets_data();
    void theCataloguesProblemIsTheFirstTheReaderMeets();
};

// Random catalogues of every key, set on a new catalogue in a random order, their formats then
// added to, duplicated, moved and removed at random: the reader reads each field as it was set.
void TestCatalogueEdit::theReaderReadsEveryKeyAsItWasSet()
{
    // Without the variable the seeds are fixed, so each run tests the same 300 catalogues. With it
    // the run begins at the seed given, which puts a failed seed from the message first.
    const quint32 first = qEnvironmentVariableIsSet("VOPRA_CATEDIT_SEED")
                              ? quint32(qEnvironmentVariableIntValue("VOPRA_CATEDIT_SEED"))
                              : 20270105u;
    // Lives across all seeds: a single catalogue leaves keys out by chance, and only all of them
    // together are expected to cover the table.
    QSet<QString> keysSet;
    for (quint32 seed = first; seed < first + 300; ++seed) {
        TGenerator generate(seed);
        // Not const, because the changes to the formats further down are made to this expectation
        // as well as to the editor.
        TExpected expected = generate.Catalogue();
        TCatalogueEdit edit(u"random.ini"_s);
        // Formats and channels are added before any text is set, so that the count covers the
        // formats that will have no keys and the sections named below belong to entries the editor
        // knows.
        for (qsizetype i = 0; i < expected.Formats.size(); ++i)
            edit.AddFormat();
        for (qsizetype i = 0; i < expected.Channels.size(); ++i)
            edit.AddChannel();
        struct TSet {
            QString Section, Key, Text;
        };
        // Gathers the keys of all sections in one list so that the shuffle can mix sections as
        // well as keys.
        QList<TSet> sets;
        for (const auto& [key, text] : expected.General)
            sets.append({u"General"_s, key, text});
        // The section number is the position plus 1 for channels here and the bare position for
        // formats in the next loop.
        for (qsizetype i = 0; i < expected.Channels.size(); ++i)
            for (const auto& [key, text] : expected.Channels[i].Texts)
                sets.append({u"Channel%1"_s.arg(i + 1), key, text});
        for (qsizetype i = 0; i < expected.Formats.size(); ++i)
            for (const auto& [key, text] : expected.Formats[i].Texts)
                sets.append({u"Book%1"_s.arg(i), key, text});
        // In this order a band's price may be set before its start, or a later band before an
        // earlier one, so SetText() has to take texts that would not yet form a valid catalogue.
        std::shuffle(sets.begin(), sets.end(), generate.Random());
        QStringList done;
        // as_const keeps the range loop from detaching the list. The section's number is cut down
        // to its stem for the record, so that Book0 and Book3 count as one.
        for (const TSet& set : std::as_const(sets)) {
            edit.SetText(set.Section, set.Key, set.Text);
            keysSet.insert(TableName(set.Section.startsWith(u"Book"_s)      ? u"Book"_s
                                     : set.Section.startsWith(u"Channel"_s) ? u"Channel"_s
                                                                            : u"General"_s,
                                     set.Key));
        }

        // Up to three changes in a row, so that one also works on sections that an earlier one has
        // already renumbered.
        const int changes = int(generate.Between(0, 3));
        for (int n = 0; n < changes; ++n) {
            // Taken afresh in each round, as the change before may have added or removed a format.
            const qint32 count = qint32(expected.Formats.size());
            // Without a format only adding is possible, since the other changes need the number of
            // one; the positions are then 0 and unused.
            const int change = count == 0 ? 0 : int(generate.Between(0, 3));
            const qint32 at = count == 0 ? 0 : qint32(generate.Between(0, count - 1));
            const qint32 to = count == 0 ? 0 : qint32(generate.Between(0, count - 1));
            // Each case makes the change twice, in the editor and in the expected list, and notes
            // it for the message. The two must mean the same, or a correct file is reported as
            // wrong.
            switch (change) {
            case 0:
                done << u"AddFormat()"_s;
                edit.AddFormat();
                expected.Formats.append(TExpectedFormat());
                break;
            case 1:
                done << u"DuplicateFormat(%1)"_s.arg(at);
                edit.DuplicateFormat(at);
                // The copy is expected right behind its original, so the formats after it move up
                // by one number.
                expected.Formats.insert(at + 1, expected.Formats[at]);
                break;
            case 2:
                done << u"RemoveFormat(%1)"_s.arg(at);
                edit.RemoveFormat(at);
                expected.Formats.removeAt(at);
                break;
            default:
                done << u"MoveFormat(%1, %2)"_s.arg(at).arg(to);
                edit.MoveFormat(at, to);
                // The format ends at position `to` and those between close up: moving 0 to 2 turns
                // A, B, C into B, C, A. Equal positions are drawn too and must change nothing.
                expected.Formats.move(at, to);
                break;
            }
        }

        // The file as it would be saved. All that follows reads these bytes, not the editor's own
        // state.
        const QByteArray bytes = edit.Document().Bytes();
        // Holds the seed, the changes and the file, all that is needed to follow a failure by
        // hand. The arguments go in with one call, so a percent sign in the file's text is not
        // taken for a place to fill.
        const auto context = [&](const QString& what) {
            return u"seed %1 (VOPRA_CATEDIT_SEED=%1 repeats it), then %2: %3; the file:\n%4"_s.arg(
                QString::number(seed), done.join(u", "_s), what, QString::fromUtf8(bytes));
        };
        // The editor's own counts are checked first, before the reader has its say about the same
        // bytes.
        QCOMPARE(edit.FormatCount(), qint32(expected.Formats.size()));
        QCOMPARE(edit.ChannelCount(), int(expected.Channels.size()));
        TIniFile IniFile(u"random.ini"_s, bytes);
        TCatalogue read;
        // The separator of the settings is drawn apart from those in the texts, so prices with a
        // comma are also read under a full stop and the other way round.
        const TFormatSettings settings = Settings(generate.Chance(50) ? u'.' : u',');
        // The reader reports a value it refuses by throwing. Caught here, its message is shown
        // with the seed and the file.
        try {
            CheckIsCatalogue(IniFile);
            ReadCatalogue(IniFile, read, settings);
        } catch (const Exception& e) {
            QFAIL(qPrintable(context(e.Message)));
        }
        const QString difference = Difference(read, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(context(difference)));
        // A price that cannot be read counts as 0, which Difference() would take for right if 0
        // was set; the list of unread prices shows that case.
        QVERIFY2(read.UnreadPrices.isEmpty(), qPrintable(context(u"a price did not read"_s)));
        // The editor's own verdict must agree with the reader: a file that has just been read
        // without an exception may have no problem.
        const std::optional<TCatalogueProblem> problem = edit.Problem(settings);
        QVERIFY2(!problem, qPrintable(context(problem ? problem->Message : QString())));
    }

    // Every key of the table was set in some catalogue, BookCount by the formats' changes.
    keysSet.insert(u"General BookCount"_s);
    // The same names made from the table of keys: the 1 gives a band key its number, which
    // TableName() then turns into K again.
    QSet<QString> table;
    for (const TCatalogueKey& key : AllCatalogueKeys())
        table.insert(TableName(SectionStem(key.Section), KeyName(key, 1)));
    // Equal sets mean two things: no key of the table went untested, and no key was set that the
    // table lacks. A new key in the table fails here until the generator writes it.
    QCOMPARE(keysSet, table);
}

// One file of comments, blank lines, keys the program does not read and odd spacing, changed
// once: the bytes are the file's but for the lines that change.
void TestCatalogueEdit::anEditLeavesTheRestOfTheFileAsItStood_data()
{
    // The change is a line of words separated by blanks: the name of the edit, then its numbers,
    // or section, key and text. The test below picks the call by the first word.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("expected");

    // Shipping and Binding are keys that the program does not read, and the blanks around some
    // equals signs are uneven, so a file written anew from the values alone would not match.
    const QByteArray file = "; Acme Print, from its price list of March\n"
                            "[General]\n"
                            "BookCount = 2\n"
                            "Service=Acme Print\n"
                            "  DistributionRate =  0.4\n"
                            "Shipping=free\n"
                            "\n"
                            "; the paperback\n"
                            "[Book0]\n"
                            "Quality=Standard\n"
                            "BasePrice = 2,50\n"
                            "Binding=perfect\n"
                            "\n"
                            "; the hardcover,\n"
                            "; boards included\n"
                            "[Book1]\n"
                            "Quality =  Premium\n"
                            "BasePrice=7.5\n";

    // Only the characters of the value change; the indent and the two blanks after the equals sign
    // stay, and the comma is written as it was given.
    QTest::newRow("a value") << file << u"set General DistributionRate 0,45"_s
                             << QByteArray("; Acme Print, from its price list of March\n"
                                           "[General]\n"
                                           "BookCount = 2\n"
                                           "Service=Acme Print\n"
                                           "  DistributionRate =  0,45\n"
                                           "Shipping=free\n"
                                           "\n"
                                           "; the paperback\n"
                                           "[Book0]\n"
                                           "Quality=Standard\n"
                                           "BasePrice = 2,50\n"
                                           "Binding=perfect\n"
                                           "\n"
                                           "; the hardcover,\n"
                                           "; boards included\n"
                                           "[Book1]\n"
                                           "Quality =  Premium\n"
                                           "BasePrice=7.5\n");
    // The text starts and ends with a blank, hence the two blanks in a row in the change. An INI
    // file would lose them without quotes. A new key goes after the last one of its section.
    QTest::newRow("a new key, with blanks kept by quotes")
        << file << u"set Book1 Style  Hard "_s
        << QByteArray("; Acme Print, from its price list of March\n"
                      "[General]\n"
                      "BookCount = 2\n"
                      "Service=Acme Print\n"
                      "  DistributionRate =  0.4\n"
                      "Shipping=free\n"
                      "\n"
                      "; the paperback\n"
                      "[Book0]\n"
                      "Quality=Standard\n"
                      "BasePrice = 2,50\n"
                      "Binding=perfect\n"
                      "\n"
                      "; the hardcover,\n"
                      "; boards included\n"
                      "[Book1]\n"
                      "Quality =  Premium\n"
                      "BasePrice=7.5\n"
                      "Style=\" Hard \"\n");
    // The change has no fourth word, so the text is empty, and setting an empty text takes the
    // whole line out.
    QTest::newRow("a value removed") << file << u"set Book0 Quality"_s
                                     << QByteArray("; Acme Print, from its price list of March\n"
                                                   "[General]\n"
                                                   "BookCount = 2\n"
                                                   "Service=Acme Print\n"
                                                   "  DistributionRate =  0.4\n"
                                                   "Shipping=free\n"
                                                   "\n"
                                                   "; the paperback\n"
                                                   "[Book0]\n"
                                                   "BasePrice = 2,50\n"
                                                   "Binding=perfect\n"
                                                   "\n"
                                                   "; the hardcover,\n"
                                                   "; boards included\n"
                                                   "[Book1]\n"
                                                   "Quality =  Premium\n"
                                                   "BasePrice=7.5\n");
    // The copy stands between its original and the next section's comments, and [Book1] becomes
    // [Book2] with the comments still above it. The copy has the foreign key Binding too, but not
    // the comment, and its lines are written without the original's spacing.
    QTest::newRow("a format duplicated") << file << u"duplicate 0"_s
                                         << QByteArray("; Acme Print, from its price list of March\n"
                                                       "[General]\n"
                                                       "BookCount = 3\n"
                                                       "Service=Acme Print\n"
                                                       "  DistributionRate =  0.4\n"
                                                       "Shipping=free\n"
                                                       "\n"
                                                       "; the paperback\n"
                                                       "[Book0]\n"
                                                       "Quality=Standard\n"
                                                       "BasePrice = 2,50\n"
                                                       "Binding=perfect\n"
                                                       "\n"
                                                       "[Book1]\n"
                                                       "Quality=Standard\n"
                                                       "BasePrice=2,50\n"
                                                       "Binding=perfect\n"
                                                       "\n"
                                                       "; the hardcover,\n"
                                                       "; boards included\n"
                                                       "[Book2]\n"
                                                       "Quality =  Premium\n"
                                                       "BasePrice=7.5\n");
    // No section changes its place in the file: the move only renumbers the headings, so each
    // comment stays above the format it speaks of.
    QTest::newRow("a format moved") << file << u"move 1 0"_s
                                    << QByteArray("; Acme Print, from its price list of March\n"
                                                  "[General]\n"
                                                  "BookCount = 2\n"
                                                  "Service=Acme Print\n"
                                                  "  DistributionRate =  0.4\n"
                                                  "Shipping=free\n"
                                                  "\n"
                                                  "; the paperback\n"
                                                  "[Book1]\n"
                                                  "Quality=Standard\n"
                                                  "BasePrice = 2,50\n"
                                                  "Binding=perfect\n"
                                                  "\n"
                                                  "; the hardcover,\n"
                                                  "; boards included\n"
                                                  "[Book0]\n"
                                                  "Quality =  Premium\n"
                                                  "BasePrice=7.5\n");
    // The comment directly above the section goes with it, the next section takes its number, and
    // the comments of that one stay.
    QTest::newRow("a format removed, with its comment")
        << file << u"remove 0"_s
        << QByteArray("; Acme Print, from its price list of March\n"
                      "[General]\n"
                      "BookCount = 1\n"
                      "Service=Acme Print\n"
                      "  DistributionRate =  0.4\n"
                      "Shipping=free\n"
                      "\n"
                      "; the hardcover,\n"
                      "; boards included\n"
                      "[Book0]\n"
                      "Quality =  Premium\n"
                      "BasePrice=7.5\n");
    // The blank line that parted the section from the one before goes as well, so the file does
    // not end in an empty line.
    QTest::newRow("the last format removed") << file << u"remove 1"_s
                                             << QByteArray("; Acme Print, from its price list of March\n"
                                                           "[General]\n"
                                                           "BookCount = 1\n"
                                                           "Service=Acme Print\n"
                                                           "  DistributionRate =  0.4\n"
                                                           "Shipping=free\n"
                                                           "\n"
                                                           "; the paperback\n"
                                                           "[Book0]\n"
                                                           "Quality=Standard\n"
                                                           "BasePrice = 2,50\n"
                                                           "Binding=perfect\n");
    // A new format has no keys yet, and only the count changes; its section comes with the first
    // text set in it.
    QTest::newRow("a format added") << file << u"add"_s
                                    << QByteArray("; Acme Print, from its price list of March\n"
                                                  "[General]\n"
                                                  "BookCount = 3\n"
                                                  "Service=Acme Print\n"
                                                  "  DistributionRate =  0.4\n"
                                                  "Shipping=free\n"
                                                  "\n"
                                                  "; the paperback\n"
                                                  "[Book0]\n"
                                                  "Quality=Standard\n"
                                                  "BasePrice = 2,50\n"
                                                  "Binding=perfect\n"
                                                  "\n"
                                                  "; the hardcover,\n"
                                                  "; boards included\n"
                                                  "[Book1]\n"
                                                  "Quality =  Premium\n"
                                                  "BasePrice=7.5\n");

    // A count above the sections: the formats without one are empty, and a section added for one
    // goes between those around its number, the comments above the next staying with it.
    const QByteArray sparse = "[General]\n"
                              "BookCount=4\n"
                              "\n"
                              "[Book0]\n"
                              "Quality=Standard\n"
                              "\n"
                              "; the last\n"
                              "[Book3]\n"
                              "Quality=Premium\n";
    // The format already counts among the four, so BookCount stays as it is and only the section
    // is new.
    QTest::newRow("a sparse format's section added") << sparse << u"set Book1 Style Hardcover"_s
                                                     << QByteArray("[General]\n"
                                                                   "BookCount=4\n"
                                                                   "\n"
                                                                   "[Book0]\n"
                                                                   "Quality=Standard\n"
                                                                   "\n"
                                                                   "[Book1]\n"
                                                                   "Style=Hardcover\n"
                                                                   "\n"
                                                                   "; the last\n"
                                                                   "[Book3]\n"
                                                                   "Quality=Premium\n");
    // Format 1 has no section to take out, yet the count falls to 3 and [Book3] becomes [Book2],
    // as a format before it is gone.
    QTest::newRow("a sparse format removed") << sparse << u"remove 1"_s
                                             << QByteArray("[General]\n"
                                                           "BookCount=3\n"
                                                           "\n"
                                                           "[Book0]\n"
                                                           "Quality=Standard\n"
                                                           "\n"
                                                           "; the last\n"
                                                           "[Book2]\n"
                                                           "Quality=Premium\n");
    // The order 0, 1, 2, 3 becomes 1, 2, 0, 3. Formats 1 and 2 have no section to renumber, so the
    // only heading that changes is [Book0], now [Book2].
    QTest::newRow("a format moved past sparse ones") << sparse << u"move 0 2"_s
                                                     << QByteArray("[General]\n"
                                                                   "BookCount=4\n"
                                                                   "\n"
                                                                   "[Book2]\n"
                                                                   "Quality=Standard\n"
                                                                   "\n"
                                                                   "; the last\n"
                                                                   "[Book3]\n"
                                                                   "Quality=Premium\n");
    // A section beyond the count, which the reader passes over, stays beyond it.
    QTest::newRow("a section beyond the count") << QByteArray("[General]\nBookCount=1\n[Book0]\nQuality=A\n"
                                                              "[Book1]\nQuality=Draft\n")
                                                << u"duplicate 0"_s
                                                << QByteArray("[General]\nBookCount=2\n[Book0]\nQuality=A\n"
                                                              "\n[Book1]\nQuality=A\n"
                                                              "\n[Book2]\nQuality=Draft\n");
    // Add Format takes such a section in, as it stands, rather than pushing it further away.
    QTest::newRow("a format added over a section beyond the count")
        << QByteArray("[General]\nBookCount=1\n[Book0]\nQuality=A\n; by hand\n[Book1]\nQuality=Draft\n")
        << u"add"_s
        << QByteArray("[General]\nBookCount=2\n[Book0]\nQuality=A\n; by hand\n[Book1]\nQuality=Draft\n");
    // Without a count, the first format added counts the sections the file holds from [Book0].
    QTest::newRow("a format added without a count")
        << QByteArray("[General]\nService=Acme Print\n\n[Book0]\nQuality=A\n\n[Book1]\nQuality=B\n\n"
                      "[Book3]\nQuality=D\n")
        << u"add"_s
        << QByteArray(
               "[General]\nService=Acme Print\nBookCount=2\n\n[Book0]\nQuality=A\n\n[Book1]\nQuality=B\n\n"
               "[Book3]\nQuality=D\n");
    // No [Book0] means that no sections are counted, so the new format is the first and the count
    // is 1. [Book1] stays beyond it, untouched, and the new key goes after the last one of
    // [General], before the blank line.
    QTest::newRow("a format added without a count or a format")
        << QByteArray("[General]\nService=Acme Print\n\n[Book1]\nQuality=B\n") << u"add"_s
        << QByteArray("[General]\nService=Acme Print\nBookCount=1\n\n[Book1]\nQuality=B\n");

    // Channels have no count in the file: the sections themselves say how many there are, which
    // makes the rows below differ from those for formats.
    const QByteArray channels = "[General]\n"
                                "BookCount=0\n"
                                "ChannelName=Own shop\n"
                                "\n"
                                "[Channel1]\n"
                                "Name=Stores\n"
                                "DistributionRate=0.55\n"
                                "\n"
                                "; online\n"
                                "[Channel2]\n"
                                "Name=Web\n"
                                "DistributionRate=0.3\n";
    // The section is written at once, though it is empty, since nothing else would show that the
    // channel exists.
    QTest::newRow("a channel added") << channels << u"addchannel"_s
                                     << QByteArray("[General]\n"
                                                   "BookCount=0\n"
                                                   "ChannelName=Own shop\n"
                                                   "\n"
                                                   "[Channel1]\n"
                                                   "Name=Stores\n"
                                                   "DistributionRate=0.55\n"
                                                   "\n"
                                                   "; online\n"
                                                   "[Channel2]\n"
                                                   "Name=Web\n"
                                                   "DistributionRate=0.3\n"
                                                   "\n"
                                                   "[Channel3]\n");
    // [Channel2] moves up to [Channel1] with its comment, so that the numbers stay without a gap,
    // and ChannelName in [General] is left alone.
    QTest::newRow("a channel removed") << channels << u"removechannel 1"_s
                                       << QByteArray("[General]\n"
                                                     "BookCount=0\n"
                                                     "ChannelName=Own shop\n"
                                                     "\n"
                                                     "; online\n"
                                                     "[Channel1]\n"
                                                     "Name=Web\n"
                                                     "DistributionRate=0.3\n");
    // Without a channel to follow, the new section goes between [General] and the formats, with a
    // blank line on either side.
    QTest::newRow("the first channel added after [General]")
        << QByteArray("[General]\nBookCount=1\n\n[Book0]\nQuality=A\n") << u"addchannel"_s
        << QByteArray("[General]\nBookCount=1\n\n[Channel1]\n\n[Book0]\nQuality=A\n");
}

void TestCatalogueEdit::anEditLeavesTheRestOfTheFileAsItStood()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, change);
    QFETCH(QByteArray, expected);
    TCatalogueEdit edit(u"acme.ini"_s, file);
    // Loading alone must not change a byte; otherwise a difference after the edit could not be
    // laid to the edit.
    QCOMPARE(edit.Document().Bytes(), file);
    // Empty parts are kept by this split, but the first three words of a change are single words,
    // so their positions are fixed.
    const QStringList words = change.split(u' ');
    const QString& what = words[0];
    // The text is all that follows the third blank, blanks included, which the split words could
    // not give back. For "set Book0 Quality" there is nothing after the key, and the text is
    // empty.
    if (what == u"set")
        edit.SetText(words[1], words[2], change.section(u' ', 3));
    else if (what == u"duplicate")
        edit.DuplicateFormat(words[1].toInt());
    else if (what == u"move")
        edit.MoveFormat(words[1].toInt(), words[2].toInt());
    else if (what == u"remove")
        edit.RemoveFormat(words[1].toInt());
    else if (what == u"add")
        edit.AddFormat();
    else if (what == u"addchannel")
        edit.AddChannel();
    else if (what == u"removechannel")
        edit.RemoveChannel(words[1].toInt());
    // The whole file is compared byte for byte, so a line that changed without cause fails the row
    // as surely as a wrong edit.
    QCOMPARE(edit.Document().Bytes(), expected);
}

// A value's problem as the reader gives it, with the values of the other keys, bad or not.
void TestCatalogueEdit::aValuesProblemIsTheReadersMessage_data()
{
    // The text is what would be typed for one key of one section in the file given. An empty
    // message stands for no problem.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // A file without a fault, with a rate of 0.4 and a first band from page 200, against which the
    // rates and bands of the rows below are measured.
    const QByteArray plain = "[General]\nBookCount=1\nDistributionRate=0.4\n[Book0]\nBand1From=200\n"
                             "Band1BasePrice=9\n";
    const QString has = u"The catalogue file x.ini has "_s;
    // Beyond the upper bound of 1, which is itself not included.
    QTest::newRow("a rate") << plain << u"General"_s << u"DistributionRate"_s << u"1.2"_s
                            << has
                                   + u"DistributionRate=1.2 in [General]: DistributionRate must be a decimal "
                                     "fraction from 0 up to but not including 1."_s;
    // A comma is accepted as the separator, and the new rate takes the place of the file's 0.4.
    QTest::newRow("a rate that can be used")
        << plain << u"General"_s << u"DistributionRate"_s << u"0,6"_s << QString();
    // An empty text means that the key would be taken out, and a catalogue may do without this
    // rate.
    QTest::newRow("an empty text") << plain << u"General"_s << u"DistributionRate"_s << QString()
                                   << QString();
    // Page 250 itself is in order after 200; what is missing is the other half of the band, which
    // the message names.
    QTest::newRow("a band without its price")
        << plain << u"Book0"_s << u"Band2From"_s << u"250"_s
        << has + u"Band2From in [Book0] but not Band2BasePrice: a page band needs its From and its BasePrice."_s;
    // This band has no price either, but its start is judged first: it must be at least one page
    // above the 200 of Band1From, so from 201.
    QTest::newRow("a band's order")
        << plain << u"Book0"_s << u"Band2From"_s << u"150"_s
        << has
               + u"Band2From=150 in [Book0]: Band2From must be a whole number from 201 to 100000, above "
                 "Band1From."_s;
    // The number would fit in any of the three units; it is refused because none is given, unlike
    // a trim size, which may leave out its inches.
    QTest::newRow("a length")
        << plain << u"General"_s << u"PageThickness"_s << u"0.002"_s
        << has
               + u"PageThickness=0.002 in [General]: PageThickness must be a length above "
                 "0 and at most 1 in, with its unit in, mm or cm, such as 0.0025 in or "
                 "0.064 mm."_s;
    // The floor in the message is the rate that the file gives, 0.4, so the same text could be
    // accepted beside a lower rate.
    QTest::newRow("a low band's rate below the rate")
        << plain << u"General"_s << u"LowPriceDistributionRate"_s << u"0.3"_s
        << has
               + u"LowPriceDistributionRate=0.3 in [General]: LowPriceDistributionRate must be a decimal "
                 "fraction from the distribution rate 0.4 up to but not including 1."_s;
    // What the reader meets first passes over: a bad rate before the share, a bad page range of
    // [General] before a format's, a channel without a name before [General]'s lengths.
    const QByteArray bad = "[General]\nBookCount=2\nDistributionRate=abc\nMinPages=x\nLowPriceBelow=5\n"
                           "[Channel1]\nDistributionRate=0.2\n[Book0]\nBasePrice=zz\n[Book1]\nMinPages=700\n";
    // 0 is just outside the range. The file's DistributionRate=abc would stop the reader sooner,
    // but the problem given is that of the key asked about.
    QTest::newRow("a share after a bad rate")
        << bad << u"General"_s << u"AuthorShare"_s << u"0"_s
        << has
               + u"AuthorShare=0 in [General]: AuthorShare must be a decimal fraction above 0 up to and "
                 "including 1."_s;
    // The upper bound is included, and the bad rate beside it is not held against the share.
    QTest::newRow("a good share after a bad rate")
        << bad << u"General"_s << u"AuthorShare"_s << u"1"_s << QString();
    // [Channel1] of this file has no Name, which is a problem of its own and must not hide that of
    // the length. The doubled "in" is the unit followed by the message's own word.
    QTest::newRow("a length after a channel without a name")
        << bad << u"General"_s << u"Bleed"_s << u"2 in"_s
        << has
               + u"Bleed=2 in in [General]: Bleed must be a length from 0 to 1 in, with its unit in, mm or "
                 u"cm, "
                 "such as 0.125 in or 3 mm."_s;
    // The catalogue's MinPages=x cannot be used, so 100 to 500 applies and 600 is too high. The
    // format's own MinPages=700 is out of range as well, but it is not the key asked about.
    QTest::newRow("a format's range, the catalogue's at its defaults")
        << bad << u"Book1"_s << u"MaxPages"_s << u"600"_s
        << has
               + u"MaxPages=600 in [Book1]: MaxPages must be a whole number from 100 to 500, within the "
                 "catalogue's page range."_s;
    // The added line falls into [Book0], the last section of the file. 200 lies within the
    // catalogue's 100 to 500 but below the format's 300, so the message names the pair and not the
    // one value.
    QTest::newRow("a format's range against its own MinPages")
        << plain + "MinPages=300\n"
        << u"Book0"_s << u"MaxPages"_s << u"200"_s
        << has
               + u"a page range from MinPages=300 to MaxPages=200 in [Book0]: MinPages must be below "
                 u"MaxPages "
                 "(100 and 500 when not given)."_s;
    // A low price whose band rate is refused is no problem of the price.
    QTest::newRow("a low price beside a refused band rate")
        << QByteArray("[General]\nBookCount=0\nDistributionRate=0.4\nLowPriceDistributionRate=0.3\n")
        << u"General"_s << u"LowPriceBelow"_s << u"5"_s << QString();
    // A price of this kind does not stop the reader, which counts it as 0; the editor still gives
    // it as a problem.
    QTest::newRow("a price that does not read")
        << plain << u"Book0"_s << u"BasePrice"_s << u"2.5.0"_s
        << has + u"a price that does not read, counted as 0: [Book0] BasePrice=2.5.0."_s;
    // BasePrice=zz stands in the same section, but it is a problem of that key alone.
    QTest::newRow("a price beside one that does not read")
        << bad << u"Book0"_s << u"PricePerPage"_s << u"0,02"_s << QString();
    // The text is a proper number but larger than a double can hold, so the message is that of the
    // overflow and not that of a price that does not read.
    QTest::newRow("a price beyond a double")
        << bad << u"Book0"_s << u"PricePerPage"_s << u"1e400"_s << u"x.ini: Floating point overflow."_s;
    // The file has no [Channel1] yet. Its missing name is not reported in place of the rate, so
    // the two can be filled in in either order.
    QTest::newRow("a channel's rate before its name")
        << plain << u"Channel1"_s << u"DistributionRate"_s << u"1"_s
        << has
               + u"DistributionRate=1 in [Channel1]: DistributionRate must be a decimal fraction from 0 up "
                 u"to but "
                 "not including 1."_s;
    // The first channel's name is ChannelName in [General], and a numbered channel may not repeat
    // it.
    QTest::newRow("a channel's name like the first channel's")
        << QByteArray("[General]\nBookCount=0\nChannelName=Shop\n[Channel1]\nDistributionRate=0.2\n")
        << u"Channel1"_s << u"Name"_s << u"Shop"_s
        << has + u"Name=Shop in [Channel1]: Name must be a name that no other channel of the catalogue has."_s;
    // A count that does not read as a number is treated like a missing one, so the file is not
    // taken for a catalogue at all.
    QTest::newRow("a count that is no whole number")
        << plain << u"General"_s << u"BookCount"_s << u"two"_s
        << u"x.ini is not a catalogue: it has no [General] section with a BookCount."_s;
    // Here the count is a whole number but below 0, which gives a different message from a text
    // that is no number.
    QTest::newRow("a negative count")
        << plain << u"General"_s << u"BookCount"_s << u"-1"_s << u"x.ini: Range check error."_s;
    // A line break would end the value in the file and make a new line of the rest, so the text is
    // refused before any question of what it means.
    QTest::newRow("a text the file cannot hold")
        << plain << u"General"_s << u"Service"_s << u"Acme\nPrint"_s
        << u"The value of Service in [General] cannot be saved: it holds a line break."_s;
}

void TestCatalogueEdit::aValuesProblemIsTheReadersMessage()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Const, so asking about a text can be done only through calls that leave the editor as it is.
    const TCatalogueEdit edit(u"x.ini"_s, file);
    const std::optional<TCatalogueProblem> problem = edit.ProblemOf(section, key, text, TFormatSettings());
    // Presence is compared first, so a row that expects no problem ends here and a missing one is
    // seen before it is read through the optional.
    QCOMPARE(problem.has_value(), !message.isEmpty());
    // The problem must name the key that was asked about, even where other values of the file are
    // bad. The braces stand in parentheses because the macro would otherwise split its arguments
    // at their commas.
    if (problem)
        QCOMPARE(*problem, (TCatalogueProblem{section, key, message}));
    // Nothing of the document changed.
    QCOMPARE(edit.Document().Bytes(), file);
}

void TestCatalogueEdit::theCataloguesProblemIsTheFirstTheReaderMeets_data()
{
    // Here the whole file is judged, so section and key are part of what is expected: they say
    // where the first problem lies. All three texts are empty when there is none.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");

    const QString has = u"The catalogue file x.ini has "_s;
    // The price with a comma reads under the default settings too.
    QTest::newRow("none") << QByteArray("[General]\nBookCount=1\n[Book0]\nBasePrice=2,5\n") << QString()
                          << QString() << QString();
    // Both values are bad: the share is above 1 and the format's MinPages lies below the
    // catalogue's default of 100. [General] comes first, so the share is the one given.
    QTest::newRow("a rate, before a format's range")
        << QByteArray("[General]\nBookCount=1\nAuthorShare=2\n[Book0]\nMinPages=1\n") << u"General"_s
        << u"AuthorShare"_s
        << has
               + u"AuthorShare=2 in [General]: AuthorShare must be a decimal fraction above 0 up to and "
                 "including 1."_s;
    // [Book0] has no section, which is no problem. The key named is the one the file holds, as the
    // missing Band1From has no line to point to.
    QTest::newRow("a format's")
        << QByteArray("[General]\nBookCount=2\n[Book1]\nBand1BasePrice=3\n") << u"Book1"_s
        << u"Band1BasePrice"_s
        << has
               + u"Band1BasePrice in [Book1] but not Band1From: a page band needs its From "
                 "and its BasePrice."_s;
    // Unread prices do not end the reading, so one message lists them all, in the order of the
    // formats; the section and key are those of the first in the list.
    QTest::newRow("prices that do not read")
        << QByteArray("[General]\nBookCount=2\n[Book0]\nPricePerPage=1.2.3\n[Book1]\nBasePrice=$5\n")
        << u"Book0"_s << u"PricePerPage"_s
        << has + u"prices that do not read, each counted as 0: [Book0] PricePerPage=1.2.3; [Book1] BasePrice=$5."_s;
    // An overflow gives a message without a key in it, so the section and key beside it are what
    // tells which price is meant. Formats 0 and 1 have no section and are passed over.
    QTest::newRow("a price beyond a double")
        << QByteArray("[General]\nBookCount=3\n[Book2]\nBasePrice=2e999\nPricePerPage=0.1\n") << u"Book2"_s
        << u"BasePrice"_s << u"x.ini: Floating point overflow."_s;
    // The problem is placed at the key that is missing, where the count would have to be entered.
    QTest::newRow("no catalogue")
        << QByteArray("[General]\nService=Acme\n") << u"General"_s << u"BookCount"_s
        << u"x.ini is not a catalogue: it has no [General] section with a BookCount."_s;
    // The key is empty because the section itself is at fault, not a value in it.
    QTest::newRow("a gap in the channels")
        << QByteArray("[General]\nBookCount=0\n[Channel2]\nName=Web\n") << u"Channel2"_s << QString()
        << has
               + u"a section [Channel2] but not [Channel1]: a catalogue's channels "
                 "are [Channel1] to [Channel7], numbered without a gap."_s;
}

void TestCatalogueEdit::theCataloguesProblemIsTheFirstTheReaderMeets()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, message);
    // The editor is a temporary; the problem is held by value and outlives it.
    const std::optional<TCatalogueProblem> problem =
        TCatalogueEdit(u"x.ini"_s, file).Problem(TFormatSettings());
    QCOMPARE(problem.has_value(), !message.isEmpty());
    // Section, key and message are compared as one; the empty check above keeps this from reading
    // a problem that is not there.
    if (problem)
        QCOMPARE(*problem, (TCatalogueProblem{section, key, message}));
}

// The program runs with a QCoreApplication and so needs no display. The moc output is included
// after it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestCatalogueEdit)
#include "tst_catalogueedit.moc"
