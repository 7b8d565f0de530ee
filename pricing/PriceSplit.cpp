#include "pricing/PriceSplit.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"

namespace vopra {

namespace {

// The fractions are the extended values nearest to 0.8, 0.2 and 0.01, not the doubles: with the
// doubles the last bit of many results, and now and then a shown cent, would differ.
constexpr long double AuthorFactor = 0.8L;
constexpr long double ServiceFactor = 0.2L;
constexpr long double PriceStep = 0.01L;

double HalfPrice(double currentTotal)
{
    return StoreDouble(static_cast<long double>(currentTotal) / 2);
}

} // namespace

double PrintCost(qint32 pageCount, double basePrice, double pricePerPage)
{
    // In 64 bits: a page count near INT_MIN, possible while typing, must not wrap.
    const qint64 extraPages = qint64{pageCount} - PageOffset;
    const long double pagesCost = static_cast<long double>(extraPages) * pricePerPage;
    return StoreDouble(pagesCost + basePrice);
}

TPriceSplit SplitPrice(qint32 pageCount, double basePrice, double pricePerPage, double currentTotal)
{
    TPriceSplit split;
    split.NewBase = PrintCost(pageCount, basePrice, pricePerPage);
    split.NewDist = HalfPrice(currentTotal);
    // Formed from the stored doubles, not from their extended intermediates.
    const long double remainder = static_cast<long double>(currentTotal) - split.NewDist - split.NewBase;
    split.NewYou = StoreDouble(remainder * AuthorFactor);
    split.NewVopra = StoreDouble(remainder * ServiceFactor);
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

double TakeTypedPrice(const QString& text, const TFormatSettings& settings)
{
    return StoreDouble(ReadPrice(text, settings));
}

TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal,
                       const TFormatSettings& settings)
{
    if (book != nullptr)
        return SplitTexts(SplitPrice(pageCount, book->BasePrice, book->PricePerPage, currentTotal),
                          currentTotal, settings);
    TSplitTexts texts;
    texts.DistributionFees = FormatFloat(SplitPicture, HalfPrice(currentTotal), settings);
    texts.SalePrice = FormatFloat(SplitPicture, currentTotal, settings);
    return texts;
}

TSplitTexts SplitTexts(const TPriceSplit& split, double currentTotal, const TFormatSettings& settings)
{
    TSplitTexts texts;
    texts.PrintCost = FormatFloat(SplitPicture, split.NewBase, settings);
    texts.DistributionFees = FormatFloat(SplitPicture, split.NewDist, settings);
    texts.ServiceShare = FormatFloat(SplitPicture, split.NewVopra, settings);
    texts.YourMake = FormatFloat(SplitPicture, split.NewYou, settings);
    texts.SalePrice = FormatFloat(SplitPicture, currentTotal, settings);
    return texts;
}

} // namespace vopra
