#include "platform/StrToInt.h"

namespace vopra {

namespace {

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool IsX(char16_t c)
{
    return c == u'x' || c == u'X';
}

} // namespace

bool TryStrToInt(QStringView text, qint32& value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || IsX(text[i].unicode()))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && IsX(text[i + 1].unicode())) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return false;

    // The running value is checked after every digit, so a run of any length cannot wrap it;
    // leading zeros keep it at 0 and are therefore free.
    quint64 magnitude = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int digit = HexDigitValue(text[i].unicode());
            if (digit < 0)
                return false;
            magnitude = magnitude * 16 + static_cast<quint64>(digit);
            if (magnitude > 0xFFFFFFFFu)
                return false;
        }
    } else {
        // The negative range reaches one further than the positive one.
        const quint64 limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            magnitude = magnitude * 10 + static_cast<quint64>(c - u'0');
            if (magnitude > limit)
                return false;
        }
    }

    // Hexadecimal digits are a 32-bit pattern and a sign negates that pattern, so the
    // arithmetic is modulo 2^32 in both cases.
    quint32 pattern = static_cast<quint32>(magnitude);
    if (negative)
        pattern = 0u - pattern;
    value = static_cast<qint32>(pattern);
    return true;
}

qint32 StrToIntDef(QStringView text, qint32 fallback)
{
    qint32 value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

} // namespace vopra
