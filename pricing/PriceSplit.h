#pragma once
// The price split: what one sold copy pays for printing and distribution, and how the rest
// divides between the print service and the author. Intermediates are x87 extended values;
// each result is rounded to a double where it is stored.

#include "catalogue/Book.h"
#include "platform/FormatSettings.h"

#include <QString>

namespace vopra {

// The sale price the program starts with.
inline constexpr double InitialTotal = 5.99;

// The number of pages a format's BasePrice covers.
inline constexpr qint32 PageOffset = 100;

struct TPriceSplit {
    double NewBase = 0.0;  // print cost of one copy
    double NewDist = 0.0;  // distribution fees, half the sale price
    double NewVopra = 0.0; // the print service's 20 % of the remainder
    double NewYou = 0.0;   // the author's 80 % of the remainder
};

// NewBase alone: the print cost of one copy. EOverflow beyond the range of a double.
double PrintCost(qint32 pageCount, double basePrice, double pricePerPage);

// Any 32-bit page count is taken, also one outside the page-count field's range while it is
// being typed. A result beyond the range of a double raises EOverflow.
TPriceSplit SplitPrice(qint32 pageCount, double basePrice, double pricePerPage, double currentTotal);

// One cent more; no upper bound.
double StepUp(double currentTotal);
// One cent less; a result below zero becomes +0.0.
double StepDown(double currentTotal);
// The typed price as the new sale price: EConvertError for a text that is no number, EOverflow
// for one beyond the range of a double. Nothing is returned then, so the caller keeps its price.
double TakeTypedPrice(const QString& text, const TFormatSettings& settings = FormatSettings);

// The money texts of one refresh, by what each amount is; the main window puts them in its
// fields Edit9, Edit11, Edit12, Edit13 and Edit14.
struct TSplitTexts {
    QString PrintCost;        // NewBase
    QString DistributionFees; // NewDist
    QString ServiceShare;     // NewVopra
    QString YourMake;         // NewYou
    QString SalePrice;        // the sale price
};

// The texts for the current format `book`. With no format (an empty catalogue) there is no
// print cost: the base, service and author texts are empty, while the distribution fees and the
// sale price, which do not depend on the format, are still given. An overflow raises before any
// text is made.
TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal,
                       const TFormatSettings& settings = FormatSettings);
// The texts of a split made at the sale price `currentTotal`.
TSplitTexts SplitTexts(const TPriceSplit& split, double currentTotal,
                       const TFormatSettings& settings = FormatSettings);

} // namespace vopra
