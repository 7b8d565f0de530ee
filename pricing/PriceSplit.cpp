/*
 * Works out how a sale price divides into sales tax, distribution fees, print cost and the two
 * shares of what remains, and writes the amounts as text. The page count first selects the print
 * charges from the book and its bands, with the terms filling in what the book leaves open. The
 * price is then reduced to its net, the distribution fee and print cost come off that, and the
 * remainder is shared by the terms' factors. Each amount is stored as a double before the next
 * step uses it, so the order of the steps affects the last bits. Nothing is kept between calls.
 */
#include "pricing/PriceSplit.h"

#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"

#include <QStringList>

#include <algorithm>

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

// The low-price band is tested against the net price, not the sale price: with a band below 10 and
// a tax divisor of 1.2, a sale price of 11.40 nets 9.50 and takes the band's rate. A net price of
// exactly 10 does not. Terms without a rate take half.
double Distribution(double net, const TTerms& terms)
{
    if (terms.HasBand() && net < terms.BandBelow())
        return StoreDouble(net * terms.BandRate());
    if (terms.HasRate())
        return StoreDouble(net * terms.Rate());
    return StoreDouble(static_cast<long double>(net) / 2);
}

} // namespace

// The search relies on the bands being sorted by From. With bands from 100 and 200, 99 pages give
// the book's own prices and index 0, 100 to 199 the first band and index 1, and 200 the second
// band and index 2.
TPrintCharges ChargesAt(const TBook& book, qint32 pageCount, const TTerms& terms)
{
    const qint32 covered = book.PagesInBasePrice.value_or(terms.PagesInBasePrice());
    // The bands' From values ascend: the band in force is the last one the page count reaches.
    const auto after =
        std::upper_bound(book.Bands.cbegin(), book.Bands.cend(), pageCount,
                         [](qint32 pages, const TPageBand& band) { return pages < band.From; });
    // Also taken when the book has no bands, so the step back below never leaves the list.
    if (after == book.Bands.cbegin())
        return {book.BasePrice, book.PricePerPage, covered, 0};
    const TPageBand& band = *(after - 1);
    // A band without its own count of covered pages falls back to the book's, then to the terms'.
    return {band.BasePrice, band.PricePerPage, band.PagesInBasePrice.value_or(covered),
            static_cast<int>(after - book.Bands.cbegin())};
}

// A book can narrow the terms' page range but not widen it: 32 to 1000 under terms of 24 to 800
// gives 32 to 800.
TPageRange PageRangeOf(const TBook& book, const TTerms& terms)
{
    return {std::max(book.MinPages.value_or(terms.MinPages()), terms.MinPages()),
            std::min(book.MaxPages.value_or(terms.MaxPages()), terms.MaxPages())};
}

QString FormatRangeText(const TPageRange& range)
{
    return QStringLiteral("This format prints %1 to %2 pages.").arg(range.Min).arg(range.Max);
}

QString BandsText(const TBook& book, const TTerms& terms, const TFormatSettings& settings)
{
    if (book.Bands.isEmpty())
        return {};
    const auto prices = [&](const TPrintCharges& charges) {
        return QStringLiteral("Base Price %1, Price Per Page (> %2) %3")
            .arg(MoneyText(BasePricePicture, charges.BasePrice, terms, settings))
            .arg(charges.PagesInBasePrice)
            .arg(MoneyText(PricePerPagePicture, charges.PricePerPage, terms, settings));
    };
    const TPrintCharges own{book.BasePrice, book.PricePerPage,
                            book.PagesInBasePrice.value_or(terms.PagesInBasePrice())};
    QStringList lines{QStringLiteral("Below %1 pages: ").arg(book.Bands.front().From) + prices(own)};
    // Looking each band up at its own first page applies the same fallbacks as the split, so the
    // text agrees with the prices charged.
    for (const TPageBand& band : book.Bands)
        lines << QStringLiteral("From %1 pages: ").arg(band.From) + prices(ChargesAt(book, band.From, terms));
    return lines.join(u'\n');
}

double PrintCost(qint32 pageCount, const TPrintCharges& charges)
{
    // In 64 bits: a page count near INT_MIN, possible while typing, must not wrap.
    return PrintCostOfExtraPages(qint64{pageCount} - charges.PagesInBasePrice, charges.BasePrice,
                                 charges.PricePerPage);
}

double PrintCost(qint32 pageCount, const TBook& book, const TTerms& terms)
{
    return PrintCost(pageCount, ChargesAt(book, pageCount, terms));
}

double NetPrice(double currentTotal, const TTerms& terms)
{
    return terms.HasTax() ? StoreDouble(currentTotal / terms.TaxDivisor()) : currentTotal;
}

TPriceSplit SplitPrice(qint32 pageCount, const TPrintCharges& charges, double currentTotal,
                       const TTerms& terms)
{
    TPriceSplit split;
    split.NewBase = PrintCost(pageCount, charges);
    const double net = NetPrice(currentTotal, terms);
    split.NewDist = Distribution(net, terms);
    // Formed from the stored doubles, not from their extended intermediates.
    const long double remainder = static_cast<long double>(net) - split.NewDist - split.NewBase;
    // Both shares come from the same unrounded remainder. When the net price does not cover the
    // fee and the print cost, it is negative and carries through to them.
    split.NewYou = StoreDouble(remainder * terms.AuthorFactor());
    split.NewVopra = StoreDouble(remainder * terms.ServiceFactor());
    if (terms.HasTax())
        split.NewTax = SalesTax(currentTotal, net);
    return split;
}

TPriceSplit SplitPrice(qint32 pageCount, const TBook& book, double currentTotal, const TTerms& terms)
{
    return SplitPrice(pageCount, ChargesAt(book, pageCount, terms), currentTotal, terms);
}

double StepUp(double currentTotal)
{
    return StoreDouble(currentTotal + PriceStep);
}

// Stops at zero, so a price of 0.005 steps down to 0.0 and not below.
double StepDown(double currentTotal)
{
    const double lowered = StoreDouble(currentTotal - PriceStep);
    return lowered < 0 ? 0.0 : lowered;
}

double TakeTypedPrice(const QString& text, const TTerms& terms, const TFormatSettings& settings)
{
    return StoreDouble(ReadPrice(text, terms, settings));
}

// Without a book there is no print cost and so no remainder to share: only the texts that depend
// on price and terms are filled in, and the page count is not used.
TSplitTexts SplitTexts(qint32 pageCount, const TBook* book, double currentTotal, const TTerms& terms,
                       const TFormatSettings& settings)
{
    if (book != nullptr)
        return SplitTexts(SplitPrice(pageCount, *book, currentTotal, terms), currentTotal, terms, settings);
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
