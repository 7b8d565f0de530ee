#include "pricing/PriceSearch.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <memory>
#include <vector>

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

// The least whole number of cents not below `cents`, clamped to from..SearchLimitCents + 1.
qint64 CentsFrom(const mpq_class& cents, qint64 from)
{
    mpz_class up;
    mpz_cdiv_q(up.get_mpz_t(), cents.get_num_mpz_t(), cents.get_den_mpz_t());
    if (up <= static_cast<long>(from))
        return from;
    if (up > static_cast<long>(SearchLimitCents))
        return SearchLimitCents + 1;
    return up.get_si();
}

// Within a band of prices the distribution rate q is fixed, and
//     share * (price / (1 + tax) * (1 - q) - cost) >= target
//     <=>  price >= (1 + tax) * (cost + target / share) / (1 - q),
// the share above 0 and q below 1: the goal is met from that price up, rounded up to a cent.
// The answer is that cent where it lies in the band it was solved for. The low-price band holds
// the cents whose net price lies below its price; as its rate is never below the rate above it,
// Your Make only rises where it ends, and a goal not met in it is met at the first cent above it
// or later. The factors are the terms' alone, worked out once for all the formats priced.
struct TSearchTerms {
    explicit TSearchTerms(const TTerms& stated) : terms(stated), exact(stated)
    {
        perUnit = 100 * exact.TaxDivisor / (1 - exact.Rate);
        if (exact.HasBand) {
            perUnitInBand = 100 * exact.TaxDivisor / (1 - exact.BandRate);
            aboveBand = CentsFrom(100 * exact.BandBelow * exact.TaxDivisor, 0);
        }
        perTarget = 1 / exact.Share;
    }

    TTerms terms;
    TExactTerms exact;
    mpq_class perUnit;       // the cents each unit of cost + target / share needs above the band
    mpq_class perUnitInBand; // and in it
    qint64 aboveBand = 0;    // the first cent whose net price is not below the band's price
    mpq_class perTarget;     // 1 / share
};

// The terms' factors, kept for the last terms asked for on this thread: a table of several
// catalogues, up to eight each compared with another, asks for them in turn, each for many
// formats.
const TSearchTerms& SearchTermsOf(const TTerms& terms)
{
    constexpr std::size_t Kept = 16;
    thread_local std::vector<std::unique_ptr<TSearchTerms>> kept;
    for (const std::unique_ptr<TSearchTerms>& search : kept) {
        if (search->terms == terms)
            return *search;
    }
    if (kept.size() == Kept)
        kept.erase(kept.begin());
    kept.push_back(std::make_unique<TSearchTerms>(terms));
    return *kept.back();
}

TPriceSearch LowestCent(const mpq_class& cost, double target, const TSearchTerms& search)
{
    mpq_class needed = cost;
    if (target != 0)
        needed += WrittenDecimal(target) * search.perTarget;
    if (search.exact.HasBand) {
        const qint64 inBand = CentsFrom(needed * search.perUnitInBand, 0);
        if (inBand < search.aboveBand)
            return AnswerAt(inBand);
    }
    return AnswerAt(CentsFrom(needed * search.perUnit, search.aboveBand));
}

TPriceSearch Search(qint32 pageCount, const TBook& book, const TTerms& terms, double target)
{
    const TPrintCharges charges = ChargesAt(book, pageCount, terms);
    // A print cost beyond a double overflows here, as the split does.
    PrintCost(pageCount, charges);
    return LowestCent(ExactPrintCost(pageCount, charges), target, SearchTermsOf(terms));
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
