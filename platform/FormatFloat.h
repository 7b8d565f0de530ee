#pragma once
// Money texts. A picture holds literal characters (copied as they stand), "0" digit places and
// one "." marking the decimal separator: "$00.00", "$0.00", "$0.000"; any other character, a
// second "." included, is copied. The amount is taken in its 18-significant-digit decimal form,
// correctly rounded from the double's exact value (an exact tie at the 18th digit goes to the even
// digit), and rounded half away from zero at the picture's last decimal; "-" goes before the
// literal prefix, a zero result has no sign, and from 10^18 on the text is the general number
// form with 15 significant digits ("1E18", "-2.5E20"). No group separator is ever written.

#include "platform/FormatSettings.h"

#include <QString>

#include <optional>

namespace vopra {

QString FormatFloat(QStringView picture, double value, const TFormatSettings& settings);

// The value in units of its `decimals`-th decimal place, signed, exactly as a picture with that
// many decimals rounds it; nullopt from 10^18 on (the general form), for NAN and INF, and where
// the units do not fit in qint64. `decimals` runs from 0 to 17.
std::optional<qint64> RoundedUnits(double value, int decimals);

} // namespace vopra
