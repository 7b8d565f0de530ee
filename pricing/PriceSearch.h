#pragma once
// The sale prices an author asks for: the break-even price, at which "Your Make" stops being
// shown negative, and the price for a target, at which the shown "Your Make" reaches a given
// amount. Both are whole-cent prices, each the double that typing its text ("9.01") gives, and
// both are decided by the real split under the catalogue's terms and by the cents the main
// window shows (worked out from the number, whatever the currency), never by an algebraic
// shortcut: the extended-precision rounding decides the last cent.
//
// The prices searched run from 0.00 up to 1000000.00. Along them the shown "Your Make" never
// falls: dividing by 1 + tax, the distribution rate (a price band's rate is never below the
// rate above it, so Your Make only rises where the band ends), subtracting the print cost, the
// author's share (above 0), every rounding to extended or to double and the money text's
// rounding are each monotone. So the cents that meet a goal are all those from the answer up,
// and a search that finds a cent meeting it with the cent below failing has found the lowest.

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

// Whether the amount `you` shows, as a typed amount, is at least `target`: its shown cents as
// the price CentPrice gives for them, so a target with at most two decimals compares as the
// decimal numbers do. An amount beyond whole cents in 64 bits (from about 9.2 * 10^16) compares
// by its value.
bool ShownAtLeast(double you, double target);

// Whether the amount `you` is not shown negative: its shown cents are not below zero.
bool ShownNotNegative(double you);

// The lowest price at which the shown "Your Make" is not negative, for `book` at `pageCount`
// pages under `terms`. A print cost beyond the range of a double raises EOverflow, as the split
// does.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms);
// The lowest price with the given ending that breaks even. As the goal, once met, stays met,
// it is the any-cent answer raised to the next price with that ending; none when that lies
// above the limit.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms, TPriceEnding ending);

// The lowest price at which the shown "Your Make" is at least `target` (ShownAtLeast).
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target);
// The lowest price with the given ending that reaches `target`, found as BreakEvenPrice's.
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target,
                            TPriceEnding ending);

// The answer as the price field would show it in the terms' currency ("$09.01"), or "none up to
// $1000000.00".
QString PriceSearchText(const TPriceSearch& result, const TTerms& terms,
                        const TFormatSettings& settings = FormatSettings);

} // namespace vopra
