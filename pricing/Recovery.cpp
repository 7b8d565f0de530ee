/*
 * Turns a typed amount of costs into a checked value, that value into a number of copies, and the
 * number into its text. TakeCosts and CopiesToRecover test the same range and raise the same
 * error, so costs that did not come through TakeCosts are held to it too. Past the sign tests, the
 * arithmetic is on whole cents from ShownCents, which gives no value for an amount it cannot
 * express.
 */
#include "pricing/Recovery.h"

#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

namespace vopra {

namespace {

[[noreturn]] void RaiseCostsRange(const TTerms& terms, const TFormatSettings& settings)
{
    throw ERangeError(
        QStringLiteral("Costs to Recover must be from %1 to %2.")
            .arg(MoneyText(BasePricePicture, 0.0, terms, settings),
                 MoneyText(BasePricePicture, static_cast<double>(MaxCostsCents / 100), terms, settings)));
}

} // namespace

double TakeCosts(const QString& text, const TTerms& terms, const TFormatSettings& settings)
{
    const double costs = TakeTypedPrice(text, terms, settings);
    // Tested on the double, since a small negative amount may round to zero cents and would pass
    // the test below.
    if (costs < 0)
        RaiseCostsRange(terms, settings);
    const std::optional<qint64> cents = ShownCents(costs);
    if (!cents || *cents > MaxCostsCents)
        RaiseCostsRange(terms, settings);
    return costs;
}

TCopies CopiesToRecover(double yourMake, double costs, const TTerms& terms, const TFormatSettings& settings)
{
    const std::optional<qint64> costsCents = ShownCents(costs);
    if (!costsCents || *costsCents < 0 || *costsCents > MaxCostsCents)
        RaiseCostsRange(terms, settings);
    TCopies copies;
    if (*costsCents == 0)
        return copies;
    const std::optional<qint64> youCents = ShownCents(yourMake);
    if (!youCents) {
        // Beyond a plain text: the general form of a very large amount, INF, -INF or NAN.
        if (yourMake > 0) {
            copies.Kind = TCopies::TKind::Copies;
            copies.Count = 1;
        } else {
            // NAN lands here with -INF, because NAN > 0 is false.
            copies.Kind = TCopies::TKind::Never;
        }
        return copies;
    }
    // This also keeps zero out of the division below.
    if (*youCents <= 0) {
        copies.Kind = TCopies::TKind::Never;
        return copies;
    }
    // The least n with n * you >= costs, both in whole cents; no sum that could overflow.
    copies.Kind = TCopies::TKind::Copies;
    // Rounded up by the remainder: 1000 cents at 300 a copy give 3 with 100 left, so 4 copies.
    copies.Count = *costsCents / *youCents + (*costsCents % *youCents != 0 ? 1 : 0);
    return copies;
}

QString CopiesText(const TCopies& copies)
{
    switch (copies.Kind) {
    case TCopies::TKind::NoCosts: return QString();
    case TCopies::TKind::Never: return QStringLiteral("never");
    case TCopies::TKind::Copies: return QString::number(copies.Count);
    }
    return QString();
}

} // namespace vopra
