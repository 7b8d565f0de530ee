#include "platform/StrToFloat.h"

#include "platform/Exceptions.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace vopra {

namespace {

// Every halfway point between two neighbouring extended values, the overflow threshold
// included, is m * 2^k with m < 2^65, k >= -16446: at most about 11,520 significant decimal
// digits. A longer digit string can be cut to this many digits plus one non-zero digit that
// stands for the rest: the cut text lies strictly between the same two halfway points as the
// full one, so it rounds to the same value, and the conversion's work stays bounded.
constexpr qsizetype MaxSignificantDigits = 12000;

// The value is 0.d1d2... x 10^DecimalPoint. Above this it is at least 10^4933, beyond the
// extended range (about 1.19e4932); below the other bound it is under 10^-4960, far less than
// half the smallest extended subnormal (about 3.6e-4951), so it rounds to zero.
constexpr qint64 HighestDecimalPoint = 4933;
constexpr qint64 LowestDecimalPoint = -4960;

// The exponent's digits are taken only while its value is below this.
constexpr int ExponentDigitLimit = 500;

locale_t CLocale()
{
    // Created once and kept for the run: the conversion must never see the process locale.
    static const locale_t locale = [] {
        const locale_t created = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (created == static_cast<locale_t>(nullptr))
            throw EOutOfMemory(QStringLiteral("Out of memory"));
        return created;
    }();
    return locale;
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

bool TryStrToFloat(QStringView text, long double& value, const TFormatSettings& settings)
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

    const qsizetype integerStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const qsizetype integerEnd = i;

    bool hasSeparator = false;
    qsizetype fractionStart = i;
    if (i < n && text[i] == settings.DecimalSeparator) {
        hasSeparator = true;
        ++i;
        fractionStart = i;
        while (i < n && IsDigit(text[i]))
            ++i;
    }
    const qsizetype fractionEnd = i;
    if (integerEnd == integerStart && !hasSeparator)
        return false;

    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            exponentNegative = text[i] == u'-';
            ++i;
        }
        while (i < n && IsDigit(text[i])) {
            if (exponent >= ExponentDigitLimit)
                return false;
            exponent = exponent * 10 + (text[i].unicode() - u'0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;

    // The digits before and after the separator as one run, without its leading and trailing
    // zeros, which only move the decimal point or add nothing.
    const qsizetype integerCount = integerEnd - integerStart;
    const qsizetype fractionCount = fractionEnd - fractionStart;
    const qsizetype total = integerCount + fractionCount;
    auto digitAt = [&](qsizetype k) {
        return k < integerCount ? text[integerStart + k] : text[fractionStart + k - integerCount];
    };
    qsizetype first = 0;
    while (first < total && digitAt(first) == u'0')
        ++first;
    if (first == total) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    qsizetype last = total - 1;
    while (digitAt(last) == u'0')
        --last;

    const qint64 decimalPoint = static_cast<qint64>(integerCount) - first + exponent;
    if (decimalPoint > HighestDecimalPoint)
        return false;
    if (decimalPoint < LowestDecimalPoint) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }

    const qsizetype significant = last - first + 1;
    const qsizetype kept = significant > MaxSignificantDigits ? MaxSignificantDigits : significant;
    std::string normalised;
    normalised.reserve(static_cast<size_t>(kept) + 32);
    normalised += negative ? "-0." : "0.";
    for (qsizetype k = first; k < first + kept; ++k)
        normalised += static_cast<char>(digitAt(k).unicode());
    if (kept < significant)
        normalised += '1';
    normalised += 'e';
    char exponentText[24];
    const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, decimalPoint);
    normalised.append(exponentText, written.ptr);

    char* end = nullptr;
    const long double converted = strtold_l(normalised.c_str(), &end, CLocale());
    if (end != normalised.c_str() + normalised.size() || std::isinf(converted))
        return false;
    value = converted;
    return true;
}

long double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    long double value = 0.0L;
    if (!TryStrToFloat(text, value, settings))
        throw EConvertError(QStringLiteral("'") + text
                            + QStringLiteral("' is not a valid floating point value"));
    return value;
}

} // namespace vopra
