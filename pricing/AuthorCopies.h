#pragma once
// Author copies: an order of copies of a format bought at print cost and sold by hand. Every
// figure is whole cents of amounts as the program shows them, worked out in 64-bit integers with
// no binary floating point, so that each can be checked by hand from the others:
//
//   order cost          copies × print cost per copy + shipping
//   cost per copy       order cost / copies, rounded up to the next cent
//   fees per sale       hand-sale price × fee rate, rounded to the nearest cent (halves up),
//                       + the fee per sale
//   kept per sale       hand-sale price − the sales tax it includes − fees per sale
//   profit per copy     kept per sale − cost per copy
//   profit on the order copies × kept per sale − order cost
//   copies to cover     the least number of sales whose kept amounts reach the order cost
//   through stores      copies × Your Make at the main window's Book Price
//
// The largest inputs (1000000 copies, amounts of 1000000000.00) keep every figure far inside
// 64 bits. A print cost or Your Make beyond ±1000000000.00 as shown is too large: every figure
// that depends on it has none.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"
#include "platform/FormatSettings.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace vopra {

// The most an amount input takes, in cents: 1000000000.00; and the most copies in an order.
inline constexpr qint64 MaxHandAmountCents = 100'000'000'000;
inline constexpr qint64 MaxOrderCopies = 1'000'000;
// The most a fee rate takes, in hundredths of a percent: 100.00 %.
inline constexpr qint64 MaxFeeRateHundredths = 10'000;

struct TAuthorCopiesInputs {
    qint64 Copies = 50;
    qint64 ShippingCents = 0;
    qint64 HandSaleCents = 0;
    qint64 FeeRateHundredths = 0; // 290 for 2.9 %
    qint64 FeePerSaleCents = 0;
};

struct TCoverCount {
    bool Never = false; // no sale keeps anything
    qint64 Count = 0;   // otherwise; 0 when the order costs nothing
};

// Each figure in cents; nullopt where a print cost or Your Make it depends on is too large.
struct TAuthorCopies {
    std::optional<qint64> PrintCostPerCopy;
    std::optional<qint64> OrderCost;
    std::optional<qint64> CostPerCopy;
    qint64 FeesPerSale = 0;
    qint64 TaxPerSale = 0;
    qint64 KeptPerSale = 0;
    std::optional<qint64> ProfitPerCopy;
    std::optional<qint64> ProfitOnOrder;
    std::optional<TCoverCount> CopiesToCover;
    std::optional<qint64> ThroughStores;
};

// The figures for `inputs` (each within its range) for `book` at `pageCount` pages under
// `terms`, by its charges at that page count, with the main window's Book Price `bookPrice` for
// the comparison with stores.
TAuthorCopies AuthorCopies(const TAuthorCopiesInputs& inputs, qint32 pageCount, const TBook& book,
                           double bookPrice, const TTerms& terms);

// The figures from amounts already in cents: the print cost per copy and Your Make as shown
// (nullopt when too large), and the tax included in the hand-sale price as shown.
TAuthorCopies AuthorCopiesFromCents(const TAuthorCopiesInputs& inputs, std::optional<qint64> printCostCents,
                                    qint64 taxCents, std::optional<qint64> yourMakeCents);

// The inputs from their texts. Each raises EConvertError for a text it cannot take, naming the
// text and what the field allows:
//   copies      a whole number from 1 to 1000000, spaces around it allowed
//   an amount   as a price is typed (pricing/PriceSplit.h TakeTypedPrice, the catalogue's symbol
//               or "$" allowed), in the cents its money text shows, from 0.00 to 1000000000.00;
//               `caption` names the field in the message
//   fee rate    a percentage from 0 to 100 with at most two decimals, "%" after it allowed
qint64 TakeCopies(const QString& text);
qint64 TakeHandAmount(const QString& text, QStringView caption, const TTerms& terms,
                      const TFormatSettings& settings);
qint64 TakeFeeRate(const QString& text, const TFormatSettings& settings);

// The hand-sale price that follows the main window's Book Price: its shown cents, brought into
// 0.00 to 1000000000.00.
qint64 HandSaleFollowing(double bookPrice);

// The texts of the inputs as the window shows them.
QString AmountText(qint64 cents, const TTerms& terms, const TFormatSettings& settings);
// "2.9 %", "0 %", "12.75 %".
QString FeeRateText(qint64 hundredths, const TFormatSettings& settings);

// The texts of the figures: an amount, "too large" where there is none; the copies to cover as a
// count, "never", or "19 (more than the 10 ordered)".
struct TAuthorCopiesTexts {
    QString PrintCostPerCopy;
    QString OrderCost;
    QString CostPerCopy;
    QString FeesPerSale;
    QString TaxPerSale;
    QString KeptPerSale;
    QString ProfitPerCopy;
    QString ProfitOnOrder;
    QString CopiesToCover;
    QString ThroughStores;
};
TAuthorCopiesTexts AuthorCopiesTexts(const TAuthorCopies& figures, qint64 copies, const TTerms& terms,
                                     const TFormatSettings& settings);

} // namespace vopra
