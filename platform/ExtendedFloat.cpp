/*
 * Throws the overflow error for StoreDouble, whose inline range check calls it.
 */
#include "platform/ExtendedFloat.h"

#include "platform/Exceptions.h"

namespace vopra {

void RaiseStoreOverflow()
{
    throw EOverflow(QStringLiteral("Floating point overflow"));
}

} // namespace vopra
