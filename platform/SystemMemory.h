#pragma once

#include <QtGlobal>

namespace vopra {

// Bytes of physical memory, or 0 when the system does not say.
quint64 PhysicalMemory();

} // namespace vopra
