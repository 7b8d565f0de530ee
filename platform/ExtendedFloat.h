#pragma once
// Money arithmetic runs in the x87 80-bit extended format and is rounded to a double only
// where a result is stored. Every such store goes through StoreDouble.

#include <cfloat>
#include <cmath>

namespace vopra {

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

// Raises EOverflow "Floating point overflow"; kept out of line, off the stores' path.
[[noreturn]] void RaiseStoreOverflow();

// Rounds an extended value to the nearest double. A finite value too large for a double
// raises EOverflow "Floating point overflow"; one too small becomes a subnormal or zero.
// Inline: every split makes several stores, and a call cost more than the store itself.
inline double StoreDouble(long double value)
{
    // Halfway between DBL_MAX and 2^1024: from here on the rounded result no longer fits.
    constexpr long double overflowFrom = 0x1.fffffffffffff8p+1023L;
    if (std::fabs(value) >= overflowFrom && std::isfinite(value)) [[unlikely]]
        RaiseStoreOverflow();
    return static_cast<double>(value);
}

} // namespace vopra
