#include "platform/FormatFloat.h"

#include <QtGlobal>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace vopra {

namespace {

constexpr std::array<quint64, 20> Pow10 = [] {
    std::array<quint64, 20> powers{};
    quint64 p = 1;
    for (quint64& entry : powers) {
        entry = p;
        p *= 10;
    }
    return powers;
}();

// A positive amount as its 18 significant digits: about Digits * 10^(K - 18), Digits in
// [10^17, 10^18), so K is the number of digits before the decimal point.
struct TDecimal18 {
    quint64 Digits;
    int K;
};

// Correctly rounded from the exact binary value by the standard library's conversion to 18
// significant digits ("d.ddddddddddddddddde+x", in no locale). An exact tie at the 18th
// digit (possible: the double 1000000000000000.125 has 19 significant digits) goes to the even
// digit, the same rule as every other rounding of the program's arithmetic.
TDecimal18 ToDecimal18(double magnitude)
{
    std::array<char, 32> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific, 17);
    Q_ASSERT(written.ec == std::errc());
    const char* p = text.data();
    quint64 digits = 0;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits = digits * 10 + static_cast<quint64>(*p - '0');
    }
    int exponent = 0;
    bool negativeExponent = false;
    for (++p; p < written.ptr; ++p) {
        if (*p == '-')
            negativeExponent = true;
        else if (*p != '+')
            exponent = exponent * 10 + (*p - '0');
    }
    return {digits, (negativeExponent ? -exponent : exponent) + 1};
}

// The first `count` of the 18 digits, rounded half away from zero on the digit after them.
quint64 RoundTo(quint64 digits, int count)
{
    const quint64 divisor = Pow10[static_cast<std::size_t>(18 - count)];
    quint64 kept = digits / divisor;
    if (digits % divisor >= divisor / 2)
        ++kept;
    return kept;
}

QString GeneralForm(TDecimal18 decimal, bool negative, const TFormatSettings& settings)
{
    quint64 digits = RoundTo(decimal.Digits, 15);
    int k = decimal.K;
    if (digits == Pow10[15]) {
        digits = Pow10[14];
        ++k;
    }
    while (digits % 10 == 0)
        digits /= 10;
    const QString text = QString::number(digits);
    QString result;
    if (negative)
        result += u'-';
    result += text.front();
    if (text.size() > 1) {
        result += settings.DecimalSeparator;
        result += QStringView(text).mid(1);
    }
    result += u'E';
    result += QString::number(k - 1);
    return result;
}

} // namespace

std::optional<qint64> RoundedUnits(double value, int decimals)
{
    Q_ASSERT(decimals >= 0 && decimals < 18);
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0;
    const TDecimal18 decimal = ToDecimal18(std::fabs(value));
    if (decimal.K > 18)
        return std::nullopt;
    const int kept = decimal.K + decimals;
    quint64 units = 0;
    if (kept >= 18) {
        // At most 10^17 * 10^17: within 64 bits only below about 9.2 * 10^18.
        const quint64 scale = Pow10[static_cast<std::size_t>(kept - 18)];
        if (decimal.Digits > std::numeric_limits<quint64>::max() / scale)
            return std::nullopt;
        units = decimal.Digits * scale;
    } else if (kept >= 0) {
        units = RoundTo(decimal.Digits, kept);
    }
    const quint64 largest = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (std::signbit(value)) {
        if (units > largest + 1)
            return std::nullopt;
        return units == largest + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(units);
    }
    if (units > largest)
        return std::nullopt;
    return static_cast<qint64>(units);
}

QString FormatFloat(QStringView picture, double value, const TFormatSettings& settings)
{
    // Not amounts the program can hold; shown rather than formatted.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    int integerPlaces = 0;
    int decimals = 0;
    bool afterSeparator = false;
    for (const QChar c : picture) {
        if (c == u'0')
            ++(afterSeparator ? decimals : integerPlaces);
        else if (c == u'.')
            afterSeparator = true;
    }

    // The rounded magnitude in units of the picture's last decimal place; empty for zero.
    QString units;
    bool negative = std::signbit(value);
    if (value != 0) {
        const TDecimal18 decimal = ToDecimal18(std::fabs(value));
        if (decimal.K > 18)
            return GeneralForm(decimal, negative, settings);
        const int kept = decimal.K + decimals;
        if (kept >= 18) {
            units = QString::number(decimal.Digits);
            units += QString(kept - 18, u'0');
        } else if (kept >= 0) {
            const quint64 rounded = RoundTo(decimal.Digits, kept);
            if (rounded != 0)
                units = QString::number(rounded);
        }
    }
    if (units.isEmpty())
        negative = false;

    const qsizetype unitCount = units.size();
    QString integerDigits = unitCount > decimals ? units.left(unitCount - decimals) : QString();
    if (integerDigits.size() < integerPlaces)
        integerDigits.prepend(QString(integerPlaces - integerDigits.size(), u'0'));
    QString decimalDigits = units.right(decimals);
    if (decimalDigits.size() < decimals)
        decimalDigits.prepend(QString(decimals - decimalDigits.size(), u'0'));

    // Digits beyond the picture's integer places go in front of its first one.
    const qsizetype extra = integerDigits.size() - integerPlaces;
    QString result;
    result.reserve(picture.size() + extra + 1);
    if (negative)
        result += u'-';
    int integerPlace = 0;
    int decimalPlace = 0;
    afterSeparator = false;
    for (const QChar c : picture) {
        if (c == u'0' && !afterSeparator) {
            if (integerPlace == 0)
                result += QStringView(integerDigits).left(extra);
            result += integerDigits[extra + integerPlace++];
        } else if (c == u'.' && !afterSeparator) {
            if (integerPlaces == 0)
                result += integerDigits;
            result += settings.DecimalSeparator;
            afterSeparator = true;
        } else if (c == u'0') {
            result += decimalDigits[decimalPlace++];
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace vopra
