#include "platform/VersionInfo.h"

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vopra {
namespace {

// The ELF64 header and section header fields the reader needs, by byte offset.
constexpr std::uint64_t ElfHeaderSize = 64;
constexpr qsizetype EiClass = 4;
constexpr qsizetype EiData = 5;
constexpr char ElfClass64 = 2;
constexpr char ElfDataLittle = 1;
constexpr qsizetype EShoff = 0x28;
constexpr qsizetype EShentsize = 0x3A;
constexpr qsizetype EShnum = 0x3C;
constexpr qsizetype EShstrndx = 0x3E;
constexpr std::uint64_t SectionHeaderSize = 64;
constexpr qsizetype ShName = 0x00;
constexpr qsizetype ShType = 0x04;
constexpr qsizetype ShOffset = 0x18;
constexpr qsizetype ShSize = 0x20;
constexpr qsizetype ShLink = 0x28;
constexpr std::uint32_t ShtNobits = 8;
constexpr std::uint16_t ShnXindex = 0xFFFF;

template <class T>
T Get(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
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
        if (offset > size_ || length > size_ - offset)
            NoVersionData();
        QByteArray bytes(static_cast<qsizetype>(length), '\0');
        std::uint64_t done = 0;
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
    const QByteArray header = file.Read(0, ElfHeaderSize);
    if (!header.startsWith("\177ELF") || header[EiClass] != ElfClass64 || header[EiData] != ElfDataLittle)
        NoVersionData();
    const auto tableOffset = Get<std::uint64_t>(header, EShoff);
    const std::uint64_t entrySize = Get<std::uint16_t>(header, EShentsize);
    std::uint64_t count = Get<std::uint16_t>(header, EShnum);
    std::uint64_t namesIndex = Get<std::uint16_t>(header, EShstrndx);
    if (tableOffset == 0 || entrySize < SectionHeaderSize)
        NoVersionData();

    // Files with very many sections keep the real count and name-table index in section 0.
    const QByteArray first = file.Read(tableOffset, SectionHeaderSize);
    if (count == 0)
        count = Get<std::uint64_t>(first, ShSize);
    if (namesIndex == ShnXindex)
        namesIndex = Get<std::uint32_t>(first, ShLink);
    if (count == 0 || namesIndex >= count || count > file.Size() / entrySize)
        NoVersionData();

    const QByteArray table = file.Read(tableOffset, count * entrySize);
    auto section = [&](std::uint64_t index) {
        return table.mid(static_cast<qsizetype>(index * entrySize), SectionHeaderSize);
    };
    const QByteArray namesHeader = section(namesIndex);
    if (Get<std::uint32_t>(namesHeader, ShType) == ShtNobits)
        NoVersionData();
    const QByteArray names =
        file.Read(Get<std::uint64_t>(namesHeader, ShOffset), Get<std::uint64_t>(namesHeader, ShSize));

    for (std::uint64_t i = 1; i < count; ++i) {
        const QByteArray entry = section(i);
        if (SectionName(names, Get<std::uint32_t>(entry, ShName)) != VersionSectionName
            || Get<std::uint32_t>(entry, ShType) == ShtNobits)
            continue;
        if (Get<std::uint64_t>(entry, ShSize) < sizeof(TFixedFileInfo))
            NoVersionData();
        const QByteArray fixed = file.Read(Get<std::uint64_t>(entry, ShOffset), sizeof(TFixedFileInfo));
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
    while (end > 0 && (text[end - 1].unicode() <= u' ' || text[end - 1] == u'.'))
        --end;
    return text.left(end);
}

QString OSErrorMessage(int code)
{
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
