#include "platform/widgets/IconFile.h"

#include "platform/Exceptions.h"
#include "platform/VersionInfo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vopra {
namespace {

constexpr qsizetype HeaderSize = 6;
constexpr qsizetype EntrySize = 16;

[[noreturn]] void RaiseOpenError(const QString& path, int code)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ")
                      + SysErrorMessage(code));
}

QByteArray ReadWholeFile(const QString& path)
{
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        RaiseOpenError(path, errno);
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Reading a folder fails here rather than at the open.
            const int code = errno;
            ::close(fd);
            RaiseOpenError(path, code);
        }
        if (got == 0)
            break;
        data.append(chunk, got);
    }
    ::close(fd);
    return data;
}

struct TIconEntry {
    int Width;
    int Height;
    int Bits;
};

int EntryBits(quint8 colorCount, quint16 bitCount)
{
    if (bitCount != 0)
        return bitCount;
    if (colorCount == 0)
        return 8;
    int bits = 1;
    while ((1 << bits) < colorCount)
        ++bits;
    return bits;
}

QList<TIconEntry> ReadDirectory(const QByteArray& data)
{
    const auto count = qFromLittleEndian<quint16>(data.constData() + 4);
    if (count == 0 || data.size() < HeaderSize + count * EntrySize)
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    QList<TIconEntry> entries;
    for (qsizetype i = 0; i < count; ++i) {
        const char* entry = data.constData() + HeaderSize + i * EntrySize;
        const auto width = static_cast<quint8>(entry[0]);
        const auto height = static_cast<quint8>(entry[1]);
        entries.append({width == 0 ? 256 : width, height == 0 ? 256 : height,
                        EntryBits(static_cast<quint8>(entry[2]), qFromLittleEndian<quint16>(entry + 6))});
    }
    return entries;
}

int DisplayDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

// The nearest size first; then the most colours the display can show; then the larger image,
// which scales down better than a smaller one scales up.
qsizetype ChooseImage(const QList<TIconEntry>& entries, QSize wanted, int displayDepth)
{
    auto distance = [wanted](const TIconEntry& e) {
        return std::abs(e.Width - wanted.width()) + std::abs(e.Height - wanted.height());
    };
    auto bits = [displayDepth](const TIconEntry& e) { return std::min(e.Bits, displayDepth); };
    qsizetype best = 0;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const TIconEntry& e = entries[i];
        const TIconEntry& b = entries[best];
        if (distance(e) != distance(b)) {
            if (distance(e) < distance(b))
                best = i;
        } else if (bits(e) != bits(b)) {
            if (bits(e) > bits(b))
                best = i;
        } else if (e.Width * e.Height > b.Width * b.Height) {
            best = i;
        }
    }
    return best;
}

constexpr qsizetype BitmapHeaderSize = 40;

// The chosen image decoded here when it is a plain 32-bit bitmap whose pixels and mask are all
// in the file: the form the program's own icon file and most others take. The result is what
// Qt's icon reader makes of it, pixel for pixel: the rows bottom-up in BGRA, the alpha channel
// taken as it stands (the AND mask plays no part), premultiplied. Any other image (fewer bits,
// compressed, PNG, odd sizes or headers, missing data) is left to Qt's reader, whose plugin is
// then loaded, so that its results and its messages stay exactly Qt's.
std::optional<QImage> DecodePlainImage(const QByteArray& data, qsizetype index)
{
    const char* entry = data.constData() + HeaderSize + index * EntrySize;
    const int width = static_cast<quint8>(entry[0]);
    const int height = static_cast<quint8>(entry[1]);
    const auto length = qFromLittleEndian<quint32>(entry + 8);
    const auto offset = qFromLittleEndian<quint32>(entry + 12);
    // Qt's reader refuses an image whose stated extent reaches past the end of the file.
    if (width == 0 || height == 0 || quint64(offset) + length > quint64(data.size())
        || quint64(data.size()) - offset < BitmapHeaderSize)
        return std::nullopt;
    const char* header = data.constData() + offset;
    if (qFromLittleEndian<quint32>(header) != BitmapHeaderSize
        || qFromLittleEndian<qint32>(header + 4) != width
        || qFromLittleEndian<qint32>(header + 8) != 2 * height || qFromLittleEndian<quint16>(header + 12) != 1
        || qFromLittleEndian<quint16>(header + 14) != 32 || qFromLittleEndian<quint32>(header + 16) != 0)
        return std::nullopt;
    const qsizetype rowBytes = qsizetype{width} * 4;
    const qsizetype maskBytes = (qsizetype{width} + 31) / 32 * 4;
    if (data.size() - offset - BitmapHeaderSize < (rowBytes + maskBytes) * height)
        return std::nullopt;

    QImage image(width, height, QImage::Format_ARGB32);
    const auto* row = reinterpret_cast<const uchar*>(header + BitmapHeaderSize);
    for (int y = height - 1; y >= 0; --y, row += rowBytes) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage LoadIconFile(const QString& fileName)
{
    const QString path = QDir::current().absoluteFilePath(fileName);
    QByteArray data = ReadWholeFile(path);
    if (data.size() < HeaderSize)
        throw EReadError(QStringLiteral("Stream read error"));
    if (qFromLittleEndian<quint16>(data.constData() + 2) > 1)
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    const QList<TIconEntry> entries = ReadDirectory(data);
    const qsizetype chosen = ChooseImage(entries, LargeIconSize, DisplayDepth());
    if (std::optional<QImage> plain = DecodePlainImage(data, chosen))
        return *std::move(plain);

    // The reader takes only type-1 headers with a zero reserved word; type 0 is an icon too.
    qToLittleEndian<quint16>(0, data.data());
    qToLittleEndian<quint16>(1, data.data() + 2);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // Only the plugin named "ico" is loaded, not every one to ask whether it reads icons.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (reader.jumpToImage(static_cast<int>(chosen)))
        image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(reader.errorString());
    return image;
}

} // namespace vopra
