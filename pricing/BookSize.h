#pragma once
// A book's size for a format: the page count from a word count, and the spine and the cover the
// author must make. Every length is worked out exactly, in rationals (GMP's mpq_class) from the
// decimals the catalogue writes, in inches (1 in = 25.4 mm exactly), and rounded only for its
// text:
//
//   trim size       the format's TrimSize, else its PaperSize where that reads as a trim size
//   spine width     pages × PageThickness + SpineExtra (0 when not stated), for a page count
//                   within the catalogue's page range
//   cover width     2 × trim width + spine width + 2 × Bleed (0.125 in when not stated)
//   cover height    trim height + 2 × Bleed
//
// PageThickness, SpineExtra and Bleed are the format's own (TBook::Size), else those [General]
// states (TCatalogue::Sizes).
//
//   estimated pages    word count ÷ words per page, rounded up, then up to an even number
//   words per page     by default 250 × the trim area ÷ the area of a 6 × 9 in page, rounded to
//                      the nearest whole word (halves up) and brought into 50 to 2000; 250 for
//                      a format without a trim size

#include "catalogue/Book.h"
#include "catalogue/Lengths.h"
#include "platform/FormatSettings.h"
#include "pricing/PriceSplit.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gmpxx.h>

#include <optional>

namespace vopra {

inline constexpr qint32 MinWordCount = 1;
inline constexpr qint32 MaxWordCount = 10'000'000;
inline constexpr qint32 MinWordsPerPage = 50;
inline constexpr qint32 MaxWordsPerPage = 2000;
// The words of a 6 × 9 in page, from which the default of another trim size is scaled.
inline constexpr qint32 BaseWordsPerPage = 250;

// The format's trim size in inches: its TrimSize, else its PaperSize where that reads as one
// (ParseTrimSize) within the range TrimSize allows; nullopt otherwise ("A5", "Digest").
struct TTrimInches {
    mpq_class Width;
    mpq_class Height;
};
std::optional<TTrimInches> TrimInches(const TBook& book);

qint32 DefaultWordsPerPage(const TBook& book);
// For a word count and words per page within their ranges.
qint32 EstimatedPages(qint32 wordCount, qint32 wordsPerPage);

// One figure: its length in inches; or the keys the catalogue lacks for it ("PageThickness",
// "TrimSize"), in the order a sentence names them; or, where it lacks none, the page counts it
// needs the count given to lie within.
struct TSizeFigure {
    std::optional<mpq_class> Inches;
    QStringList Missing;
    std::optional<TPageRange> PagesNeeded;
};

struct TBookSize {
    TSizeFigure TrimWidth;
    TSizeFigure TrimHeight;
    TSizeFigure SpineWidth;
    TSizeFigure CoverWidth;
    TSizeFigure CoverHeight;
};

// The sizes of `book` at `pages` pages, with `general` the keys [General] states for every format.
// A page count outside `pageRange`, the catalogue's (which the main window's field clamps to as
// it is left, but not while it is typed in: 0, -50), gives no spine and no cover width.
TBookSize BookSize(const TBook& book, const TSizeKeys& general, qint32 pages, const TPageRange& pageRange);

// The texts the window shows and copies, in the decimal separator of `settings`:
//   a length      "0.563 in (14.3 mm)": 3 decimals in inches, 1 in millimetres, each rounded
//                 half up from the exact value
//   the trim size "5.500 × 8.500 in (139.7 × 215.9 mm)"
//   a cover       the same for its width and its height
//   missing keys  "needs PageThickness in the catalogue", "needs TrimSize and PageThickness in
//                 the catalogue"
//   pages needed  "needs a Number of Pages from 24 to 800", the page count named by
//                 `pageCountCaption`, the caption of the field it is typed in
struct TBookSizeTexts {
    QString TrimSize;
    QString SpineWidth;
    QString CoverWidth;
    QString CoverHeight;
};
TBookSizeTexts BookSizeTexts(const TBookSize& size, const QString& pageCountCaption,
                             const TFormatSettings& settings);

// The estimated pages as shown: "342", or with a note outside the format's page range
// "342 (outside this format's 24 to 828 pages)".
QString EstimatedPagesText(qint32 pages, qint32 minPages, qint32 maxPages);

// The inputs from their texts, spaces around them allowed. Each raises EConvertError for a text it
// cannot take, naming the text and what the field allows ("Word Count must be a whole number from
// 1 to 10000000.").
qint32 TakeWordCount(const QString& text);
qint32 TakeWordsPerPage(const QString& text);

} // namespace vopra
