#pragma once
// Copies to recover: the fixed costs an author pays once (editing, the cover, ...) and the least
// number of sold copies whose shown "Your Make" adds up to them. Everything is exact decimal:
// each amount counts as the whole cents of its money text, read from the text's digits, never
// through binary floating point, so 100 copies at $00.29 make exactly $29.00.

#include "catalogue/Terms.h"
#include "platform/FormatSettings.h"

#include <QString>

#include <optional>

namespace vopra {

// The most the costs field takes: $1000000000.00.
inline constexpr qint64 MaxCostsCents = 100'000'000'000;

// The costs field's value from its text: as TakeTypedPrice (pricing/PriceSplit.h) reads a price
// (same errors, EConvertError for no number), and ERangeError when the amount is below $0.00 or
// its money text above $1000000000.00, with the message "Costs to Recover must be from $0.00 to
// $1000000000.00." (the amounts in the terms' currency, written with the settings' decimal
// separator). An amount below zero is refused even where its text would show $00.00 (-0.004);
// one above the maximum is taken while its text shows $1000000000.00 (1000000000.004).
double TakeCosts(const QString& text, const TTerms& terms, const TFormatSettings& settings);

struct TCopies {
    enum class TKind { NoCosts, Never, Copies };
    TKind Kind = TKind::NoCosts;
    qint64 Count = 0; // with Copies
};

// NoCosts while the shown costs are $0.00; Never while the shown Your Make is not above $0.00;
// else the least n >= 1 with n times the shown Your Make at least the shown costs, each in the
// whole cents it shows (ShownCents, pricing/Money.h). A Your Make too large for ShownCents is
// above any costs: 1 copy (one shown as -INF or NAN: never). Costs that TakeCosts would not give,
// shown below $0.00 or above $1000000000.00, raise its ERangeError.
TCopies CopiesToRecover(double yourMake, double costs, const TTerms& terms, const TFormatSettings& settings);

// "" for NoCosts, "never", or the count in digits ("1234", no grouping).
QString CopiesText(const TCopies& copies);

} // namespace vopra
