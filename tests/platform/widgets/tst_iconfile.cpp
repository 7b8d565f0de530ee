// The icon file's decoder: which image of the file becomes the picture.

#include "common/FileBytes.h"
#include "common/IconFileBytes.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"
#include "platform/widgets/IconFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace vopra;

namespace {

// Checks which image of an icon file LoadIconFile picks and that its pixels are those Qt's own
// icon reader gives. The files are built in memory or read from the build, placed in a scratch
// directory renewed for each row, and loaded by name. Where Qt's reader yields no image,
// LoadIconFile must raise EInvalidGraphic instead. The test that no image plugin gets loaded has
// to run before the others, since they call Qt's reader in the same process.
const QString RealIconFile = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz.ico");
const QString IconName = QStringLiteral("ZozivEduvodiriz.ico");

// A file with one 32-bit image of every alpha from 0 to 255 over varied colours, its AND mask
// set on every other pixel whatever the alpha says.
QByteArray ShadedIconFile(int width, int height, quint16 type = 1)
{
    QByteArray dib;
    Put<quint32>(dib, 40);
    Put<qint32>(dib, width);
    // An icon's bitmap header states twice the height, because the colour rows and the mask rows
    // are counted together.
    Put<qint32>(dib, height * 2);
    Put<quint16>(dib, 1);
    Put<quint16>(dib, 32);
    for (int i = 0; i < 6; ++i)
        Put<quint32>(dib, 0);
    // Rows are stored from the bottom up. The four channels go in as blue, green, red, alpha, each
    // cut to its low 8 bits by the cast to char.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            for (const int channel : {x * 37 + y, y * 59 + x, (x + y) * 13, (x * 7 + y * 11) % 256})
                dib.append(static_cast<char>(channel));
    // Mask rows have one bit a pixel and are padded to 4 bytes: 5 pixels take 4 bytes, 255 take
    // 32.
    const int maskStride = (width + 31) / 32 * 4;
    for (int y = 0; y < height; ++y)
        dib.append(QByteArray(maskStride, '\x55'));
    QByteArray file;
    Put<quint16>(file, 0);
    Put<quint16>(file, type);
    Put<quint16>(file, 1);
    // The directory has one byte for each side, so 255 is the largest that is written as itself.
    file.append(static_cast<char>(width));
    file.append(static_cast<char>(height));
    file.append(2, '\0');
    Put<quint16>(file, 1);
    Put<quint16>(file, 32);
    Put<quint32>(file, static_cast<quint32>(dib.size()));
    // Where the bitmap starts: 6 bytes of file header and 16 of the single directory entry.
    Put<quint32>(file, 22);
    return file + dib;
}

// Image `index` of an icon file as Qt's icon reader decodes it.
QImage QtDecoded(QByteArray file, int index)
{
    // `file` is a copy, so setting its type word to 1 leaves the caller's bytes alone. Rows with a
    // type 0 header are thus handed to Qt's reader as ordinary icons.
    PutAt<quint16>(file, 2, 1);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // Null both when the image is not there and when it cannot be decoded; the comparison takes
    // null to mean a refusal.
    return reader.jumpToImage(index) ? reader.read() : QImage();
}

bool QtIconPluginLoaded()
{
    // Linux lists here every file mapped into the process, so a loaded plugin shows by its library
    // name.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqico");
}

} // namespace

class TestIconFile : public QObject {
    Q_OBJECT

    std::optional<TScratchDir> dir_;

    QString Place(const QString& name, const QByteArray& bytes) { return dir_->Place(name, bytes); }

private Q_SLOTS:
    // First, while no test has used Qt's icon reader in this process.
    void aPlain32BitImageNeedsNoImagePlugin()
    {
        // Checked beforehand too: if the plugin were loaded already, the check at the end would
        // say nothing about LoadIconFile.
        QVERIFY(!QtIconPluginLoaded());
        Place(IconName, ShadedIconFile(16, 16));
        QVERIFY(!LoadIconFile(IconName).isNull());
        QVERIFY(!QtIconPluginLoaded());
    }

    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->Entered());
    }
    void cleanup() { dir_.reset(); }

    void theImageNearestTheLargeIconSizeIsChosen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");
        const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 160, 0), blue = qRgb(0, 0, 220),
                   grey = qRgb(90, 90, 90);
        // An invalid colour means that the centre pixel is not compared; only the size and the
        // clear corner are.
        QTest::newRow("the build's icon file") << ReadAll(RealIconFile) << QSize(32, 32) << QColor();
        QTest::newRow("exact size among others")
            << IconFileBytes({{16, 32, red}, {48, 32, green}, {32, 32, blue}, {80, 32, grey}})
            << QSize(32, 32) << QColor(blue);
        QTest::newRow("more colours at the same size")
            << IconFileBytes({{32, 32, red}, {32, 8, green}}) << QSize(32, 32) << QColor(red);
        QTest::newRow("more colours, listed last")
            << IconFileBytes({{32, 8, green}, {32, 32, red}}) << QSize(32, 32) << QColor(red);
        // 24 is 8 away from 32, while 16 and 48 are each 16 away, so the 8-bit image wins against
        // two with more colours.
        QTest::newRow("nearest size wins over colours")
            << IconFileBytes({{16, 32, red}, {24, 8, green}, {48, 32, blue}}) << QSize(24, 24)
            << QColor(green);
        // Both are 16 away from 32.
        QTest::newRow("equally near: the larger")
            << IconFileBytes({{16, 32, red}, {48, 32, blue}}) << QSize(48, 48) << QColor(blue);
        QTest::newRow("type 0 header")
            << IconFileBytes({{16, 32, red}, {32, 32, blue}}, 0) << QSize(32, 32) << QColor(blue);
    }
    void theImageNearestTheLargeIconSizeIsChosen()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        QVERIFY2(!file.isEmpty(), "build the ZozivEduvodiriz target first");
        Place(IconName, file);
        const QImage image = LoadIconFile(IconName);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        if (colour.isValid())
            QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), colour);
    }

    // Decoded here or by Qt's reader, a picture is the same to the last bit.
    void thePictureIsWhatQtsIconReaderMakesOfTheImage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("index");
        // The index must be that of the image LoadIconFile picks from this file, or two different
        // images are compared.
        QTest::newRow("the build's icon file") << ReadAll(RealIconFile) << 2;
        QTest::newRow("every alpha, 32 x 32") << ShadedIconFile(32, 32) << 0;
        QTest::newRow("odd width, 5 x 3") << ShadedIconFile(5, 3) << 0;
        QTest::newRow("one pixel") << ShadedIconFile(1, 1) << 0;
        QTest::newRow("255 x 255") << ShadedIconFile(255, 255) << 0;
        QTest::newRow("type 0 header") << ShadedIconFile(24, 24, 0) << 0;
        QTest::newRow("8 bits, left to Qt's reader") << IconFileBytes({{32, 8, qRgb(0, 160, 0)}}) << 0;
        // Qt's reader refuses these, so the program does too.
        QTest::newRow("mask cut off, left to Qt's reader") << ShadedIconFile(32, 32).chopped(4) << 0;
        QByteArray pastTheEnd = ShadedIconFile(32, 32);
        // Byte 14 holds the stated size of the bitmap. With the whole file's length there, the
        // image would end 22 bytes past the end.
        PutAt<quint32>(pastTheEnd, 14, quint32(pastTheEnd.size()));
        QTest::newRow("stated size past the end, left to Qt's reader") << pastTheEnd << 0;
    }
    void thePictureIsWhatQtsIconReaderMakesOfTheImage()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, index);
        QVERIFY2(!file.isEmpty(), "build the ZozivEduvodiriz target first");
        Place(IconName, file);
        const QImage expected = QtDecoded(file, index);
        if (expected.isNull()) {
            QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, LoadIconFile(IconName));
            return;
        }
        const QImage image = LoadIconFile(IconName);
        // Format and size come first so that a failure names what differs; the last check can only
        // say that the images are not equal.
        QCOMPARE(image.format(), expected.format());
        QCOMPARE(image.size(), expected.size());
        QVERIFY(image == expected);
    }
};

QTEST_MAIN(TestIconFile)
#include "tst_iconfile.moc"
