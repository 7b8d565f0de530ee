#include "pricing/PriceSplit.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"

namespace vopra {

namespace {

// The steps of the price are the extended value nearest to 0.01, not the double: with the double
// the last bit of many prices, and now and then a shown cent, would differ.
constexpr long double PriceStep = 0.01L;

// The sales tax in the sale price: what the net price leaves of it.
double SalesTax(double currentTotal, double net)
{
    return StoreDouble(static_cast<long double>(currentTotal) - net);
}

double Distribution(double net, const TTerms& terms)
{
    if (terms.HasBand() && net < terms.BandBelow())
        return StoreDouble(net * terms.BandRate());
    if (terms.HasRate())
        return StoreDouble(net * terms.Rate());
    return StoreDouble(static_cast<long double>(net) / 2);
}

} // namespace

double PrintCost(qint32 pageCount, double basePrice, double pricePerPage, const TTerms& terms)
{
    // In 64 bits: a page count near INT_MIN, possible while typing, must not wrap.
    return PrintCostOfExtraPages(qint64{pageCount} - terms.PagesInBasePrice(), basePrice, pricePerPage);
}

double NetPrice(double currentTotal, const TTerms& terms)
{
    return terms.HasTax() ? StoreDouble(currentTotal / terms.TaxDivisor()) : currentTotal;
}

TPriceSplit SplitPrice(qint32 pageCount, double basePrice, double pricePerPage, double currentTotal,
                       const TTerms& terms)
{
    TPriceSplit split;
    split.NewBase = PrintCost(pageCount, basePrice, pricePerPage, terms);
    const double net = NetPrice(currentTotal, terms);
    split.NewDist = Distribution(net, terms);
    // Formed from the stored doubles, not from their extended intermediates.
    const long double remainder = static_cast<long double>(net) - split.NewDist - split.NewBase;
    split.NewYou = StoreDouble(remainder * terms.AuthorFactor());
    split.NewVopra = StoreDouble(remainder * terms.ServiceFactor());
    if (terms.HasTax())
        split.NewTax = SalesTax(currentTotal, net);
    return split;
}

double StepUp(double currentTotal)
{
    return StoreDouble(currentTotal + PriceStep);
}

double StepDown(double currentTotal)
{
    const double lowered = StoreDouble(currentTotal - PriceStep);
    return lowered < 0 ? 0.0 : lowered;
}

double TakeTypedPrice(const QString& text, const TTerms& terms, const TFormatSettings& settings)
{
    return StoreDouble(ReadPrice(text, terms, settings));
}

TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings)
{
    if (book != nullptr)
        return SplitTexts(SplitPrice(pageCount, book->BasePrice, book->PricePerPage, currentTotal, terms),
                          currentTotal, terms, settings);
    const double net = NetPrice(currentTotal, terms);
    TSplitTexts texts;
    texts.DistributionFees = MoneyText(SplitPicture, Distribution(net, terms), terms, settings);
    texts.SalePrice = MoneyText(SplitPicture, currentTotal, terms, settings);
    if (terms.HasTax())
        texts.SalesTax = MoneyText(SplitPicture, SalesTax(currentTotal, net), terms, settings);
    return texts;
}

TSplitTexts SplitTexts(const TPriceSplit& split, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings)
{
    TSplitTexts texts;
    texts.PrintCost = MoneyText(SplitPicture, split.NewBase, terms, settings);
    texts.DistributionFees = MoneyText(SplitPicture, split.NewDist, terms, settings);
    texts.ServiceShare = MoneyText(SplitPicture, split.NewVopra, terms, settings);
    texts.YourMake = MoneyText(SplitPicture, split.NewYou, terms, settings);
    texts.SalePrice = MoneyText(SplitPicture, currentTotal, terms, settings);
    if (terms.HasTax())
        texts.SalesTax = MoneyText(SplitPicture, split.NewTax, terms, settings);
    return texts;
}

} // namespace vopra
