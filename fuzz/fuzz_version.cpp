// The version block reader over any file: a version, or EOSError for missing data, never a read
// outside the file.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "platform/VersionInfo.h"

#include <cerrno>
#include <cstdint>

using namespace vopra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static TMemoryFile file;
    static const QString noData = OSErrorMessage(ENODATA);
    file.Write(data, size);
    try {
        ReadFileVersion(file.Path());
        // The ELF header alone is 64 bytes; the other parts may overlap it.
        FUZZ_CHECK(size >= 64, "a version from %zu bytes", size);
    } catch (const EOSError& e) {
        FUZZ_CHECK(e.Message == noData, "%s", e.what());
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "undocumented error: %s", e.what());
    }
    return 0;
}
