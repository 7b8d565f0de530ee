#pragma once
// A file read whole at once, with what stands in its place and the system's reason when it cannot
// be read. Only a regular file (symbolic links followed) is ever opened, so that a pipe never
// blocks the reading and a device is never touched. And a file written whole, complete or not at
// all.

#include "platform/Progress.h"

#include <QByteArray>
#include <QString>

namespace vopra {

enum class TFileFailure {
    None,
    Missing,    // nothing of that name, or a folder on its path is missing
    Folder,     // a directory
    Pipe,       // a named pipe (FIFO)
    Socket,     // a socket
    Device,     // a character or block device
    Unreadable, // it cannot be looked at, opened or read: Error says why
    TooLarge,   // larger than the limit asked for: Size says how large
};

struct TWholeFile {
    TFileFailure Failure = TFileFailure::None;
    // The file's size as the system gives it, or the bytes read when the file grew past the limit.
    qint64 Size = 0;
    // The system's error code behind Unreadable.
    int Error = 0;
    // The file's bytes, when there is no failure.
    QByteArray Bytes;
};

// Reads the file `fileName` whole. A regular file larger than `maxSize` bytes (none when
// negative) is refused before anything of it is read, and one that grows past it while it is read
// is refused then; the reading is linear in the bytes read. The bytes are read a few MiB at a
// time, each step reported to `progress`, which may stop the reading (EAbort).
TWholeFile ReadWholeFile(const QString& fileName, qint64 maxSize = -1, const TProgress& progress = {});

// A file name as a message quotes it: its control characters as spaces, so that none breaks
// the message's line or is drawn as nothing.
QString ShownFileName(const QString& fileName);

// Writes `bytes` as the whole of `fileName` through QSaveFile: the file appears complete or not
// at all, a file there before replaced at once. A failure raises EOSError naming the file, with
// the system's message: "Could not write /home/a/formats.csv: Permission denied".
void SaveWholeFile(const QString& fileName, const QByteArray& bytes);

// Why SaveWholeFile may not write `fileName` where it stands, as the refusal says it, with the
// system's reason; empty where it may. The file there must take writing ("You may not write
// FILE: Permission denied."), and so must its folder, since QSaveFile writes a new file beside it
// and renames that: "You may not write a new file in FOLDER: Read-only file system.".
QString SaveRefusal(const QString& fileName);

} // namespace vopra
