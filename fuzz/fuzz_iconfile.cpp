// The icon file over any bytes: a picture, or one of the documented errors for the header and
// directory that the bytes hold.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "platform/widgets/IconFile.h"

#include <QGuiApplication>
#include <QtEndian>

#include <cstdint>

using namespace vopra;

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
