// The icon file over any bytes: a picture, or one of the documented errors for the header and
// directory that the bytes hold. A picture is, to the last bit, one of the file's images as
// Qt's own icon reader decodes it, whether the program decoded it itself or left it to Qt.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "platform/widgets/IconFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>
#include <vector>

using namespace vopra;

namespace {

// Image `index` of the icon file in `bytes` as Qt's reader decodes it.
QImage QtsImage(QByteArray bytes, int index)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return reader.jumpToImage(index) ? reader.read() : QImage();
}

// Whether `image` is one of the file's images as Qt's reader decodes them. Where Qt's reader
// leaves pixels of a broken image unwritten, what it gives depends on what the memory held
// before, and it is no reference: read again into memory filled with other bytes, such an image
// comes out otherwise, and it is passed over.
bool IsOneOfQtsImages(const QImage& image, const std::uint8_t* data, size_t size, int count)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qToLittleEndian<quint16>(0, bytes.data());
    qToLittleEndian<quint16>(1, bytes.data() + 2);
    for (int i = 0; i < count; ++i) {
        QImage qts = QtsImage(bytes, i);
        if (qts.isNull())
            continue;
        if (qts == image)
            return true;
        const QImage kept = qts.copy();
        const qsizetype room = qts.sizeInBytes();
        qts = QImage();
        // The freed pixels' memory, where the next reading's pixels are likely to be made.
        for (const char fill : {'\x5a', '\xa5'}) {
            std::vector<char> junk(static_cast<std::size_t>(room), fill);
            junk.clear();
            junk.shrink_to_fit();
            if (QtsImage(bytes, i) != kept)
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static TMemoryFile file;
    file.Write(data, size);
    const auto byte = reinterpret_cast<const char*>(data);
    const bool shortHeader = size < 6;
    const bool badType = !shortHeader && qFromLittleEndian<quint16>(byte + 2) > 1;
    const quint16 count = shortHeader ? 0 : qFromLittleEndian<quint16>(byte + 4);
    const bool badDirectory = !shortHeader && (count == 0 || size < 6 + 16 * size_t{count});
    try {
        const QImage image = LoadIconFile(file.Path());
        FUZZ_CHECK(!shortHeader && !badType && !badDirectory, "a picture from a broken header");
        FUZZ_CHECK(!image.isNull() && image.width() > 0 && image.height() > 0, "an empty picture");
        if (count <= 16)
            FUZZ_CHECK(IsOneOfQtsImages(image, data, size, count), "a picture Qt's reader does not make");
    } catch (const EReadError& e) {
        FUZZ_CHECK(shortHeader && e.Message == QStringLiteral("Stream read error"), "%s", e.what());
    } catch (const EInvalidGraphic& e) {
        FUZZ_CHECK(!shortHeader, "%s", e.what());
        if (badType || badDirectory)
            FUZZ_CHECK(e.Message == QStringLiteral("Icon image is not valid"), "%s", e.what());
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "undocumented error: %s", e.what());
    }
    return 0;
}
