#pragma once
// The sale prices an author asks for: the break-even price, the lowest at which "Your Make" is
// not below zero, so that nothing is lost on a copy, and the price for a target, the lowest at
// which it is at least the target. Both are whole-cent prices, each the double that typing its
// text ("9.01") gives, and both are decided by the split as an author works it out by hand, from
// the decimal figures as written (ExactSplit.h): at $8.71 a Your Make of -0.005 loses half a cent,
// so $8.72 breaks even, although the main window shows $00.00 at both.
//
// The prices searched run from 0.00 up to 1000000.00. Along them Your Make never falls: within a
// band of prices it is a line rising with the price, and where the low-price band ends it rises
// (its rate is never below the rate above it). So the prices that meet a goal are all those from
// the answer up, and each answer is worked out in closed form, not by trying prices.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"
#include "platform/FormatSettings.h"

#include <QString>

namespace vopra {

// The highest price searched, in cents: $1000000.00.
inline constexpr qint64 SearchLimitCents = 100'000'000;

// The cents a price may end in: any, .99 only ($0.99, $1.99, ...), or .49 and .99. The highest
// price with either ending up to the limit is $999999.99.
enum class TPriceEnding { AnyCent, NinetyNine, FortyNineOrNinetyNine };

struct TPriceSearch {
    bool Found = false; // false: no price up to the limit reaches the goal
    qint64 Cents = 0;   // the answer in cents, when found
    double Price = 0.0; // the answer as the sale price, when found
};

// The sale price that typing `cents` as "D.CC" gives: the decimal value correctly rounded to
// extended, then stored as a double.
double CentPrice(qint64 cents);

// The lowest price at which "Your Make" is not below zero, for `book` at `pageCount` pages under
// `terms`, by its charges at that page count (PriceSplit.h ChargesAt). A print cost beyond the
// range of a double raises EOverflow, as the split does.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms);
// The lowest price with the given ending that breaks even. As the goal, once met, stays met,
// it is the any-cent answer raised to the next price with that ending; none when that lies
// above the limit.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms, TPriceEnding ending);

// The lowest price at which "Your Make" is at least `target`, taken as the shortest decimal that
// reads back to it (0.1, not the binary 0.1000000000000000055511151231257827).
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target);
// The lowest price with the given ending that reaches `target`, found as BreakEvenPrice's.
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target,
                            TPriceEnding ending);

// The answer as the price field would show it in the terms' currency ("$09.01"), or "none up to
// $1000000.00".
QString PriceSearchText(const TPriceSearch& result, const TTerms& terms, const TFormatSettings& settings);

} // namespace vopra
