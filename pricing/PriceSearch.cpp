#include "pricing/PriceSearch.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

namespace vopra {

namespace {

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

// The lowest price with `ending` at or above the any-cent answer `lowest`; none above the limit.
TPriceSearch WithEnding(const TPriceSearch& lowest, TPriceEnding ending)
{
    if (!lowest.Found || ending == TPriceEnding::AnyCent)
        return lowest;
    // The endings repeat every `period` cents, at its last cent: 99 of 100, or 49 of 50.
    const qint64 period = ending == TPriceEnding::NinetyNine ? 100 : 50;
    return AnswerAt(lowest.Cents - lowest.Cents % period + (period - 1));
}

// The least whole number of cents not below `price` (in units, not cents), clamped to
// from..SearchLimitCents + 1.
qint64 CentsFrom(const mpq_class& price, qint64 from)
{
    const mpq_class cents = price * 100;
    mpz_class up;
    mpz_cdiv_q(up.get_mpz_t(), cents.get_num_mpz_t(), cents.get_den_mpz_t());
    if (up <= static_cast<long>(from))
        return from;
    if (up > static_cast<long>(SearchLimitCents))
        return SearchLimitCents + 1;
    return up.get_si();
}

// The lowest cent at which Your Make is at least `target` for a print cost of `cost`. Within a
// band of prices the distribution rate q is fixed and
//     share * (price / (1 + tax) * (1 - q) - cost) >= target
//     <=>  price >= (1 + tax) * (cost + target / share) / (1 - q),
// the share above 0 and q below 1, so the goal is met from that price up, rounded up to a cent;
// the answer is that cent where it lies in the band it was solved for. The low-price band holds
// the cents whose net price lies below its price; as its rate is never below the rate above it,
// Your Make only rises where it ends, and a goal not met in it is met at the first cent above it
// or later.
TPriceSearch LowestCent(const mpq_class& cost, const mpq_class& target, const TExactTerms& terms)
{
    const mpq_class needed = terms.TaxDivisor * (cost + target / terms.Share);
    qint64 aboveBand = 0;
    if (terms.HasBand) {
        // The first cent whose net price is not below the band's price.
        aboveBand = CentsFrom(terms.BandBelow * terms.TaxDivisor, 0);
        const qint64 inBand = CentsFrom(needed / (1 - terms.BandRate), 0);
        if (inBand < aboveBand)
            return AnswerAt(inBand);
    }
    return AnswerAt(CentsFrom(needed / (1 - terms.Rate), aboveBand));
}

TPriceSearch Search(qint32 pageCount, const TBook& book, const TTerms& terms, double target)
{
    // A print cost beyond a double overflows here, as the split does.
    PrintCost(pageCount, book.BasePrice, book.PricePerPage, terms);
    const TExactTerms exact(terms);
    return LowestCent(ExactPrintCost(pageCount, book, exact), WrittenDecimal(target), exact);
}

} // namespace

double CentPrice(qint64 cents)
{
    // Both operands are exact in extended and the division is correctly rounded, which is what
    // the decimal-number rule gives for the text "D.CC".
    return StoreDouble(static_cast<long double>(cents) / 100.0L);
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms)
{
    return Search(pageCount, book, terms, 0.0);
}

TPriceSearch BreakEvenPrice(qint32 pageCount, const TBook& book, const TTerms& terms, TPriceEnding ending)
{
    return WithEnding(BreakEvenPrice(pageCount, book, terms), ending);
}

TPriceSearch PriceForTarget(qint32 pageCount, const TBook& book, const TTerms& terms, double target)
{
    return Search(pageCount, book, terms, target);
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
