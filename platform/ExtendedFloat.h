#pragma once
// Money arithmetic runs in the x87 80-bit extended format and is rounded to a double only
// where a result is stored. Every such store goes through StoreDouble.

#include <cfloat>

namespace vopra {

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

// Rounds an extended value to the nearest double. A finite value too large for a double
// raises EOverflow "Floating point overflow"; one too small becomes a subnormal or zero.
double StoreDouble(long double value);

} // namespace vopra
