/*
 * Turns typed texts into whole cents and hundredths of a percent, works out an order of author
 * copies from them and writes the figures back as texts. The Take functions come first and raise
 * on what they refuse, so that the arithmetic can rely on its ranges, above all on at least one
 * copy, by which it divides. AuthorCopies brings the print cost, the tax and Your Make from the
 * pricing code's doubles to shown cents; AuthorCopiesFromCents then works in integers. A missing
 * amount travels as nullopt into the figures that need it and is shown as "too large".
 */
#include "pricing/AuthorCopies.h"

#include "platform/Exceptions.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"
#include "pricing/TakenInput.h"

#include <algorithm>

namespace vopra {

namespace {

// The cents an amount shows, or nullopt beyond ±1000000000.00 (or where its split overflowed).
std::optional<qint64> WithinRange(std::optional<qint64> cents)
{
    // The limit itself passes. It also bounds the later products: 1000000 copies at 100000000000
    // cents make 10^17, against about 9.2 × 10^18 for the largest qint64.
    if (!cents || *cents > MaxHandAmountCents || *cents < -MaxHandAmountCents)
        return std::nullopt;
    return cents;
}

// a / b rounded towards the larger whole number, for b > 0.
qint64 DivideUp(qint64 a, qint64 b)
{
    // Integer division drops the fraction towards zero, which for a negative a is already upwards:
    // -7 / 2 gives -3. A positive remainder alone needs one more: 1001 / 50 gives 20, remainder 1,
    // so 21.
    const qint64 quotient = a / b;
    return a % b > 0 ? quotient + 1 : quotient;
}

} // namespace

qint64 TakeCopies(const QString& text)
{
    return TakeWholeNumber(text, u"Copies", 1, MaxOrderCopies);
}

qint64 TakeHandAmount(const QString& text, QStringView caption, const TTerms& terms,
                      const TFormatSettings& settings)
{
    const QString allowed =
        QStringLiteral("%1 must be an amount from %2 to %3.")
            .arg(caption, AmountText(0, terms, settings), AmountText(MaxHandAmountCents, terms, settings));
    // Stays empty when the text cannot be read, overflows or is negative, so that these cases
    // share the one message below.
    std::optional<qint64> cents;
    try {
        const double amount = TakeTypedPrice(text, terms, settings);
        // Below zero is refused even where the text would show 0.00.
        if (!(amount < 0))
            cents = ShownCents(amount);
    } catch (const EConvertError&) {
    } catch (const EOverflow&) {
    }
    if (!cents || *cents < 0 || *cents > MaxHandAmountCents)
        RaiseNotTaken(text, allowed);
    return *cents;
}

qint64 TakeFeeRate(const QString& text, const TFormatSettings& settings)
{
    QString number = text.trimmed();
    // One sign goes, then the space before it: "2.9 %" becomes "2.9". A second sign stays and
    // fails the digit test.
    if (number.endsWith(u'%'))
        number = number.chopped(1).trimmed();
    // Whole digits, then at most two after the separator; a digit on at least one side.
    const qsizetype separator = number.indexOf(settings.DecimalSeparator);
    const QString whole = separator < 0 ? number : number.left(separator);
    // A second separator stays in the fraction and fails the digit test too.
    const QString fraction = separator < 0 ? QString() : number.sliced(separator + 1);
    // The length limits also keep the conversions below from overflowing. They count leading
    // zeros, so "0005" is refused.
    bool plain = !(whole.isEmpty() && fraction.isEmpty()) && whole.size() <= 3 && fraction.size() <= 2;
    for (const QChar c : whole + fraction)
        plain = plain && c >= u'0' && c <= u'9';
    // The fraction is padded on the right, so that one digit counts as tenths: "2.9" gives 2 × 100
    // + 90 = 290, "2.05" gives 205. An empty side counts as 0, and -1 marks a text that is not
    // plain.
    const qint64 hundredths =
        plain ? whole.toLongLong() * 100 + QString(fraction).leftJustified(2, u'0').toLongLong() : -1;
    if (hundredths < 0 || hundredths > MaxFeeRateHundredths)
        RaiseNotTaken(
            text, QStringLiteral("Fee Rate must be a percentage from 0 to 100 with at most two decimals."));
    return hundredths;
}

qint64 HandSaleFollowing(double bookPrice)
{
    const std::optional<qint64> cents = ShownCents(bookPrice);
    // With no cents to clamp, the sign of the price picks the end of the range.
    if (!cents)
        return bookPrice > 0 ? MaxHandAmountCents : 0;
    return std::clamp<qint64>(*cents, 0, MaxHandAmountCents);
}

QString AmountText(qint64 cents, const TTerms& terms, const TFormatSettings& settings)
{
    return CentsText(SplitPicture, cents, terms, settings);
}

QString FeeRateText(qint64 hundredths, const TFormatSettings& settings)
{
    QString text = QString::number(hundredths / 100);
    if (const qint64 fraction = hundredths % 100; fraction != 0) {
        // The padding keeps 205 from reading "2.5". As the fraction is not zero, at most one final
        // zero has to go: 290 gives "2.90", then "2.9".
        text += settings.DecimalSeparator + QString::number(fraction).rightJustified(2, u'0');
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text + QStringLiteral(" %");
}

TAuthorCopiesTexts AuthorCopiesTexts(const TAuthorCopies& figures, qint64 copies, const TTerms& terms,
                                     const TFormatSettings& settings)
{
    const auto amount = [&](const std::optional<qint64>& cents) {
        return cents ? AmountText(*cents, terms, settings) : QStringLiteral("too large");
    };
    TAuthorCopiesTexts texts;
    texts.PrintCostPerCopy = amount(figures.PrintCostPerCopy);
    texts.OrderCost = amount(figures.OrderCost);
    texts.CostPerCopy = amount(figures.CostPerCopy);
    texts.FeesPerSale = amount(figures.FeesPerSale);
    texts.TaxPerSale = amount(figures.TaxPerSale);
    texts.KeptPerSale = amount(figures.KeptPerSale);
    texts.ProfitPerCopy = amount(figures.ProfitPerCopy);
    texts.ProfitOnOrder = amount(figures.ProfitOnOrder);
    texts.ThroughStores = amount(figures.ThroughStores);
    // Never is tested before Count, which stays 0 when no sale keeps anything. The number of
    // copies must be the one the figures were worked out for.
    if (!figures.CopiesToCover)
        texts.CopiesToCover = QStringLiteral("too large");
    else if (figures.CopiesToCover->Never)
        texts.CopiesToCover = QStringLiteral("never");
    else if (figures.CopiesToCover->Count > copies)
        texts.CopiesToCover =
            QStringLiteral("%1 (more than the %2 ordered)").arg(figures.CopiesToCover->Count).arg(copies);
    else
        texts.CopiesToCover = QString::number(figures.CopiesToCover->Count);
    return texts;
}

// For example, 50 copies at 400 cents with 1001 shipping cost 21001, or 421 per copy. Sold at 1999
// with no tax, a rate of 290 and 30 per sale, the fees are 58 + 30 = 88 and 1911 is kept. The
// profit is 1490 per copy and 74549 on the order, and 11 sales cover it.
TAuthorCopies AuthorCopiesFromCents(const TAuthorCopiesInputs& inputs, std::optional<qint64> printCostCents,
                                    qint64 taxCents, std::optional<qint64> yourMakeCents)
{
    TAuthorCopies figures;
    const qint64 copies = inputs.Copies;
    // Half a cent and up rounds up: the fee is never negative.
    figures.FeesPerSale =
        (inputs.HandSaleCents * inputs.FeeRateHundredths + 5'000) / 10'000 + inputs.FeePerSaleCents;
    figures.TaxPerSale = taxCents;
    // May be negative, where tax and fees exceed the price; the profits then carry the loss on.
    figures.KeptPerSale = inputs.HandSaleCents - taxCents - figures.FeesPerSale;
    figures.PrintCostPerCopy = WithinRange(printCostCents);
    if (figures.PrintCostPerCopy) {
        const qint64 order = copies * *figures.PrintCostPerCopy + inputs.ShippingCents;
        figures.OrderCost = order;
        figures.CostPerCopy = DivideUp(order, copies);
        figures.ProfitPerCopy = figures.KeptPerSale - *figures.CostPerCopy;
        // Taken from the order cost, not from the profit per copy, whose cost is rounded up: 50 ×
        // 1490 would give 74500 instead of 74549.
        figures.ProfitOnOrder = copies * figures.KeptPerSale - order;
        TCoverCount cover;
        // An order that costs nothing is covered without a sale, even where a sale keeps nothing,
        // so this comes first. The second test leaves DivideUp the positive divisor it needs.
        if (order <= 0)
            cover.Count = 0;
        else if (figures.KeptPerSale <= 0)
            cover.Never = true;
        else
            cover.Count = DivideUp(order, figures.KeptPerSale);
        figures.CopiesToCover = cover;
    }
    // Independent of the print cost: either side of the comparison can be missing without the
    // other.
    if (const std::optional<qint64> you = WithinRange(yourMakeCents))
        figures.ThroughStores = copies * *you;
    return figures;
}

TAuthorCopies AuthorCopies(const TAuthorCopiesInputs& inputs, qint32 pageCount, const TBook& book,
                           double bookPrice, const TTerms& terms)
{
    // Each amount has its own try block, so that an overflow in one leaves the other its figures.
    std::optional<qint64> printCost;
    try {
        printCost = ShownCents(PrintCost(pageCount, book, terms));
    } catch (const EOverflow&) {
    }
    std::optional<qint64> yourMake;
    try {
        yourMake = ShownCents(SplitPrice(pageCount, book, bookPrice, terms).NewYou);
    } catch (const EOverflow&) {
    }
    // The tax as the main window's split shows it at the hand-sale price; it does not depend on
    // the format.
    const double handSale = CentPrice(inputs.HandSaleCents);
    const qint64 tax =
        terms.HasTax() ? ShownCents(SplitPrice(0, TPrintCharges{}, handSale, terms).NewTax).value_or(0) : 0;
    return AuthorCopiesFromCents(inputs, printCost, tax, yourMake);
}

} // namespace vopra
