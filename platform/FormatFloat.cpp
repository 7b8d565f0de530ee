#include "platform/FormatFloat.h"

#include <QtGlobal>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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

constexpr quint64 Pow10_17 = Pow10[17];
constexpr quint64 Pow10_18 = Pow10[18];

enum class TRest { Below, Half, Above };

// An unsigned integer just large enough for the exact scaling of any double to 18 digits. The
// largest values are the scaled mantissas of the tiniest amounts, below 10^19 * 2^1074 even
// when the first guess of the digit count falls one short: under 1140 bits.
class TBigUnsigned {
public:
    explicit TBigUnsigned(quint64 value)
    {
        limbs_[0] = static_cast<quint32>(value);
        limbs_[1] = static_cast<quint32>(value >> 32);
        size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    void MulPow10(int exponent)
    {
        for (; exponent >= 9; exponent -= 9)
            MulSmall(1000000000u);
        if (exponent > 0)
            MulSmall(static_cast<quint32>(Pow10[exponent]));
    }

    void ShiftLeft(int bits)
    {
        if (size_ == 0 || bits == 0)
            return;
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        Q_ASSERT(size_ + limbShift + 1 <= Capacity);
        limbs_[size_ + limbShift] = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const quint64 wide = static_cast<quint64>(limbs_[i]) << bitShift;
            limbs_[i + limbShift + 1] |= static_cast<quint32>(wide >> 32);
            limbs_[i + limbShift] = static_cast<quint32>(wide);
        }
        for (int i = 0; i < limbShift; ++i)
            limbs_[i] = 0;
        size_ += limbShift + 1;
        Trim();
    }

    // Divides by 2^bits and tells where the discarded part lies against one half.
    TRest ShiftRightRounding(int bits)
    {
        const bool halfBit = Bit(bits - 1);
        bool below = false;
        for (int i = 0; i < bits - 1 && !below; ++i)
            below = Bit(i);
        ShiftRight(bits);
        return !halfBit ? TRest::Below : (below ? TRest::Above : TRest::Half);
    }

    // Divides by 10^exponent (exponent >= 1) and tells where the remainder lies against one half.
    TRest DivPow10Rounding(int exponent)
    {
        bool sticky = false;
        int rest = exponent - 1;
        for (; rest >= 9; rest -= 9)
            sticky |= DivSmall(1000000000u) != 0;
        if (rest > 0)
            sticky |= DivSmall(static_cast<quint32>(Pow10[rest])) != 0;
        const quint32 last = DivSmall(10);
        if (last != 5)
            return last > 5 ? TRest::Above : TRest::Below;
        return sticky ? TRest::Above : TRest::Half;
    }

    bool FitsU64() const { return size_ <= 2; }
    quint64 ToU64() const { return static_cast<quint64>(limbs_[0]) | static_cast<quint64>(limbs_[1]) << 32; }

private:
    static constexpr int Capacity = 40;

    void MulSmall(quint32 factor)
    {
        quint64 carry = 0;
        for (int i = 0; i < size_; ++i) {
            const quint64 product = static_cast<quint64>(limbs_[i]) * factor + carry;
            limbs_[i] = static_cast<quint32>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            Q_ASSERT(size_ < Capacity);
            limbs_[size_++] = static_cast<quint32>(carry);
        }
    }

    quint32 DivSmall(quint32 divisor)
    {
        quint64 remainder = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const quint64 current = remainder << 32 | limbs_[i];
            limbs_[i] = static_cast<quint32>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<quint32>(remainder);
    }

    bool Bit(int index) const
    {
        if (index < 0 || index / 32 >= size_)
            return false;
        return (limbs_[index / 32] >> (index % 32) & 1u) != 0;
    }

    void ShiftRight(int bits)
    {
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        if (limbShift >= size_) {
            size_ = 0;
            limbs_[0] = limbs_[1] = 0;
            return;
        }
        const int newSize = size_ - limbShift;
        for (int i = 0; i < newSize; ++i) {
            const quint64 high = i + limbShift + 1 < size_ ? limbs_[i + limbShift + 1] : 0u;
            const quint64 wide = high << 32 | limbs_[i + limbShift];
            limbs_[i] = static_cast<quint32>(wide >> bitShift);
        }
        for (int i = newSize; i < size_; ++i)
            limbs_[i] = 0;
        size_ = newSize;
        Trim();
    }

    void Trim()
    {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

    std::array<quint32, Capacity> limbs_{};
    int size_ = 0;
};

// A positive amount as its 18 significant digits: about Digits * 10^(K - 18), Digits in
// [10^17, 10^18), so K is the number of digits before the decimal point.
struct TDecimal18 {
    quint64 Digits;
    int K;
};

// Correctly rounded from the exact binary value. An exact tie at the 18th digit (possible: the
// double 1000000000000000.125 has 19 significant digits) goes to the even digit, the same rule
// as every other rounding of the program's arithmetic.
TDecimal18 ToDecimal18(double magnitude)
{
    const auto bits = std::bit_cast<quint64>(magnitude);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    quint64 mantissa = bits & ((quint64{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= quint64{1} << 52;
        exponent = biased - 1075;
    }
    const int log2 = exponent + 63 - std::countl_zero(mantissa);
    // floor(log2 * log10(2)) + 1 is the digit count or one short of it; the loop settles it.
    int k = static_cast<int>(std::floor(log2 * 0.30102999566398120)) + 1;
    for (;;) {
        const int scale = 18 - k;
        TBigUnsigned scaled(mantissa);
        TRest rest = TRest::Below;
        if (scale >= 0) {
            scaled.MulPow10(scale);
            if (exponent >= 0)
                scaled.ShiftLeft(exponent);
            else
                rest = scaled.ShiftRightRounding(-exponent);
        } else {
            // Only amounts of 10^18 and more get here, and those are integers (exponent >= 7).
            Q_ASSERT(exponent >= 0);
            scaled.ShiftLeft(exponent);
            rest = scaled.DivPow10Rounding(-scale);
        }
        if (!scaled.FitsU64() || scaled.ToU64() >= Pow10_18) {
            ++k;
            continue;
        }
        quint64 digits = scaled.ToU64();
        if (digits < Pow10_17) {
            --k;
            continue;
        }
        if (rest == TRest::Above || (rest == TRest::Half && (digits & 1) != 0)) {
            if (++digits == Pow10_18) {
                digits = Pow10_17;
                ++k;
            }
        }
        return {digits, k};
    }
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
