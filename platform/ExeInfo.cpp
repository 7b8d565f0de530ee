/*
 * Finds the running executable's path and derives other names from a path by text operations
 * alone.
 */
#include "platform/ExeInfo.h"

#include <QFile>

namespace vopra {

QString ExeName()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a directory name does not count: in "/a.b/c" the dot is at 2 and the slash at 4, so
    // the extension is appended.
    if (dot > slash)
        return path.left(dot) + extension;
    return path + extension;
}

QString ApplicationTitle(const QString& exePath)
{
    QString name = exePath.left(255);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

} // namespace vopra
