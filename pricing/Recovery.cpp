#include "pricing/Recovery.h"

#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QtNumeric>

#include <limits>

namespace vopra {

namespace {

[[noreturn]] void RaiseCostsRange(const TFormatSettings& settings)
{
    throw ERangeError(
        QStringLiteral("Costs to Recover must be from %1 to %2.")
            .arg(FormatFloat(BasePricePicture, 0.0, settings),
                 FormatFloat(BasePricePicture, static_cast<double>(MaxCostsCents / 100), settings)));
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double TakeCosts(const QString& text, const TFormatSettings& settings)
{
    const double costs = TakeTypedPrice(text, settings);
    if (costs < 0)
        RaiseCostsRange(settings);
    const std::optional<qint64> cents = ShownCents(costs, settings);
    if (!cents || *cents > MaxCostsCents)
        RaiseCostsRange(settings);
    return costs;
}

std::optional<qint64> ShownCents(double amount, const TFormatSettings& settings)
{
    // A plain text is [-]$<digits><separator><two digits>; the general form, NAN and INF have no
    // "$". Positions, not character classes, find the separator, whatever character it is.
    const QString text = FormatFloat(SplitPicture, amount, settings);
    const bool negative = text.startsWith(u'-');
    const QStringView rest = QStringView(text).mid(negative ? 1 : 0);
    const qsizetype size = rest.size();
    if (size < 5 || rest[0] != u'$' || rest[size - 3] != settings.DecimalSeparator)
        return std::nullopt;
    // Counted downwards, so that the lowest qint64 is reached too.
    qint64 down = 0;
    for (qsizetype i = 1; i < size; ++i) {
        if (i == size - 3)
            continue;
        if (!IsDigit(rest[i]))
            return std::nullopt;
        if (qMulOverflow(down, qint64{10}, &down)
            || qSubOverflow(down, qint64{rest[i].unicode() - u'0'}, &down))
            return std::nullopt;
    }
    if (negative)
        return down;
    if (down == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -down;
}

TCopies CopiesToRecover(double yourMake, double costs, const TFormatSettings& settings)
{
    const std::optional<qint64> costsCents = ShownCents(costs, settings);
    if (!costsCents || *costsCents < 0 || *costsCents > MaxCostsCents)
        RaiseCostsRange(settings);
    TCopies copies;
    if (*costsCents == 0)
        return copies;
    const std::optional<qint64> youCents = ShownCents(yourMake, settings);
    if (!youCents) {
        // Beyond a plain text: the general form of a very large amount, INF, -INF or NAN.
        if (yourMake > 0) {
            copies.Kind = TCopies::TKind::Copies;
            copies.Count = 1;
        } else {
            copies.Kind = TCopies::TKind::Never;
        }
        return copies;
    }
    if (*youCents <= 0) {
        copies.Kind = TCopies::TKind::Never;
        return copies;
    }
    // The least n with n * you >= costs, both in whole cents; no sum that could overflow.
    copies.Kind = TCopies::TKind::Copies;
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
