// The decimal numbers of a catalogue's terms (TDecimal) against a reading of their own, on two
// texts split at the first line feed. A text is taken exactly when it is ASCII digits with at
// most one full stop or comma and a digit somewhere; the number then writes back as those digits
// without needless zeros and reads back as itself, compares from either side as the digits do,
// gives 1 + x, 1 - x (for x up to 1) and x * 100 as digit arithmetic does, and its extended value
// is the correctly rounded one.

#include "FuzzSupport.h"

#include "catalogue/Terms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

using namespace vopra;

namespace {

// A number as its digits: the whole part without leading zeros ("0" when it has none), the
// fraction without trailing zeros.
struct TDigits {
    std::string Whole = "0";
    std::string Fraction;

    std::string Text() const { return Fraction.empty() ? Whole : Whole + '.' + Fraction; }
    bool IsZero() const { return Whole == "0" && Fraction.empty(); }
};

TDigits Canonical(std::string whole, std::string fraction)
{
    const size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "0" : whole.substr(first);
    const size_t last = fraction.find_last_not_of('0');
    fraction = last == std::string::npos ? "" : fraction.substr(0, last + 1);
    return {whole, fraction};
}

std::optional<TDigits> Read(const QString& text)
{
    std::string whole;
    std::string fraction;
    bool separator = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            (separator ? fraction : whole) += char(c.unicode());
        else if ((c == u'.' || c == u',') && !separator)
            separator = true;
        else
            return std::nullopt;
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    return Canonical(whole, fraction);
}

int Compare(const TDigits& a, const TDigits& b)
{
    if (a.Whole.size() != b.Whole.size())
        return a.Whole.size() < b.Whole.size() ? -1 : 1;
    const size_t length = std::max(a.Fraction.size(), b.Fraction.size());
    const std::string x = a.Whole + a.Fraction + std::string(length - a.Fraction.size(), '0');
    const std::string y = b.Whole + b.Fraction + std::string(length - b.Fraction.size(), '0');
    const int order = x.compare(y);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

TDigits OnePlus(const TDigits& x)
{
    std::string whole = x.Whole;
    size_t i = whole.size();
    while (i > 0 && whole[i - 1] == '9')
        whole[--i] = '0';
    if (i == 0)
        whole.insert(whole.begin(), '1');
    else
        ++whole[i - 1];
    return {whole, x.Fraction};
}

// 1 - x for 0 <= x <= 1: the fraction's complement to the next power of ten.
TDigits OneMinus(const TDigits& x)
{
    if (x.IsZero())
        return {"1", ""};
    if (x.Whole == "1")
        return {"0", ""};
    std::string fraction = x.Fraction;
    for (char& digit : fraction)
        digit = char('9' - (digit - '0'));
    ++fraction.back(); // the last digit of x is not 0, so no carry
    return {"0", fraction};
}

TDigits Hundredfold(const TDigits& x)
{
    std::string fraction = x.Fraction + "00";
    return Canonical(x.Whole + fraction.substr(0, 2), fraction.substr(2));
}

long double Extended(const TDigits& x)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(x.Text().c_str(), nullptr, c);
}

bool SameExtended(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

std::string Std(const QString& text)
{
    return text.toStdString();
}

// The checks on one number alone.
void CheckOne(const TDecimal& x, const TDigits& digits)
{
    const std::string text = digits.Text();
    const char* shown = text.c_str();
    FUZZ_CHECK(Std(x.Text()) == text, "%s written as %s", shown, qPrintable(x.Text()));
    const std::optional<TDecimal> again = TDecimal::Parse(x.Text());
    FUZZ_CHECK(again && *again == x, "%s does not read back", shown);
    FUZZ_CHECK(x.Compare(x) == 0, "%s is not equal to itself", shown);
    FUZZ_CHECK(Std(x.PercentText()) == Hundredfold(digits).Text(), "%s as a percentage: %s", shown,
               qPrintable(x.PercentText()));
    FUZZ_CHECK(Std(x.OnePlus().Text()) == OnePlus(digits).Text(), "1 + %s gives %s", shown,
               qPrintable(x.OnePlus().Text()));

    const TDigits one{"1", ""};
    if (Compare(digits, one) <= 0) {
        const TDecimal rest = x.OneMinus();
        FUZZ_CHECK(Std(rest.Text()) == OneMinus(digits).Text(), "1 - %s gives %s", shown,
                   qPrintable(rest.Text()));
        FUZZ_CHECK(rest.OneMinus() == x, "1 - (1 - %s) gives %s", shown, qPrintable(rest.OneMinus().Text()));
    }

    // Beyond the extended range the program has no use for the number's value.
    const long double expected = Extended(digits);
    if (std::isfinite(expected))
        FUZZ_CHECK(SameExtended(x.Extended(), expected), "%s: %La, correctly rounded %La", shown,
                   x.Extended(), expected);
}

// The checks on a pair of numbers.
void CheckPair(const TDecimal& a, const TDigits& aDigits, const TDecimal& b, const TDigits& bDigits)
{
    const int order = Compare(aDigits, bDigits);
    FUZZ_CHECK(a.Compare(b) == order, "%s against %s: %d", aDigits.Text().c_str(), bDigits.Text().c_str(),
               a.Compare(b));
    FUZZ_CHECK(b.Compare(a) == -order, "%s against %s: %d", bDigits.Text().c_str(), aDigits.Text().c_str(),
               b.Compare(a));
    FUZZ_CHECK((a == b) == (order == 0), "%s and %s: == says %d", aDigits.Text().c_str(),
               bDigits.Text().c_str(), int(a == b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', size));
    const size_t firstSize = feed ? static_cast<size_t>(feed - begin) : size;
    const QString texts[] = {QString::fromUtf8(begin, static_cast<qsizetype>(firstSize)),
                             feed ? QString::fromUtf8(feed + 1, static_cast<qsizetype>(size - firstSize - 1))
                                  : QStringLiteral("1")};

    std::optional<TDecimal> numbers[2];
    std::optional<TDigits> digits[2];
    for (int i = 0; i < 2; ++i) {
        numbers[i] = TDecimal::Parse(texts[i]);
        digits[i] = Read(texts[i]);
        FUZZ_CHECK(numbers[i].has_value() == digits[i].has_value(), "'%s' %s", qPrintable(texts[i].left(200)),
                   numbers[i] ? "taken" : "refused");
        if (numbers[i])
            CheckOne(*numbers[i], *digits[i]);
    }
    if (numbers[0] && numbers[1])
        CheckPair(*numbers[0], *digits[0], *numbers[1], *digits[1]);
    // The bounds the terms are checked against.
    for (const char16_t* bound : {u"0", u"0.5", u"1"}) {
        const TDecimal b = *TDecimal::Parse(QStringView(bound));
        const TDigits bDigits = *Read(QString::fromUtf16(bound));
        for (int i = 0; i < 2; ++i) {
            if (numbers[i])
                CheckPair(*numbers[i], *digits[i], b, bDigits);
        }
    }
    return 0;
}
