// Build tool: renders a vector picture to square PNG images of the given sizes and writes them
// together as one icon file of uncompressed 32-bit images with alpha.
//
//   iconbake [--raw] <picture.svg> <out-dir> <file.ico> <size>...
//   iconbake [--raw] <picture.svg> <out-dir> - <size>...        (the PNG images only)
//
// --raw writes each image also as <size>.argb32: a header of width and height (two
// little-endian 32-bit words), then the pixels as the PNG image reads back, straight ARGB32
// (QImage::Format_ARGB32), for the program to read in place without an image decoder.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

// Draws the picture once per requested size, saves each drawing as a PNG and keeps it in memory
// for the icon file. Unless the icon name is "-", the kept images are then encoded as bitmaps, and
// a header, a directory and the bitmaps are joined in one buffer. The directory holds byte offsets
// worked out before the bitmaps are appended, so both must follow the same image order. Pixels
// stay in non-premultiplied ARGB32 because the encoder copies their channels unchanged.
QImage Render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// T sets how many bytes are written, so callers name it: Put<quint16>(out, 1) appends 01 00 on any
// host.
template <class T>
void Put(QByteArray& out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// One icon image: a bitmap header with doubled height, BGRA rows bottom-up, then the 1-bit
// mask rows, each padded to four bytes.
QByteArray DibEntry(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    // One bit per pixel, rounded up to whole 32-bit words: a width of 32 gives 4 bytes, 48 gives
    // 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    Put<quint32>(out, 40);
    Put<qint32>(out, w);
    Put<qint32>(out, h * 2);
    Put<quint16>(out, 1);
    Put<quint16>(out, 32);
    Put<quint32>(out, 0);
    // Counts colour and mask rows without the 40-byte header: for 32 by 32, 4096 + 128 = 4224.
    Put<quint32>(out, static_cast<quint32>(w * h * 4 + maskStride * h));
    Put<qint32>(out, 0);
    Put<qint32>(out, 0);
    Put<quint32>(out, 0);
    Put<quint32>(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = row[x];
            out.append(static_cast<char>(qBlue(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qRed(p)));
            out.append(static_cast<char>(qAlpha(p)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Marks fully transparent pixels alone, leftmost in the top bit: x = 10 sets 0x20 in byte
        // 1.
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
        out.append(mask);
    }
    return out;
}

bool WriteRaw(const QImage& image, const QString& path)
{
    QByteArray out;
    Put<quint32>(out, static_cast<quint32>(image.width()));
    Put<quint32>(out, static_cast<quint32>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype{image.width()} * 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool raw = args.size() > 1 && args[1] == u"--raw";
    if (raw)
        args.removeAt(1);
    if (args.size() < 5) {
        std::fputs("usage: iconbake [--raw] <picture.svg> <out-dir> <file.ico|-> <size>...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconbake: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QDir outDir(args[2]);
    QDir().mkpath(outDir.path());

    std::vector<QImage> images;
    for (qsizetype i = 4; i < args.size(); ++i) {
        const int size = args[i].toInt();
        images.push_back(Render(renderer, size));
        if (!images.back().save(outDir.filePath(QString::number(size) + QStringLiteral(".png"))))
            return 1;
        if (raw
            && !WriteRaw(images.back(), outDir.filePath(QString::number(size) + QStringLiteral(".argb32"))))
            return 1;
    }

    if (args[3] == u"-")
        return 0;
    QByteArray ico;
    Put<quint16>(ico, 0);
    Put<quint16>(ico, 1);
    Put<quint16>(ico, static_cast<quint16>(images.size()));
    std::vector<QByteArray> entries;
    quint32 offset = static_cast<quint32>(6 + 16 * images.size());
    for (const QImage& image : images) {
        entries.push_back(DibEntry(image));
        ico.append(static_cast<char>(image.width() >= 256 ? 0 : image.width()));
        ico.append(static_cast<char>(image.height() >= 256 ? 0 : image.height()));
        ico.append('\0');
        ico.append('\0');
        Put<quint16>(ico, 1);
        Put<quint16>(ico, 32);
        Put<quint32>(ico, static_cast<quint32>(entries.back().size()));
        Put<quint32>(ico, offset);
        offset += static_cast<quint32>(entries.back().size());
    }
    for (const QByteArray& entry : entries)
        ico.append(entry);

    QFile file(args[3]);
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size())
        return 1;
    return 0;
}
