#pragma once
// Names a user may give that no catalogue can be read from, each made in a folder of the test's
// own as the system has it, with what the program says of it. "%1" in the message stands for the
// name; the system's reasons come from the C library, in the words it gives them.

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

struct TUnreadableFile {
    QString Path;    // empty when it could not be made here
    QString Message; // what reading it as a catalogue says
};

inline QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The kinds: "folder", "named pipe", "device", "socket", "symbolic-link loop", "I/O error",
// "too large", "far too large", "vanished".
inline TUnreadableFile PlaceUnreadable(const QString& folder, const QString& kind)
{
    const QDir dir(folder);
    const QString path = dir.filePath(kind + QStringLiteral(".ini"));
    const QString notRegular = QStringLiteral("%1 is not a regular file: it is a %2.");
    const QString tooLarge =
        QStringLiteral("%1 is too large to be a catalogue: it holds %2 bytes, more than the "
                       "256 MiB (268435456 bytes) a catalogue may hold.");
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"folder")
        return {dir.mkdir(kind + QStringLiteral(".ini")) ? path : QString(),
                QStringLiteral("%1 is a folder, not a catalogue file.")};
    if (kind == u"named pipe")
        return {::mkfifo(native.constData(), 0644) == 0 ? path : QString(), notRegular.arg(u"%1", kind)};
    if (kind == u"device")
        return {QStringLiteral("/dev/zero"), notRegular.arg(u"%1", kind)};
    if (kind == u"socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(native.size()) >= sizeof address.sun_path)
            return {};
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return {bound ? path : QString(), notRegular.arg(u"%1", kind)};
    }
    if (kind == u"symbolic-link loop") {
        const QString other = dir.filePath(QStringLiteral("loop-back.ini"));
        const bool made = QFile::link(other, path) && QFile::link(path, other);
        return {made ? path : QString(), QStringLiteral("%1 cannot be read: ") + SystemReason(ELOOP) + u'.'};
    }
    if (kind == u"I/O error") {
        // Reading one's own memory at address 0 fails whatever one's rights, root's included.
        return {QStringLiteral("/proc/self/mem"),
                QStringLiteral("%1 cannot be read: ") + SystemReason(EIO) + u'.'};
    }
    if (kind == u"too large" || kind == u"far too large") {
        // Sparse: no block of it is written.
        const qint64 size =
            kind == u"too large" ? qint64(256) * 1024 * 1024 + 1 : qint64(2) * 1024 * 1024 * 1024;
        QFile file(path);
        const bool made = file.open(QIODevice::WriteOnly) && file.resize(size);
        return {made ? path : QString(), tooLarge.arg(u"%1", QString::number(size))};
    }
    if (kind == u"vanished")
        return {path, QStringLiteral("%1 no longer exists.")};
    qFatal("no such kind of file: %s", qPrintable(kind));
}
