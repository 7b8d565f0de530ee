#pragma once
// The price split as an author works it out by hand: every figure of the catalogue and of its
// terms taken as the decimal number it writes, the sale price as whole cents, and every step in
// exact rational arithmetic (GMP's mpq_class), with no rounding anywhere.
//
//   price          cents / 100
//   net            price / (1 + tax), or the price without a tax
//   print cost     base price + (pages - pages in the base price) * price per page, by the
//                  charges in force at the page count (PriceSplit.h ChargesAt)
//   distribution   net * rate: the low-price band's rate where the net price is below its price,
//                  else the distribution rate, 1/2 when the catalogue states none
//   remainder      net - distribution - print cost
//   Your Make      remainder * author's share; the service's share: remainder * (1 - share)
//   tax            price - net
//
// A catalogue price, read as a double, is the shortest decimal that reads back to that double
// (0.012, not the binary 0.01200000000000000025): the decimal the catalogue wrote. The main
// window keeps its own extended-precision split (PriceSplit.h); the searches and the exports
// follow this one.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"
#include "pricing/PriceSplit.h"

#include <QString>

#include <gmpxx.h>

#include <optional>

namespace vopra {

// The shortest decimal that reads back to `value`, which must be finite. (A TDecimal's own value
// is Rational's, catalogue/Terms.h.)
mpq_class WrittenDecimal(double value);

// value × 10^decimals rounded to a whole number, halves away from zero (so up for a value of 0
// or more); `decimals` 0 or more.
mpz_class RoundedHalfAway(const mpq_class& value, int decimals = 0);

// The value in decimal with a full stop and no grouping: every digit where it is a finite
// decimal ("4.634", "-11.606", "8.2445"), else rounded half away from zero to `decimals`
// places; no trailing zeros after the point, no point without a digit after it, and never "-0".
QString DecimalText(const mpq_class& value, int decimals = 6);
// The value rounded half away from zero to exactly `decimals` places, written with `separator`
// before them and no grouping ("0.563", "8,750", "-0.125", "12"); never "-0.000".
QString FixedDecimalText(const mpq_class& value, int decimals, QChar separator = u'.');

// The terms' fractions as rationals, made once for a loop over many formats.
struct TExactTerms {
    explicit TExactTerms(const TTerms& terms);

    mpq_class TaxDivisor; // 1 + tax, 1 without one
    mpq_class Rate;       // the distribution rate, 1/2 when none is stated
    bool HasBand = false; // a low-price band: below BandBelow (net), BandRate
    mpq_class BandBelow;
    mpq_class BandRate;
    mpq_class Share;        // the author's share
    mpq_class ServiceShare; // 1 - Share
};

struct TExactSplit {
    mpq_class Net;
    mpq_class PrintCost;
    mpq_class Distribution;
    mpq_class Remainder;
    mpq_class ServiceShare;
    mpq_class YourMake;
    mpq_class SalesTax; // 0 without a tax
};

// The print cost at `pageCount` pages by `charges`, exactly, from the decimals its prices write.
mpq_class ExactPrintCost(qint32 pageCount, const TPrintCharges& charges);

// The split of a sale price of `cents` whole cents, by `charges`, the format's at `pageCount`.
TExactSplit ExactSplit(qint32 pageCount, const TPrintCharges& charges, qint64 cents,
                       const TExactTerms& terms);
// The same for `book` by its charges at the page count.
TExactSplit ExactSplit(qint32 pageCount, const TBook& book, qint64 cents, const TTerms& terms);
// The same from an exact print cost, for a search that tries several prices.
TExactSplit ExactSplitOfCost(const mpq_class& printCost, qint64 cents, const TExactTerms& terms);

} // namespace vopra
