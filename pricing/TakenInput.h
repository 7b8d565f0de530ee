#pragma once
// What a window's field takes from the text typed in it, and the refusal of a text it cannot
// take: EConvertError "'TEXT' cannot be taken: ALLOWED", the text as typed and what the field
// allows, as a sentence ("Copies must be a whole number from 1 to 1000000.").

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace vopra {

[[noreturn]] void RaiseNotTaken(const QString& text, const QString& allowed);

// A whole number from `low` to `high` (0 <= low <= high): decimal digits, any leading zeros
// ("00250" is 250), then no more digits than `high` has, so that no text overflows; spaces around
// them allowed. The refusal names the field by `caption`: "CAPTION must be a whole number from
// LOW to HIGH.".
qint64 TakeWholeNumber(const QString& text, QStringView caption, qint64 low, qint64 high);

} // namespace vopra
