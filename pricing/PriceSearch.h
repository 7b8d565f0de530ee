#pragma once
// The sale prices an author asks for: the break-even price, at which "Your Make" stops being
// shown negative, and the price for a target, at which the shown "Your Make" reaches a given
// amount. Both are whole-cent prices, each the double that typing its text ("9.01") gives, and
// both are decided by the real split and the money text the main window shows, never by an
// algebraic shortcut: the extended-precision rounding decides the last cent.
//
// The prices searched run from $0.00 up to $1000000.00. Along them the shown "Your Make" never
// falls: halving, subtracting the print cost, the factor 0.8, every rounding to extended or to
// double and the money text's rounding are each monotone, and so is the reading of that text.
// So the cents that meet a goal are all those from the answer up, and a search that finds a
// cent meeting it with the cent below failing has found the lowest.

#include "catalogue/Book.h"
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

// Whether the money text of `you`, read back as a typed amount, is at least `target`. Both
// sides are doubles taken by the same rule, so a target with at most two decimals compares as
// the decimal numbers do.
bool ShownAtLeast(double you, double target, const TFormatSettings& settings = FormatSettings);

// The lowest price at which the "Your Make" money text does not start with "-", for `book` at
// `pageCount` pages. A print cost beyond the range of a double raises EOverflow, as the split
// does.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book,
                            const TFormatSettings& settings = FormatSettings);
// The lowest price with the given ending that breaks even. As the goal, once met, stays met,
// it is the any-cent answer raised to the next price with that ending; none when that lies
// above the limit.
TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, TPriceEnding ending,
                            const TFormatSettings& settings = FormatSettings);

// The lowest price at which the shown "Your Make" is at least `target` (ShownAtLeast).
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, double target,
                            const TFormatSettings& settings = FormatSettings);
// The lowest price with the given ending that reaches `target`, found as BreakEvenPrice's.
TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, double target, TPriceEnding ending,
                            const TFormatSettings& settings = FormatSettings);

// The answer as the price field would show it ("$09.01"), or "none up to $1000000.00".
QString PriceSearchText(const TPriceSearch& result, const TFormatSettings& settings = FormatSettings);

} // namespace vopra
