#include "pricing/AuthorCopies.h"

#include "platform/Exceptions.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

namespace vopra {

namespace {

// The cents an amount shows, or nullopt beyond ±1000000000.00 (or where its split overflowed).
std::optional<qint64> WithinRange(std::optional<qint64> cents)
{
    if (!cents || *cents > MaxHandAmountCents || *cents < -MaxHandAmountCents)
        return std::nullopt;
    return cents;
}

// a / b rounded towards the larger whole number, for b > 0.
qint64 DivideUp(qint64 a, qint64 b)
{
    const qint64 quotient = a / b;
    return a % b > 0 ? quotient + 1 : quotient;
}

} // namespace

TAuthorCopies AuthorCopiesFromCents(const TAuthorCopiesInputs& inputs, std::optional<qint64> printCostCents,
                                    qint64 taxCents, std::optional<qint64> yourMakeCents)
{
    TAuthorCopies figures;
    const qint64 copies = inputs.Copies;
    // Half a cent and up rounds up: the fee is never negative.
    figures.FeesPerSale =
        (inputs.HandSaleCents * inputs.FeeRateHundredths + 5'000) / 10'000 + inputs.FeePerSaleCents;
    figures.TaxPerSale = taxCents;
    figures.KeptPerSale = inputs.HandSaleCents - taxCents - figures.FeesPerSale;
    figures.PrintCostPerCopy = WithinRange(printCostCents);
    if (figures.PrintCostPerCopy) {
        const qint64 order = copies * *figures.PrintCostPerCopy + inputs.ShippingCents;
        figures.OrderCost = order;
        figures.CostPerCopy = DivideUp(order, copies);
        figures.ProfitPerCopy = figures.KeptPerSale - *figures.CostPerCopy;
        figures.ProfitOnOrder = copies * figures.KeptPerSale - order;
        TCoverCount cover;
        if (order <= 0)
            cover.Count = 0;
        else if (figures.KeptPerSale <= 0)
            cover.Never = true;
        else
            cover.Count = DivideUp(order, figures.KeptPerSale);
        figures.CopiesToCover = cover;
    }
    if (const std::optional<qint64> you = WithinRange(yourMakeCents))
        figures.ThroughStores = copies * *you;
    return figures;
}

TAuthorCopies AuthorCopies(const TAuthorCopiesInputs& inputs, qint32 pageCount, const TBook& book,
                           double bookPrice, const TTerms& terms)
{
    std::optional<qint64> printCost;
    try {
        printCost = ShownCents(PrintCost(pageCount, book.BasePrice, book.PricePerPage, terms));
    } catch (const EOverflow&) {
    }
    std::optional<qint64> yourMake;
    try {
        yourMake =
            ShownCents(SplitPrice(pageCount, book.BasePrice, book.PricePerPage, bookPrice, terms).NewYou);
    } catch (const EOverflow&) {
    }
    // The tax as the main window's split shows it at the hand-sale price; it does not depend on
    // the format.
    const double handSale = CentPrice(inputs.HandSaleCents);
    const qint64 tax =
        terms.HasTax() ? ShownCents(SplitPrice(0, 0.0, 0.0, handSale, terms).NewTax).value_or(0) : 0;
    return AuthorCopiesFromCents(inputs, printCost, tax, yourMake);
}

} // namespace vopra
