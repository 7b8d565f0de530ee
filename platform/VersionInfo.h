#pragma once
// The version information the executable carries, in the layout of a fixed file-information
// block. The build places one such block in the executable's ".vopra_version" section; the
// About window reads it back from the file at run time.

#include <cstdint>

namespace vopra {

inline constexpr std::uint32_t VersionSignature = 0xFEEF04BDu;
inline constexpr const char* VersionSectionName = ".vopra_version";

struct TFixedFileInfo {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};

// The whole block: the fixed part, then the string table as "key=value" entries, each ended by
// a NUL, and an empty entry at the end.
struct TVersionBlock {
    TFixedFileInfo Fixed;
    char Strings[256];
};

} // namespace vopra
