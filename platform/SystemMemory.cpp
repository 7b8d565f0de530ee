/*
 * Multiplies the system's page count by its page size; a product beyond 64 bits becomes the
 * largest value instead of wrapping.
 */
#include "platform/SystemMemory.h"

#include <unistd.h>

namespace vopra {

quint64 PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    quint64 bytes = 0;
    if (__builtin_mul_overflow(quint64(pages), quint64(pageSize), &bytes))
        return ~quint64(0);
    return bytes;
}

} // namespace vopra
