/*
 * Reads the four-part file version out of an ELF64 file and builds the texts of system errors.
 * ReadFileVersion opens the file through TFileReader, which owns the descriptor and remembers the
 * size; ReadFixedPart then goes from the ELF header to the section table, the name table and the
 * version section, checking each range against that size before reading it. Failures leave as
 * EOSError through RaiseLastOSError, with errno for a failed system call and ENODATA for contents
 * that cannot be used.
 */
#include "platform/VersionInfo.h"

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vopra {
namespace {

template <class T>
T Get(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// An ELF structure as the file holds it: the build is for little-endian x86-64 alone, and only
// little-endian files are read.
template <class TStruct>
TStruct As(const QByteArray& bytes)
{
    // Copied rather than cast, so the bytes need no particular alignment; if there are fewer than
    // the structure holds, the remaining fields stay zero.
    TStruct value{};
    std::memcpy(&value, bytes.constData(), std::min(sizeof value, static_cast<std::size_t>(bytes.size())));
    return value;
}

[[noreturn]] void NoVersionData()
{
    RaiseLastOSError(ENODATA);
}

// Bounded reads from one open file: a range reaching past the end is missing data, never read.
class TFileReader {
public:
    explicit TFileReader(const QString& path)
    {
        do
            fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            RaiseLastOSError(errno);
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            // The code is saved first because close may change errno. The descriptor is closed by
            // hand since a constructor that throws never runs the destructor.
            const int code = errno;
            ::close(fd_);
            RaiseLastOSError(code);
        }
        // A folder reads as EISDIR whatever size its file system gives it.
        if (S_ISDIR(info.st_mode)) {
            ::close(fd_);
            RaiseLastOSError(EISDIR);
        }
        size_ = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    ~TFileReader() { ::close(fd_); }
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    std::uint64_t Size() const { return size_; }

    QByteArray Read(std::uint64_t offset, std::uint64_t length) const
    {
        // Compared by subtraction because offset + length could wrap. With a size of 100, offset
        // 90 and length 20 fail, as 20 exceeds the 10 bytes left.
        if (offset > size_ || length > size_ - offset)
            NoVersionData();
        QByteArray bytes(static_cast<qsizetype>(length), '\0');
        std::uint64_t done = 0;
        // pread may deliver less than was asked, so the loop continues from what has arrived. It
        // takes its own offset and leaves the file position alone.
        while (done < length) {
            const ssize_t got =
                ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                RaiseLastOSError(errno);
            if (got == 0)
                NoVersionData(); // the file shrank since fstat
            done += static_cast<std::uint64_t>(got);
        }
        return bytes;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The NUL-ended name at `at` in the section name table; empty when it runs off the table.
QByteArray SectionName(const QByteArray& names, std::uint32_t at)
{
    if (at >= static_cast<std::uint64_t>(names.size()))
        return {};
    const char* start = names.constData() + at;
    const void* end = std::memchr(start, '\0', static_cast<std::size_t>(names.size() - at));
    if (!end)
        return {};
    return QByteArray(start, static_cast<const char*>(end) - start);
}

// The fixed part of the version block, its signature checked.
QByteArray ReadFixedPart(const TFileReader& file)
{
    const auto header = As<Elf64_Ehdr>(file.Read(0, sizeof(Elf64_Ehdr)));
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_ident[EI_DATA] != ELFDATA2LSB)
        NoVersionData();
    const std::uint64_t tableOffset = header.e_shoff;
    const std::uint64_t entrySize = header.e_shentsize;
    std::uint64_t count = header.e_shnum;
    std::uint64_t namesIndex = header.e_shstrndx;
    // Entries may be longer than the structure: entrySize is the stride, and only the leading
    // bytes of each entry are decoded.
    if (tableOffset == 0 || entrySize < sizeof(Elf64_Shdr))
        NoVersionData();

    // Files with very many sections keep the real count and name-table index in section 0.
    const auto first = As<Elf64_Shdr>(file.Read(tableOffset, sizeof(Elf64_Shdr)));
    if (count == 0)
        count = first.sh_size;
    if (namesIndex == SHN_XINDEX)
        namesIndex = first.sh_link;
    // Dividing keeps count * entrySize from wrapping: a 6400-byte file with 64-byte entries can
    // hold at most 100. The check above rules out a zero divisor.
    if (count == 0 || namesIndex >= count || count > file.Size() / entrySize)
        NoVersionData();

    const QByteArray table = file.Read(tableOffset, count * entrySize);
    auto section = [&](std::uint64_t index) {
        return As<Elf64_Shdr>(table.mid(static_cast<qsizetype>(index * entrySize), sizeof(Elf64_Shdr)));
    };
    // A section of type SHT_NOBITS occupies no bytes in the file, so its offset and size must not
    // be used for reading.
    const Elf64_Shdr namesHeader = section(namesIndex);
    if (namesHeader.sh_type == SHT_NOBITS)
        NoVersionData();
    const QByteArray names = file.Read(namesHeader.sh_offset, namesHeader.sh_size);

    // Entry 0 is reserved, so the search starts at 1. The first section with the name and with
    // file contents decides: if it is too short or lacks the signature, the search ends in an
    // error rather than going on.
    for (std::uint64_t i = 1; i < count; ++i) {
        const Elf64_Shdr entry = section(i);
        if (SectionName(names, entry.sh_name) != VersionSectionName || entry.sh_type == SHT_NOBITS)
            continue;
        if (entry.sh_size < sizeof(TFixedFileInfo))
            NoVersionData();
        const QByteArray fixed = file.Read(entry.sh_offset, sizeof(TFixedFileInfo));
        if (Get<std::uint32_t>(fixed, offsetof(TFixedFileInfo, dwSignature)) != VersionSignature)
            NoVersionData();
        return fixed;
    }
    NoVersionData();
}

} // namespace

TFileVersion ReadFileVersion(const QString& path)
{
    const TFileReader file(path);
    const QByteArray fixed = ReadFixedPart(file);
    const auto ms = Get<std::uint32_t>(fixed, offsetof(TFixedFileInfo, dwFileVersionMS));
    const auto ls = Get<std::uint32_t>(fixed, offsetof(TFixedFileInfo, dwFileVersionLS));
    // The high half comes first in each word: ms 0x00010002 and ls 0x00030004 give 1.2.3.4.
    return {static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFFu),
            static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFFu)};
}

QString FileVersionText(const TFileVersion& version)
{
    return QString::number(version.Major) + u'.' + QString::number(version.Minor) + u'.'
           + QString::number(version.Release) + u'.' + QString::number(version.Build);
}

QString SysErrorMessage(int code)
{
    const QString text = qt_error_string(code);
    qsizetype end = text.size();
    // Trims from the end only, so full stops and blanks inside the text stay.
    while (end > 0 && (text[end - 1].unicode() <= u' ' || text[end - 1] == u'.'))
        --end;
    return text.left(end);
}

QString OSErrorMessage(int code)
{
    // Code 0 stands for no recorded error, so the text carries neither a number nor a system
    // description.
    if (code == 0)
        return QStringLiteral("A call to an OS function failed");
    return QStringLiteral("System Error.  Code: ") + QString::number(code) + QStringLiteral(".\r\n")
           + SysErrorMessage(code);
}

void RaiseLastOSError(int code)
{
    throw EOSError(OSErrorMessage(code));
}

} // namespace vopra
