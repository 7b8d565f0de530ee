#pragma once
// The program's integer syntax: optional leading spaces, an optional sign, then decimal digits
// within the 32-bit signed range (leading zeros allowed, never octal) or a hexadecimal number
// after "0x", "$" or a lone "x" (either case), at most 32 bits, taken as a two's-complement
// pattern. Nothing may follow the digits.

#include <QStringView>

namespace vopra {

bool TryStrToInt(QStringView text, qint32& value);

// The integer of `text`, or `fallback` when the text does not convert.
qint32 StrToIntDef(QStringView text, qint32 fallback);

} // namespace vopra
