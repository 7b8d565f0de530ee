/*
 * Byte arrays grow by appending, can have earlier fields patched in place, and reach disk whole.
 */
#pragma once
// Little-endian byte writing for hand-made file fixtures, and whole-file reads and writes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

template <class T>
inline void Put(QByteArray& out, T value)
{
    // On any host, quint16 0x0102 becomes 02 01.
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

template <class T>
inline void PutAt(QByteArray& out, qsizetype at, T value)
{
    // The array does not grow here, so at + sizeof(T) must stay within it.
    qToLittleEndian(value, out.data() + at);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing file reads like an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates, so no tail of a longer old file remains.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
