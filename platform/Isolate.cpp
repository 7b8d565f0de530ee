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
    // The text's own isolates balanced, as they act in the text alone: a pop with no isolate
    // open does nothing there but would end this one, and an isolate left open ends with the
    // text rather than take in what follows it.
    QString isolated(1, QChar(0x2068));
    isolated.reserve(text.size() + 2);
    int open = 0;
    for (const QChar c : text) {
        if (c == QChar(0x2066) || c == QChar(0x2067) || c == QChar(0x2068)) {
            ++open;
        } else if (c == QChar(0x2069)) {
            if (open == 0)
                continue;
            --open;
        }
        isolated += c;
    }
    return isolated + QString(open + 1, QChar(0x2069));
}

} // namespace vopra
