#include "platform/ExtendedFloat.h"

#include "platform/Exceptions.h"

#include <cmath>

namespace vopra {

double StoreDouble(long double value)
{
    // Halfway between DBL_MAX and 2^1024: from here on the rounded result no longer fits.
    constexpr long double overflowFrom = 0x1.fffffffffffff8p+1023L;
    if (std::isfinite(value) && std::fabs(value) >= overflowFrom)
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return static_cast<double>(value);
}

} // namespace vopra
