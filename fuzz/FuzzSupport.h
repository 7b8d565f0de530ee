#pragma once
// What every fuzz target shares: a failed property stops the run with a message, so libFuzzer
// keeps the input as a crash, and a file in memory for the readers that take a path.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#define FUZZ_CHECK(condition, ...)                                                                           \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "property failed: %s\n  ", #condition);                                     \
            std::fprintf(stderr, __VA_ARGS__);                                                               \
            std::fputc('\n', stderr);                                                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// An anonymous file whose contents each input replaces; readers open it through /proc, so no
// fuzz input ever reaches the disk.
class TMemoryFile {
public:
    TMemoryFile()
    {
        fd_ = memfd_create("vopra-fuzz", MFD_CLOEXEC);
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = QStringLiteral("/proc/self/fd/") + QString::number(fd_);
    }

    const QString& Path() const { return path_; }

    void Write(const void* data, size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            std::perror("memory file");
            std::abort();
        }
    }

private:
    int fd_ = -1;
    QString path_;
};

inline QByteArray Printable(const QString& text)
{
    return text.toUtf8();
}
