/*
 * Builds fonts of one fixed family, first making sure that Qt knows the family.
 */
#include "platform/widgets/Fonts.h"

#include <QFontDatabase>

namespace vopra {
namespace {

const QString Family = QStringLiteral("Tahoma");

void RegisterFamilyOnce()
{
    // The initialiser runs on the first call only, so a failed registration is not tried again in
    // this process.
    static const bool registered = [] {
        if (QFontDatabase::hasFamily(Family))
            return true;
        for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return QFontDatabase::hasFamily(Family);
    }();
    (void)registered;
}

} // namespace

QFont DesignFont(int pixelSize, bool bold)
{
    RegisterFamilyOnce();
    QFont font(Family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace vopra
