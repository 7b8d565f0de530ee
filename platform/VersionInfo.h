#pragma once
// The version information the executable carries, in the layout of a fixed file-information
// block. The build places one such block in the executable's ".vopra_version" section; the
// About window reads it back from the file at run time.

#include <QString>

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

// The fixed file version: the high and low halves of dwFileVersionMS, then of dwFileVersionLS.
struct TFileVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
    friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// The fixed file version of the ELF64 (little-endian) file at `path`, taken from the block in
// its ".vopra_version" section. Raises EOSError with
//   - the errno of the failing call when the file cannot be opened or read;
//   - ENODATA when the file holds no usable block: not an ELF64 little-endian file, section
//     headers or the section name table outside the file, no such section, a section too short
//     for the fixed part or lying outside the file, or a fixed part without the signature.
TFileVersion ReadFileVersion(const QString& path);

// "1.0.0.3": the four numbers in decimal, without leading zeros.
QString FileVersionText(const TFileVersion& version);

// The system's description of an errno value, without trailing blanks, line breaks or full
// stops.
QString SysErrorMessage(int code);

// The text of the EOSError raised for `code`.
QString OSErrorMessage(int code);

[[noreturn]] void RaiseLastOSError(int code);

} // namespace vopra
