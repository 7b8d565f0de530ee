#pragma once
// The price split: what one sold copy pays for printing and distribution, and how the rest
// divides between the print service and the author, under a catalogue's terms. Intermediates are
// x87 extended values; each result is rounded to a double where it is stored.
//
//   net            the sale price, or with a sales tax the sale price / (1 + tax), stored
//   print cost     (pages - pages in the base price) * price per page + base price, stored, by
//                  the charges in force at the page count (ChargesAt): a band's where the
//                  format has one from that page count on, else the format's own
//   distribution   net / 2, or net * rate (the band's rate below its price), stored
//   remainder      net - distribution - print cost, from the stored doubles
//   Your Make      remainder * author's share, stored; the service's share: * (1 - share)
//   tax            sale price - net, stored
//
// The terms' fractions are the extended values nearest to their decimals (catalogue/Terms.h):
// with no terms stated this is exactly the split of half the price and 0.8L and 0.2L.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatSettings.h"

#include <QString>

namespace vopra {

// The sale price the program starts with.
inline constexpr double InitialTotal = 5.99;

struct TPriceSplit {
    double NewBase = 0.0;  // print cost of one copy
    double NewDist = 0.0;  // distribution fees, half the net price by default
    double NewVopra = 0.0; // the print service's share of the remainder, 20 % by default
    double NewYou = 0.0;   // the author's share of the remainder, 80 % by default
    double NewTax = 0.0;   // the sales tax included in the sale price; 0 without one
};

// What a format charges for printing at a page count: the base price, the price per page beyond
// the pages the base price covers, and which of the format's bands they are.
struct TPrintCharges {
    double BasePrice = 0.0;
    double PricePerPage = 0.0;
    qint32 PagesInBasePrice = 0;
    // 1 for the first band of the format's list, 2 for the next, …; 0 for its own BasePrice and
    // PricePerPage.
    int Band = 0;

    bool operator==(const TPrintCharges&) const = default;
};

// The charges of `book` at `pageCount` pages: those of the last band whose From the page count
// reaches, else the format's own BasePrice and PricePerPage. The pages in the base price are the
// band's where it states them, else the format's, else the catalogue's. A format without bands
// or pages of its own so prints at exactly its two prices and the terms' pages.
TPrintCharges ChargesAt(const TBook& book, qint32 pageCount, const TTerms& terms);

// The page counts a format prints: its own MinPages and MaxPages where it states them, within the
// catalogue's range, which it takes otherwise. Min above Max holds no page count.
struct TPageRange {
    qint32 Min = 0;
    qint32 Max = 0;

    bool Holds(qint32 pageCount) const { return pageCount >= Min && pageCount <= Max; }
    bool operator==(const TPageRange&) const = default;
};
TPageRange PageRangeOf(const TBook& book, const TTerms& terms);
// Whether the format states a page range of its own.
inline bool HasOwnPageRange(const TBook& book)
{
    return book.MinPages.has_value() || book.MaxPages.has_value();
}
// "This format prints 75 to 550 pages."
QString FormatRangeText(const TPageRange& range);

// The format's prices by page count, a line each, as the main window's tooltip lists them beside
// its Base Price and Price Per Page fields, which show the prices the same way: "Below 110 pages:
// Base Price $2.30, Price Per Page (> 100) $0.000", then "From 110 pages: Base Price $1.00, Price
// Per Page (> 0) $0.012", and so on. Empty for a format without bands.
QString BandsText(const TBook& book, const TTerms& terms, const TFormatSettings& settings);

// NewBase alone: the print cost of one copy. EOverflow beyond the range of a double.
double PrintCost(qint32 pageCount, const TPrintCharges& charges);
double PrintCost(qint32 pageCount, const TBook& book, const TTerms& terms);
// The same for `extraPages` pages beyond those the base price covers (the page count less
// them, in 64 bits): inline, for the loops that price every format of a catalogue.
inline double PrintCostOfExtraPages(qint64 extraPages, double basePrice, double pricePerPage)
{
    return StoreDouble(static_cast<long double>(extraPages) * pricePerPage + basePrice);
}

// The sale price less the sales tax it includes, as the split takes it. EOverflow as the split.
double NetPrice(double currentTotal, const TTerms& terms);

// Any 32-bit page count is taken, also one outside the page-count field's range while it is
// being typed. A result beyond the range of a double raises EOverflow.
TPriceSplit SplitPrice(qint32 pageCount, const TPrintCharges& charges, double currentTotal,
                       const TTerms& terms);
// The split of `book` by its charges at the page count.
TPriceSplit SplitPrice(qint32 pageCount, const TBook& book, double currentTotal, const TTerms& terms);

// One cent more; no upper bound.
double StepUp(double currentTotal);
// One cent less; a result below zero becomes +0.0.
double StepDown(double currentTotal);
// The typed price as the new sale price: EConvertError for a text that is no number, EOverflow
// for one beyond the range of a double. Nothing is returned then, so the caller keeps its price.
// The price may be typed with "$" or with the catalogue's own symbol.
double TakeTypedPrice(const QString& text, const TTerms& terms, const TFormatSettings& settings);

// The money texts of one refresh, by what each amount is; the main window puts them in its
// fields Edit9, Edit11, Edit12, Edit13 and Edit14.
struct TSplitTexts {
    QString PrintCost;        // NewBase
    QString DistributionFees; // NewDist
    QString ServiceShare;     // NewVopra
    QString YourMake;         // NewYou
    QString SalePrice;        // the sale price
    QString SalesTax;         // NewTax; empty when the terms have no tax
};

// The texts for the current format `book`, by its charges at the page count, in the terms'
// currency. With no format (an empty
// catalogue) there is no print cost: the base, service and author texts are empty, while the
// distribution fees, the sale price and the tax, which do not depend on the format, are still
// given. An overflow raises before any text is made.
TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings);
// The texts of a split made at the sale price `currentTotal`.
TSplitTexts SplitTexts(const TPriceSplit& split, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings);

} // namespace vopra
