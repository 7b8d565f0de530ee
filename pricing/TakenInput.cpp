#include "pricing/TakenInput.h"

#include "platform/Exceptions.h"

namespace vopra {

void RaiseNotTaken(const QString& text, const QString& allowed)
{
    throw EConvertError(QStringLiteral("'%1' cannot be taken: %2").arg(text, allowed));
}

qint64 TakeWholeNumber(const QString& text, QStringView caption, qint64 low, qint64 high)
{
    const QString digits = text.trimmed();
    bool plain = !digits.isEmpty() && digits.size() <= QString::number(high).size();
    for (const QChar c : digits)
        plain = plain && c >= u'0' && c <= u'9';
    const qint64 value = plain ? digits.toLongLong() : -1;
    if (value < low || value > high)
        RaiseNotTaken(
            text, QStringLiteral("%1 must be a whole number from %2 to %3.").arg(caption).arg(low).arg(high));
    return value;
}

} // namespace vopra
