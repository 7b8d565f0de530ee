#include "pricing/PriceSearch.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <algorithm>
#include <cmath>

namespace vopra {

namespace {

// Your Make is the author's share of the net price less distribution and the print cost, so a
// share of `target` needs about (1 + tax) * (print cost + target / share) / (1 - rate), taking
// the higher of the two rates; in cents, clamped to the prices searched.
qint64 EstimateCents(double newBase, double target, const TTerms& terms)
{
    const long double rate = terms.HasBand() ? terms.BandRate() : terms.Rate();
    const long double cents =
        100.0L * terms.TaxDivisor() * (newBase + target / terms.AuthorFactor()) / (1.0L - rate);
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

double YourMake(qint32 pageCount, const TBook& book, const TTerms& terms, qint64 cents)
{
    return SplitPrice(pageCount, book.BasePrice, book.PricePerPage, CentPrice(cents), terms).NewYou;
}

} // namespace

double CentPrice(qint64 cents)
{
    // Both operands are exact in extended and the division is correctly rounded, which is what
    // the decimal-number rule gives for the text "D.CC".
    return StoreDouble(static_cast<long double>(cents) / 100.0L);
}

bool ShownAtLeast(double you, double target)
{
    if (const std::optional<qint64> cents = ShownCents(you))
        return CentPrice(*cents) >= target;
    return you >= target;
}

bool ShownNotNegative(double you)
{
    if (const std::optional<qint64> cents = ShownCents(you))
        return *cents >= 0;
    return !(you < 0);
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms)
{
    const double newBase = PrintCost(pageCount, book.BasePrice, book.PricePerPage, terms);
    return LowestCent(EstimateCents(newBase, 0.0, terms), [&](qint64 cents) {
        return ShownNotNegative(YourMake(pageCount, book, terms, cents));
    });
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms, TPriceEnding ending)
{
    return WithEnding(BreakEvenPrice(pageCount, book, terms), ending);
}

TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target)
{
    const double newBase = PrintCost(pageCount, book.BasePrice, book.PricePerPage, terms);
    return LowestCent(EstimateCents(newBase, target, terms), [&](qint64 cents) {
        return ShownAtLeast(YourMake(pageCount, book, terms, cents), target);
    });
}

TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target,
                            TPriceEnding ending)
{
    return WithEnding(PriceForTarget(pageCount, book, terms, target), ending);
}

QString PriceSearchText(const TPriceSearch& result, const TTerms& terms, const TFormatSettings& settings)
{
    if (result.Found)
        return MoneyText(SplitPicture, result.Price, terms, settings);
    return QStringLiteral("none up to ")
           + MoneyText(SplitPicture, CentPrice(SearchLimitCents), terms, settings);
}

} // namespace vopra
