// Build tool: renders each vector icon through Qt's own SVG icon engine at the given pixel
// sizes, as a button would ask for it, and writes the pixels as they come, premultiplied ARGB32,
// after a header of width and height (two little-endian 32-bit words). The program reads them
// back as they are (platform/widgets/BakedIcon.cpp), so its icons at these sizes are those
// images to the last bit, with neither the SVG engine nor an image decoder at start-up.
//
//   iconraster <out-dir> <size>... -- <icon.svg>...
//   writes <out-dir>/<icon>@<size>.argb

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype split = args.indexOf(QStringLiteral("--"));
    if (args.size() < 5 || split < 3) {
        std::fputs("usage: iconraster <out-dir> <size>... -- <icon.svg>...\n", stderr);
        return 2;
    }
    const QDir outDir(args[1]);
    QDir().mkpath(outDir.path());
    for (qsizetype i = split + 1; i < args.size(); ++i) {
        const QIcon icon(args[i]);
        for (qsizetype s = 2; s < split; ++s) {
            const int size = args[s].toInt();
            // At a device pixel ratio of 1 this is the engine's own pixmap for the size.
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied) {
                std::fprintf(stderr, "iconraster: %s gives no premultiplied image at %d\n",
                             qPrintable(args[i]), size);
                return 1;
            }
            QByteArray out(8, '\0');
            qToLittleEndian<quint32>(static_cast<quint32>(image.width()), out.data());
            qToLittleEndian<quint32>(static_cast<quint32>(image.height()), out.data() + 4);
            for (int y = 0; y < image.height(); ++y)
                out.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                           qsizetype{image.width()} * 4);
            QFile file(outDir.filePath(QFileInfo(args[i]).completeBaseName() + u'@' + args[s]
                                       + QStringLiteral(".argb")));
            if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
                return 1;
        }
    }
    return 0;
}
