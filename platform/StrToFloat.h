#pragma once
// The program's one rule for reading a decimal number from text: spaces (U+0020 only), an
// optional sign, digits with at most one decimal separator (a lone separator reads as 0), an
// optional exponent whose digits are taken only until its value reaches 500, spaces, the end.
// The value is the decimal number correctly rounded to the 80-bit extended format, nearest-even;
// one too small for the normal range becomes an extended subnormal, or a zero of the text's sign
// below half the smallest subnormal.

#include "platform/FormatSettings.h"

#include <QString>

namespace vopra {

// False for a text the rule rejects, or whose value lies beyond the extended range.
bool TryStrToFloat(QStringView text, long double& value, const TFormatSettings& settings);

// As TryStrToFloat; a rejected text raises EConvertError
// "'<text>' is not a valid floating point value".
long double StrToFloat(const QString& text, const TFormatSettings& settings);

} // namespace vopra
