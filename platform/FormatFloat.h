#pragma once
// Money texts. A picture holds literal characters (copied as they stand), "0" digit places and
// one "." marking the decimal separator: "$00.00", "$0.00", "$0.000". The amount is taken in
// its 18-significant-digit decimal form and rounded half away from zero at the picture's last
// decimal; "-" goes before the literal prefix, a zero result has no sign, and from 10^18 on the
// text is the general number form ("1E18", "-2.5E20").

#include "platform/FormatSettings.h"

#include <QString>

namespace vopra {

QString FormatFloat(QStringView picture, double value, const TFormatSettings& settings = FormatSettings);

} // namespace vopra
