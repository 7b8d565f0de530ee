// The decimal-number rule under both separators, against a reading of its own: the text's syntax
// checked from the rule, its value from the C library's conversion in the C locale on the same
// text with the separator written as a full stop. An accepted text has exactly that extended
// value, a text the syntax takes is refused only beyond the extended range, and a refused text
// raises EConvertError naming it.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "platform/StrToFloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

using namespace vopra;

namespace {

struct TSyntax {
    bool Negative = false;
    std::string Integer;
    std::string Fraction;
    bool HasSeparator = false;
    std::string ExponentSign;
    std::string Exponent;
};

bool Digit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The parts of a text that matches: spaces, sign, digits, separator and digits (one of them at
// least), an exponent with optional sign and digits, spaces.
std::optional<TSyntax> Match(std::u16string_view text, char16_t separator)
{
    TSyntax parts;
    size_t i = 0;
    auto run = [&](std::string& into) {
        while (i < text.size() && Digit(text[i]))
            into += static_cast<char>(text[i++]);
    };
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        parts.Negative = text[i++] == u'-';
    run(parts.Integer);
    if (i < text.size() && text[i] == separator) {
        parts.HasSeparator = true;
        ++i;
        run(parts.Fraction);
    }
    if (parts.Integer.empty() && !parts.HasSeparator)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            parts.ExponentSign = static_cast<char>(text[i++]);
        run(parts.Exponent);
    }
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i != text.size())
        return std::nullopt;
    return parts;
}

// Exponent digits are taken only while their value is below 500: a text is refused when the
// digits before its last one (leading zeros aside) already make 500 or more.
bool ExponentDigitsTaken(const std::string& digits)
{
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return true;
    const std::string significant = digits.substr(first);
    if (significant.size() <= 3)
        return true;
    if (significant.size() >= 5)
        return false;
    return std::stoi(significant.substr(0, 3)) < 500;
}

long double Reference(const TSyntax& parts)
{
    if (parts.Integer.empty() && parts.Fraction.empty())
        return parts.Negative ? -0.0L : 0.0L;
    std::string text = parts.Negative ? "-" : "";
    text += parts.Integer.empty() ? "0" : parts.Integer;
    text += '.';
    text += parts.Fraction;
    if (!parts.Exponent.empty())
        text += 'e' + parts.ExponentSign + parts.Exponent;
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const long double value = strtold_l(text.c_str(), &end, c);
    FUZZ_CHECK(end == text.c_str() + text.size(), "reference stopped early in %s", text.c_str());
    return value;
}

bool SameExtended(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

void Check(const QString& text, char16_t separator)
{
    TFormatSettings settings;
    settings.DecimalSeparator = QChar(separator);
    settings.ThousandSeparator = separator == u',' ? u'.' : u',';
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<size_t>(text.size()));
    const QByteArray shown = Printable(text).left(200);

    const std::optional<TSyntax> parts = Match(units, separator);
    const bool syntax = parts && ExponentDigitsTaken(parts->Exponent);
    const long double expected = syntax ? Reference(*parts) : 0.0L;
    const bool inRange = syntax && std::isfinite(expected);

    long double value = 12345.0L;
    const bool accepted = TryStrToFloat(text, value, settings);
    FUZZ_CHECK(accepted == inRange, "'%s' under '%c': %s (syntax %d)", shown.constData(), char(separator),
               accepted ? "accepted" : "refused", int(syntax));
    if (accepted) {
        FUZZ_CHECK(SameExtended(value, expected), "'%s' under '%c': %La, correctly rounded %La",
                   shown.constData(), char(separator), value, expected);
        FUZZ_CHECK(SameExtended(StrToFloat(text, settings), expected), "StrToFloat('%s')", shown.constData());
        return;
    }
    try {
        StrToFloat(text, settings);
        FUZZ_CHECK(false, "StrToFloat('%s') raised nothing", shown.constData());
    } catch (const EConvertError& e) {
        FUZZ_CHECK(
            e.Message == QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"),
            "message %s", e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(text, u'.');
    Check(text, u',');
    return 0;
}
