/*
 * Works out a book's trim, spine and cover sizes, and estimates its pages from a word count.
 * Lengths stay exact fractions of an inch until a text rounds them, so rounding never feeds into a
 * later sum. BookSize gives each figure either a length or the reason it has none, which is
 * missing catalogue keys or a page count out of range, and BookSizeTexts puts either into words.
 */
#include "pricing/BookSize.h"

#include "pricing/ExactSplit.h"
#include "pricing/TakenInput.h"

#include <algorithm>

namespace vopra {

namespace {

// Serves twice: its limits decide whether a paper size may stand in for the trim, and its name is
// what a figure without a trim asks for.
constexpr const TCatalogueKey& TrimSizeKey = CatalogueKey(TKeySection::Book, u"TrimSize");

// The format's own length where it states one, else [General]'s.
std::optional<TLength> SizeKey(const TBook& book, std::optional<TLength> TSizeKeys::*key,
                               const TSizeKeys& general)
{
    // The member pointer lets one function serve thickness, spine extra and bleed. The result can
    // still be empty: the caller then takes a default or reports the key.
    if (book.Size && (book.Size->Sizes.*key).has_value())
        return book.Size->Sizes.*key;
    return general.*key;
}

QString InchesText(const mpq_class& inches, QChar separator)
{
    return FixedDecimalText(inches, 3, separator);
}

QString MillimetresText(const mpq_class& inches, QChar separator)
{
    // Converted from the exact inches, not from their rounded text: 6 in is 152.4 mm.
    return FixedDecimalText(InUnit(inches, TLengthUnit::Millimetre), 1, separator);
}

QString MissingText(const QStringList& missing)
{
    return QStringLiteral("needs %1 in the catalogue").arg(missing.join(QStringLiteral(" and ")));
}

// What a figure says in place of a length it has not.
QString NeedsText(const TSizeFigure& figure, const QString& pageCountCaption)
{
    // BookSize sets a page range only on a figure with no missing keys, so this choice hides none.
    if (figure.PagesNeeded)
        return QStringLiteral("needs a %1 from %2 to %3")
            .arg(pageCountCaption)
            .arg(figure.PagesNeeded->Min)
            .arg(figure.PagesNeeded->Max);
    return MissingText(figure.Missing);
}

QString LengthText(const TSizeFigure& figure, const QString& pageCountCaption, QChar separator)
{
    if (!figure.Inches)
        return NeedsText(figure, pageCountCaption);
    return QStringLiteral("%1 in (%2 mm)")
        .arg(InchesText(*figure.Inches, separator), MillimetresText(*figure.Inches, separator));
}

} // namespace

std::optional<TTrimInches> TrimInches(const TBook& book)
{
    // A stated trim size wins and is used as it is; the paper size counts only if it parses as a
    // size and lies within the key's limits.
    std::optional<TTrimSize> size;
    if (book.Size && book.Size->TrimSize)
        size = book.Size->TrimSize;
    else if (const std::optional<TTrimSize> paper = ParseTrimSize(book.PaperSize);
             paper && TrimSizeAllowed(*paper, TrimSizeKey))
        size = paper;
    if (!size)
        return std::nullopt;
    return TTrimInches{Inches({size->Width, size->Unit}), Inches({size->Height, size->Unit})};
}

qint32 DefaultWordsPerPage(const TBook& book)
{
    const std::optional<TTrimInches> trim = TrimInches(book);
    if (!trim)
        return BaseWordsPerPage;
    // The words of a 6 × 9 in page scaled by the trim's area, halves up.
    const mpz_class rounded = RoundedHalfAway(BaseWordsPerPage * trim->Width * trim->Height / 54);
    // Compared while still a big integer, so that a huge trim is capped before the narrowing to 32
    // bits. A 5 × 8 in page gets 40/54 of the base count.
    if (rounded > MaxWordsPerPage)
        return MaxWordsPerPage;
    return std::max(MinWordsPerPage, static_cast<qint32>(rounded.get_si()));
}

qint32 EstimatedPages(qint32 wordCount, qint32 wordsPerPage)
{
    // Rounds up to whole pages, then to an even number, as a leaf has two sides: 601 words at 300
    // a page fill 3 pages and give 4. The words per page must be above zero.
    const qint32 pages = (wordCount + wordsPerPage - 1) / wordsPerPage;
    return pages % 2 == 0 ? pages : pages + 1;
}

TBookSize BookSize(const TBook& book, const TSizeKeys& general, qint32 pages, const TPageRange& pageRange)
{
    const QString trimKey = KeyName(TrimSizeKey);
    const QString thicknessKey = KeyName(CatalogueKey(TKeySection::Book, u"PageThickness"));
    TBookSize size;
    const std::optional<TTrimInches> trim = TrimInches(book);
    const std::optional<TLength> thickness = SizeKey(book, &TSizeKeys::PageThickness, general);
    // Spine extra and bleed have defaults, so unlike trim and thickness they never leave a figure
    // without its length.
    const mpq_class extra =
        Inches(SizeKey(book, &TSizeKeys::SpineExtra, general).value_or(DefaultSpineExtra()));
    const mpq_class bleed = Inches(SizeKey(book, &TSizeKeys::Bleed, general).value_or(DefaultBleed()));

    if (trim) {
        size.TrimWidth.Inches = trim->Width;
        size.TrimHeight.Inches = trim->Height;
        // The bleed is added at the top and at the bottom.
        size.CoverHeight.Inches = trim->Height + 2 * bleed;
    } else {
        // The spine is left out, as it does not depend on the trim.
        for (TSizeFigure* figure : {&size.TrimWidth, &size.TrimHeight, &size.CoverHeight, &size.CoverWidth})
            figure->Missing << trimKey;
    }
    if (!thickness) {
        size.SpineWidth.Missing << thicknessKey;
        // Added after the trim key, if that is missing too, so the cover width can name both.
        size.CoverWidth.Missing << thicknessKey;
    } else if (!pageRange.Holds(pages)) {
        // The cover width asks for a page count only when the trim is known; otherwise it goes on
        // naming the missing key, which a page count would not supply.
        size.SpineWidth.PagesNeeded = pageRange;
        if (trim)
            size.CoverWidth.PagesNeeded = pageRange;
    } else {
        // The spine comes first because the cover wraps round it. With 200 pages of 0.0025 in and
        // 0.06 in extra it is 0.56 in; a 6 in trim and 0.125 in bleed then make the cover 12 +
        // 0.56 + 0.25 = 12.81 in wide.
        size.SpineWidth.Inches = mpq_class(pages) * Inches(*thickness) + extra;
        if (trim)
            size.CoverWidth.Inches = 2 * trim->Width + *size.SpineWidth.Inches + 2 * bleed;
    }
    return size;
}

TBookSizeTexts BookSizeTexts(const TBookSize& size, const QString& pageCountCaption,
                             const TFormatSettings& settings)
{
    const QChar separator = settings.DecimalSeparator;
    TBookSizeTexts texts;
    if (size.TrimWidth.Inches && size.TrimHeight.Inches) {
        const mpq_class& width = *size.TrimWidth.Inches;
        const mpq_class& height = *size.TrimHeight.Inches;
        texts.TrimSize = QStringLiteral("%1 × %2 in (%3 × %4 mm)")
                             .arg(InchesText(width, separator), InchesText(height, separator),
                                  MillimetresText(width, separator), MillimetresText(height, separator));
    } else {
        // Names the keys of the first dimension that is missing; BookSize sets both or neither.
        texts.TrimSize =
            MissingText(size.TrimWidth.Inches ? size.TrimHeight.Missing : size.TrimWidth.Missing);
    }
    texts.SpineWidth = LengthText(size.SpineWidth, pageCountCaption, separator);
    texts.CoverWidth = LengthText(size.CoverWidth, pageCountCaption, separator);
    texts.CoverHeight = LengthText(size.CoverHeight, pageCountCaption, separator);
    return texts;
}

QString EstimatedPagesText(qint32 pages, qint32 minPages, qint32 maxPages)
{
    // Both limits are inside the range. An estimate beyond them is still shown, with the range
    // beside it.
    if (pages >= minPages && pages <= maxPages)
        return QString::number(pages);
    return QStringLiteral("%1 (outside this format's %2 to %3 pages)").arg(pages).arg(minPages).arg(maxPages);
}

qint32 TakeWordCount(const QString& text)
{
    // The narrowing relies on the upper limit fitting 32 bits, as TakeWholeNumber is given the
    // range to hold the number to.
    return static_cast<qint32>(TakeWholeNumber(text, u"Word Count", MinWordCount, MaxWordCount));
}

qint32 TakeWordsPerPage(const QString& text)
{
    return static_cast<qint32>(TakeWholeNumber(text, u"Words per Page", MinWordsPerPage, MaxWordsPerPage));
}

} // namespace vopra
