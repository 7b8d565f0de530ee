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

using namespace vopra;

namespace {

bool IsOneOfQtsImages(const QImage& image, const std::uint8_t* data, size_t size, int count)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qToLittleEndian<quint16>(0, bytes.data());
    qToLittleEndian<quint16>(1, bytes.data() + 2);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    for (int i = 0; i < count; ++i)
        if (reader.jumpToImage(i) && reader.read() == image)
            return true;
    return false;
}

} // namespace

// Qt's icon reader leaves pixels of some broken images unwritten and then reads them (valgrind
// shows it, in QImage::setAlphaChannel under the icon plugin): every allocation is filled with one
// byte, however large, so that what the reader makes of such an image does not hang on what the
// memory held before and its readings of one file agree.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=2147483647";
}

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
