#include "platform/Isolate.h"

#include <QList>

#include <algorithm>

namespace vopra {

namespace {

bool TurnsDirection(char32_t code)
{
    switch (QChar::direction(code)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return false;
    }
}

} // namespace

QString Isolated(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    if (std::none_of(codes.cbegin(), codes.cend(),
                     [](uint c) { return TurnsDirection(static_cast<char32_t>(c)); }))
        return text;
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace vopra
