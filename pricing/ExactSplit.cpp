#include "pricing/ExactSplit.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatSettings.h"
#include "platform/StrToFloat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace vopra {

namespace {

mpz_class PowerOfTen(unsigned long exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// digits * 10^exponent, the digits a plain run of decimal digits. Where both fit in 64 bits, as
// for any catalogue price of up to 19 digits and places, without a text or a power worked out.
mpq_class ScaledDigits(const std::string& digits, long exponent, bool negative)
{
    mpq_class value;
    quint64 units = 0;
    const bool small = digits.size() <= 19 && exponent >= -19 && exponent <= 0;
    if (small) {
        for (const char digit : digits)
            units = units * 10 + static_cast<quint64>(digit - '0');
        quint64 scale = 1;
        for (long i = exponent; i < 0; ++i)
            scale *= 10;
        static_assert(sizeof(unsigned long) == sizeof(quint64));
        mpq_set_ui(value.get_mpq_t(), static_cast<unsigned long>(units), static_cast<unsigned long>(scale));
    } else {
        value.get_num() = mpz_class(digits, 10);
        if (exponent >= 0)
            value.get_num() *= PowerOfTen(static_cast<unsigned long>(exponent));
        else
            value.get_den() = PowerOfTen(static_cast<unsigned long>(-exponent));
    }
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

mpq_class Whole(qint64 value)
{
    static_assert(sizeof(long) == sizeof(qint64));
    return mpq_class(static_cast<long>(value));
}

// The exponent of `factor` (2 or 5) in `value`, which is taken out of it.
unsigned long TakeFactor(mpz_class& value, unsigned long factor)
{
    unsigned long count = 0;
    while (mpz_divisible_ui_p(value.get_mpz_t(), factor) != 0) {
        mpz_divexact_ui(value.get_mpz_t(), value.get_mpz_t(), factor);
        ++count;
    }
    return count;
}

} // namespace

namespace {

// The significant digits and the exponent of `value` in scientific notation, "d.ddde-XX", with
// `precision` digits after the point, or the fewest that read back to it when none is given.
// Written by the C++ library, never by the locale.
std::string Scientific(double value, std::optional<int> precision = std::nullopt)
{
    char buffer[64];
    const std::to_chars_result result =
        precision
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, *precision)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

// The number a scientific text writes: its digits without the point, scaled by the exponent
// less the digits after the point.
mpq_class ScientificValue(const std::string& text)
{
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    long afterPoint = 0;
    bool point = false;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            digits += text[i];
            afterPoint += point ? 1 : 0;
        }
    }
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
    return ScaledDigits(digits, exponent - afterPoint, negative);
}

// Whether the program's number reading (StrToFloat, then stored as a double) gives `value` for
// the scientific text.
bool ReadsBackTo(const std::string& text, double value)
{
    static const TFormatSettings plain = [] {
        TFormatSettings settings;
        settings.DecimalSeparator = u'.';
        return settings;
    }();
    long double read = 0;
    if (!TryStrToFloat(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), read, plain))
        return false;
    try {
        return StoreDouble(read) == value;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

mpq_class WrittenDecimal(double value)
{
    // The fewest digits that read back to the double when correctly rounded. Where they are 15
    // or fewer, no shorter decimal reads back to it through the program's reading either: two
    // decimals of at most 15 digits lie further apart than the one unit in the last place by
    // which that reading may miss the nearest double. Longer, the double may be one that reading
    // gives for a short decimal that lies next to halfway between two doubles (0.011227 reads as
    // 0.011227000000000001), so the shortest decimal that reading gives back is looked for.
    const std::string shortest = Scientific(value);
    const std::size_t digits = shortest.find('e') - (shortest.front() == '-' ? 1 : 0)
                               - (shortest.find('.') == std::string::npos ? 0 : 1);
    if (digits > 15) {
        // Kept for the doubles last looked for on this thread, by their bits: a catalogue holds
        // few distinct prices, each priced again at every page count.
        struct TKept {
            quint64 bits = 0;
            bool held = false;
            mpq_class decimal;
        };
        constexpr std::size_t Slots = 4096;
        thread_local std::vector<TKept> kept(Slots);
        const auto bits = std::bit_cast<quint64>(value);
        TKept& slot = kept[(bits ^ (bits >> 29) ^ (bits >> 47)) % Slots];
        if (slot.held && slot.bits == bits)
            return slot.decimal;
        slot.bits = bits;
        slot.held = true;
        slot.decimal = ScientificValue(shortest);
        for (int precision = 0; precision < 15; ++precision) {
            const std::string text = Scientific(value, precision);
            if (ReadsBackTo(text, value)) {
                slot.decimal = ScientificValue(text);
                break;
            }
        }
        return slot.decimal;
    }
    return ScientificValue(shortest);
}

mpz_class RoundedHalfAway(const mpq_class& value, int decimals)
{
    const mpz_class& denominator = value.get_den();
    // floor((2 * |n| * 10^decimals + d) / (2 * d)), then the value's sign.
    mpz_class units =
        (2 * abs(value.get_num()) * PowerOfTen(static_cast<unsigned long>(decimals)) + denominator)
        / (2 * denominator);
    if (value < 0)
        units = -units;
    return units;
}

namespace {

// |units| × 10^-places in digits with `separator` before the last `places` of them, and a
// minus sign where `units` is below 0.
QString PointedDigits(const mpz_class& units, unsigned long places, QChar separator, bool trimZeros)
{
    std::string digits = mpz_class(abs(units)).get_str(10);
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    std::string fraction = digits.substr(digits.size() - places);
    if (trimZeros) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    QString text = QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size() - places));
    if (!fraction.empty())
        text += separator + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    if (units < 0)
        text.prepend(u'-');
    return text;
}

} // namespace

QString DecimalText(const mpq_class& value, int decimals)
{
    const mpz_class& denominator = value.get_den();
    // A finite decimal: the denominator is 2^a * 5^b, written with max(a, b) decimals.
    mpz_class rest = denominator;
    const unsigned long twos = TakeFactor(rest, 2);
    const unsigned long fives = TakeFactor(rest, 5);
    if (rest == 1) {
        const unsigned long places = std::max(twos, fives);
        return PointedDigits(value.get_num() * PowerOfTen(places) / denominator, places, u'.', true);
    }
    return PointedDigits(RoundedHalfAway(value, decimals), static_cast<unsigned long>(decimals), u'.', true);
}

QString FixedDecimalText(const mpq_class& value, int decimals, QChar separator)
{
    return PointedDigits(RoundedHalfAway(value, decimals), static_cast<unsigned long>(decimals), separator,
                         false);
}

TExactTerms::TExactTerms(const TTerms& terms)
    : TaxDivisor(terms.SalesTax() ? mpq_class(1 + Rational(*terms.SalesTax())) : mpq_class(1)),
      Rate(Rational(terms.DistributionRate().value_or(DefaultDistributionRate()))),
      HasBand(terms.HasBand()),
      Share(Rational(terms.AuthorShare())),
      ServiceShare(1 - Share)
{
    if (HasBand) {
        BandBelow = WrittenDecimal(terms.BandBelow());
        BandRate = Rational(*terms.LowPriceDistributionRate());
    }
}

mpq_class ExactPrintCost(qint32 pageCount, const TPrintCharges& charges)
{
    const qint64 extraPages = qint64{pageCount} - charges.PagesInBasePrice;
    mpq_class cost = WrittenDecimal(charges.BasePrice);
    if (charges.PricePerPage != 0)
        cost += Whole(extraPages) * WrittenDecimal(charges.PricePerPage);
    return cost;
}

TExactSplit ExactSplitOfCost(const mpq_class& printCost, qint64 cents, const TExactTerms& terms)
{
    TExactSplit split;
    const mpq_class price = Whole(cents) / 100;
    split.Net = price / terms.TaxDivisor;
    split.PrintCost = printCost;
    split.Distribution =
        split.Net * (terms.HasBand && split.Net < terms.BandBelow ? terms.BandRate : terms.Rate);
    split.Remainder = split.Net - split.Distribution - split.PrintCost;
    split.YourMake = split.Remainder * terms.Share;
    split.ServiceShare = split.Remainder * terms.ServiceShare;
    split.SalesTax = price - split.Net;
    return split;
}

TExactSplit ExactSplit(qint32 pageCount, const TPrintCharges& charges, qint64 cents, const TExactTerms& terms)
{
    return ExactSplitOfCost(ExactPrintCost(pageCount, charges), cents, terms);
}

TExactSplit ExactSplit(qint32 pageCount, const TBook& book, qint64 cents, const TTerms& terms)
{
    return ExactSplit(pageCount, ChargesAt(book, pageCount, terms), cents, TExactTerms(terms));
}

} // namespace vopra
