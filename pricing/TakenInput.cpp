/*
 * Turns typed text into a bounded whole number, sending malformed and out-of-range input alike to
 * one throwing refusal.
 */
#include "pricing/TakenInput.h"

#include "platform/Exceptions.h"

namespace vopra {

void RaiseNotTaken(const QString& text, const QString& allowed)
{
    // The two-argument arg() fills both places in one pass, so a "%2" typed by the user stays
    // literal.
    throw EConvertError(QStringLiteral("'%1' cannot be taken: %2").arg(text, allowed));
}

qint64 TakeWholeNumber(const QString& text, QStringView caption, qint64 low, qint64 high)
{
    const QString trimmed = text.trimmed();
    bool plain = !trimmed.isEmpty();
    for (const QChar c : trimmed)
        plain = plain && c >= u'0' && c <= u'9';
    // Leading zeros count for nothing: the guard against an overflow counts the digits after them.
    qsizetype zeros = 0;
    // Stops before the last character, so "000" keeps one "0".
    while (zeros + 1 < trimmed.size() && trimmed[zeros] == u'0')
        ++zeros;
    const QStringView digits = QStringView(trimmed).sliced(zeros);
    plain = plain && digits.size() <= QString::number(high).size();
    // Since low is at least 0, -1 always fails the range check below.
    const qint64 value = plain ? digits.toLongLong() : -1;
    if (value < low || value > high)
        RaiseNotTaken(
            text, QStringLiteral("%1 must be a whole number from %2 to %3.").arg(caption).arg(low).arg(high));
    return value;
}

} // namespace vopra
