#pragma once
// The price split: what one sold copy pays for printing and distribution, and how the rest
// divides between the print service and the author, under a catalogue's terms. Intermediates are
// x87 extended values; each result is rounded to a double where it is stored.
//
//   net            the sale price, or with a sales tax the sale price / (1 + tax), stored
//   print cost     (pages - pages in the base price) * price per page + base price, stored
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

// NewBase alone: the print cost of one copy. EOverflow beyond the range of a double.
double PrintCost(qint32 pageCount, double basePrice, double pricePerPage, const TTerms& terms);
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
TPriceSplit SplitPrice(qint32 pageCount, double basePrice, double pricePerPage, double currentTotal,
                       const TTerms& terms);

// One cent more; no upper bound.
double StepUp(double currentTotal);
// One cent less; a result below zero becomes +0.0.
double StepDown(double currentTotal);
// The typed price as the new sale price: EConvertError for a text that is no number, EOverflow
// for one beyond the range of a double. Nothing is returned then, so the caller keeps its price.
// The price may be typed with "$" or with the catalogue's own symbol.
double TakeTypedPrice(const QString& text, const TTerms& terms,
                      const TFormatSettings& settings = FormatSettings);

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

// The texts for the current format `book`, in the terms' currency. With no format (an empty
// catalogue) there is no print cost: the base, service and author texts are empty, while the
// distribution fees, the sale price and the tax, which do not depend on the format, are still
// given. An overflow raises before any text is made.
TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings = FormatSettings);
// The texts of a split made at the sale price `currentTotal`.
TSplitTexts SplitTexts(const TPriceSplit& split, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings = FormatSettings);

} // namespace vopra
