// The integer syntax against a reading of its own, written from the rule rather than the code:
// a text converts exactly when the rule says so, to the value the rule gives, and StrToIntDef
// gives the fallback for every other text.

#include "FuzzSupport.h"

#include "platform/StrToInt.h"

#include <cstdint>
#include <optional>
#include <string>

using namespace vopra;

namespace {

// Works in one pass: skip leading spaces, take at most one sign, choose the base from the prefix,
// then accumulate digits and apply the range of that base. Nothing may follow the digits, so "5 "
// and "- 5" both give no value.
std::optional<std::int32_t> ByTheRule(const std::u16string& text)
{
    size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-')
        negative = text[i++] == u'-';
    // After a lone sign i equals the length, which substr accepts; the empty rest is then refused
    // by the check for digits.
    const std::u16string rest = text.substr(i);
    int base = 10;
    size_t digitsFrom = 0;
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X"))
        base = 16, digitsFrom = 2;
    else if (rest.starts_with(u"$") || rest.starts_with(u"x") || rest.starts_with(u"X"))
        base = 16, digitsFrom = 1;
    const std::u16string digits = rest.substr(digitsFrom);
    if (digits.empty())
        return std::nullopt;
    // Exact while below 2^40, far beyond any accepted value; past that it only has to stay large.
    std::uint64_t magnitude = 0;
    for (const char16_t c : digits) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        // This comes before the cap on the magnitude, so a bad character is still found after the
        // value has stopped growing.
        if (d < 0)
            return std::nullopt;
        if (magnitude < std::uint64_t{1} << 40)
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        // Hexadecimal names a 32-bit pattern, so the sign negates modulo 2^32: "$FFFFFFFF" gives
        // -1, "-$FFFFFFFF" gives 1 and "-$1" gives -1.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    // The sign is applied in 64 bits before the range test, so "-2147483648" converts while
    // "2147483648" is refused.
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(signedValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The length is passed explicitly, so a zero character inside the input stays in the text and
    // is refused as a non-digit.
    const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()));
    const std::optional<std::int32_t> expected = ByTheRule(units);

    qint32 value = 12345;
    const bool converted = TryStrToInt(text, value);
    FUZZ_CHECK(converted == expected.has_value(), "\"%s\" %s", Printable(text).constData(),
               converted ? "converted against the rule" : "refused against the rule");
    if (converted)
        FUZZ_CHECK(value == *expected, "\"%s\" gave %d, the rule says %d", Printable(text).constData(), value,
                   *expected);
    // With two different fallbacks, a refused text cannot pass by returning one fixed number; a
    // converted text must ignore both.
    for (const qint32 fallback : {qint32(-7), qint32(INT32_MIN)})
        FUZZ_CHECK(StrToIntDef(text, fallback) == (converted ? value : fallback), "StrToIntDef(\"%s\")",
                   Printable(text).constData());
    return 0;
}
