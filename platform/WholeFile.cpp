#include "platform/WholeFile.h"

#include "platform/Exceptions.h"
#include "platform/VersionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace vopra {

namespace {

TFileFailure KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TFileFailure::None;
    if (S_ISDIR(mode))
        return TFileFailure::Folder;
    if (S_ISFIFO(mode))
        return TFileFailure::Pipe;
    if (S_ISSOCK(mode))
        return TFileFailure::Socket;
    return TFileFailure::Device;
}

TWholeFile Failed(TFileFailure failure, int error = 0)
{
    TWholeFile file;
    file.Failure = failure;
    file.Error = error;
    return file;
}

TWholeFile FailedOnError(int error)
{
    // A name that leads nowhere is missing; anything else is a reason the system gives.
    if (error == ENOENT || error == ENOTDIR)
        return Failed(TFileFailure::Missing, error);
    return Failed(TFileFailure::Unreadable, error);
}

TWholeFile TooLarge(qint64 size)
{
    TWholeFile file = Failed(TFileFailure::TooLarge);
    file.Size = size;
    return file;
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

TWholeFile ReadWholeFile(const QString& fileName, qint64 maxSize, const TProgress& progress)
{
    const QByteArray path = QFile::encodeName(fileName);
    // Looked at before it is opened: opening a pipe would wait for a writer, and opening a device
    // may act on it.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return FailedOnError(errno);
    if (const TFileFailure kind = KindOf(status.st_mode); kind != TFileFailure::None)
        return Failed(kind);
    if (maxSize >= 0 && status.st_size > maxSize)
        return TooLarge(status.st_size);

    // Without waiting, and checked again once open, in case something else took the name since.
    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FailedOnError(errno);
    const TDescriptor descriptor(fd);
    if (::fstat(fd, &status) != 0)
        return Failed(TFileFailure::Unreadable, errno);
    if (const TFileFailure kind = KindOf(status.st_mode); kind != TFileFailure::None)
        return Failed(kind);
    if (maxSize >= 0 && status.st_size > maxSize)
        return TooLarge(status.st_size);
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Failed(TFileFailure::Unreadable, errno);

    // One byte more than the size, so that the end is seen without a second buffer; a file whose
    // size the system does not know (as under /proc) grows the buffer by doubling.
    const qint64 limit = maxSize >= 0 ? maxSize + 1 : std::numeric_limits<qsizetype>::max();
    TWholeFile file;
    QByteArray& bytes = file.Bytes;
    bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(status.st_size + 1, 4096), limit)));
    // In steps small enough for a stop to be asked for between them, even from a slow disk.
    constexpr qsizetype Step = qsizetype(4) * 1024 * 1024;
    qsizetype filled = 0;
    // Grown past the limit while read: as large as the system now says, the bytes read at least.
    const auto grown = [fd, &filled] {
        struct stat now {};
        return TooLarge(::fstat(fd, &now) == 0 ? std::max<qint64>(now.st_size, filled) : filled);
    };
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= limit)
                return grown();
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, limit)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(std::min(bytes.size() - filled, Step)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(TFileFailure::Unreadable, errno);
        }
        if (got == 0)
            break;
        filled += got;
        ReportProgress(progress, filled, std::max<qint64>(status.st_size, filled));
    }
    if (maxSize >= 0 && filled > maxSize)
        return grown();
    bytes.truncate(filled);
    file.Size = filled;
    return file;
}

QString ShownFileName(const QString& fileName)
{
    QString shown = QDir::toNativeSeparators(fileName);
    std::replace_if(
        shown.begin(), shown.end(), [](QChar c) { return c.category() == QChar::Other_Control; }, u' ');
    return shown;
}

QString SaveRefusal(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("You may not write %1: %2.")
            .arg(ShownFileName(fileName), SysErrorMessage(errno));
    // "/." so that a file standing for the folder is refused as no folder, not as the file.
    if (::access(QFile::encodeName(info.absolutePath() + QStringLiteral("/.")).constData(), W_OK) != 0)
        return QStringLiteral("You may not write a new file in %1: %2.")
            .arg(ShownFileName(QDir::toNativeSeparators(info.absolutePath())), SysErrorMessage(errno));
    return {};
}

void SaveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    const auto fail = [&file, &fileName] {
        const QString message =
            QStringLiteral("Could not write %1: %2").arg(ShownFileName(fileName), file.errorString());
        file.cancelWriting();
        throw EOSError(message);
    };
    // Unbuffered, so that every byte reaches the system in write() and a full disk fails a write
    // with the system's message. Buffered, the last piece under the buffer's size would be
    // written by commit(), which ignores that failure and puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    // A write that fills the disk part way returns short with no error, its message "Unknown
    // error"; the write of the rest meets the full disk and sets the system's message.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            fail();
        written += count;
    }
    if (!file.commit())
        fail();
}

} // namespace vopra
