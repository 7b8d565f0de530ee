#include "pricing/PriceSearch.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "platform/StrToFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vopra {

namespace {

// The author's share is 0.8 of half the price less the print cost, so a share of `target`
// needs about 2 * (print cost) + 2.5 * target; in cents, clamped to the prices searched.
qint64 EstimateCents(double newBase, double target)
{
    const long double cents = 100.0L * (2.0L * newBase + 2.5L * target);
    if (!(cents > 0))
        return 0;
    if (cents >= SearchLimitCents)
        return SearchLimitCents;
    return static_cast<qint64>(std::ceil(cents));
}

// The price of `cents` as an answer; none above the highest price searched.
TPriceSearch AnswerAt(qint64 cents)
{
    TPriceSearch result;
    if (cents <= SearchLimitCents) {
        result.Found = true;
        result.Cents = cents;
        result.Price = CentPrice(cents);
    }
    return result;
}

// The lowest cent in 0..SearchLimitCents that meets a goal which, once met, stays met for every
// higher cent. Starts at the estimate, moves away from it in doubling steps until the answer is
// bracketed, then halves the bracket; with a good estimate that is two or three splits.
template <class TMeets>
TPriceSearch LowestCent(qint64 estimate, const TMeets& meets)
{
    // Invariant: `low` fails (or is -1), `high` meets (or is SearchLimitCents + 1).
    qint64 low = -1;
    qint64 high = SearchLimitCents + 1;
    qint64 step = 1;
    if (meets(estimate)) {
        high = estimate;
        while (high > 0) {
            const qint64 probe = std::max<qint64>(high - step, 0);
            if (!meets(probe)) {
                low = probe;
                break;
            }
            high = probe;
            step *= 2;
        }
    } else {
        low = estimate;
        while (low < SearchLimitCents) {
            const qint64 probe = std::min<qint64>(low + step, SearchLimitCents);
            if (meets(probe)) {
                high = probe;
                break;
            }
            low = probe;
            step *= 2;
        }
    }
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        if (meets(middle))
            high = middle;
        else
            low = middle;
    }
    return AnswerAt(high);
}

// The lowest price with `ending` at or above the any-cent answer `lowest`; none above the limit.
TPriceSearch WithEnding(const TPriceSearch& lowest, TPriceEnding ending)
{
    if (!lowest.Found || ending == TPriceEnding::AnyCent)
        return lowest;
    // The endings repeat every `period` cents, at its last cent: 99 of 100, or 49 of 50.
    const qint64 period = ending == TPriceEnding::NinetyNine ? 100 : 50;
    return AnswerAt(lowest.Cents - lowest.Cents % period + (period - 1));
}

double YourMake(qint32 pageCount, const TBook& book, qint64 cents)
{
    return SplitPrice(pageCount, book.BasePrice, book.PricePerPage, CentPrice(cents)).NewYou;
}

} // namespace

double CentPrice(qint64 cents)
{
    // Both operands are exact in extended and the division is correctly rounded, which is what
    // the decimal-number rule gives for the text "D.CC".
    return StoreDouble(static_cast<long double>(cents) / 100.0L);
}

bool ShownAtLeast(double you, double target, const TFormatSettings& settings)
{
    const QString text = FormatFloat(SplitPicture, you, settings);
    long double shown = 0;
    if (!TryStrToFloat(RemoveDollars(text), shown, settings))
        return false;
    // Only a share next to the largest double can show a text beyond it.
    if (std::fabs(shown) > DBL_MAX)
        return shown > 0;
    return StoreDouble(shown) >= target;
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TFormatSettings& settings)
{
    const double newBase = PrintCost(pageCount, book.BasePrice, book.PricePerPage);
    return LowestCent(EstimateCents(newBase, 0.0), [&](qint64 cents) {
        return !FormatFloat(SplitPicture, YourMake(pageCount, book, cents), settings).startsWith(u'-');
    });
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, TPriceEnding ending,
                            const TFormatSettings& settings)
{
    return WithEnding(BreakEvenPrice(pageCount, book, settings), ending);
}

TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, double target,
                            const TFormatSettings& settings)
{
    const double newBase = PrintCost(pageCount, book.BasePrice, book.PricePerPage);
    return LowestCent(EstimateCents(newBase, target), [&](qint64 cents) {
        return ShownAtLeast(YourMake(pageCount, book, cents), target, settings);
    });
}

TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, double target, TPriceEnding ending,
                            const TFormatSettings& settings)
{
    return WithEnding(PriceForTarget(pageCount, book, target, settings), ending);
}

QString PriceSearchText(const TPriceSearch& result, const TFormatSettings& settings)
{
    if (result.Found)
        return FormatFloat(SplitPicture, result.Price, settings);
    return QStringLiteral("none up to ") + FormatFloat(SplitPicture, CentPrice(SearchLimitCents), settings);
}

} // namespace vopra
