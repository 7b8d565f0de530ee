/*
 * Checks FormatFloat in two ways: against tables of hand-written texts, and against a reference
 * that formats about 270,000 doubles in four pictures each. For the reference, ExactExpansion
 * turns a double into its full decimal digits, and ReferenceText rounds them twice, first to 18
 * significant digits and then to the decimals of the picture, before laying out the text. The
 * helpers pass a digit string together with the position of its decimal point, and the two must be
 * changed together whenever a carry adds a digit in front.
 */
#include "platform/FormatFloat.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace vopra;

namespace {

TFormatSettings Settings(char16_t separator)
{
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    // The group separator is always the other mark, so a separator that slips into a text without
    // being asked for shows up as a wrong character.
    settings.ThousandSeparator = separator == u'.' ? u',' : u'.';
    return settings;
}

// A reference worked out on decimal digit strings, independently of the code under test: the
// double's exact decimal expansion from frexp and base-10^9 arithmetic, then every rounding done
// on the digits themselves.
struct TExact {
    // Empty for zero, which is how the later steps recognise it.
    std::string Digits; // no leading zero
    // The value is 0.Digits times 10^Point: 12.5 is "125" with 2, and 0.125 is "125" with 0.
    int Point;          // digits before the decimal point; 0 or negative below 1
};

// The limbs are base 10^9 with the lowest first, and there must be at least one. The top limb is
// printed as it is and each lower one is padded to nine digits: {5, 1} gives "1000000005". Without
// the padding the inner zeros would be lost.
std::string LimbsToString(const std::vector<std::uint64_t>& limbs)
{
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        text += std::string(9 - part.size(), '0') + part;
    }
    return text;
}

void MultiplyLimbs(std::vector<std::uint64_t>& limbs, std::uint64_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
        // Each limb is below 10^9 and the factors used are 2 and 5, so the product stays far
        // inside 64 bits. For example, 600000000 * 5 leaves 0 in the limb and carries 3.
        const std::uint64_t product = limb * factor + carry;
        limb = product % 1000000000u;
        carry = product / 1000000000u;
    }
    // A new limb is added only for a carry that isn't zero, so the top limb never becomes a
    // leading zero.
    while (carry != 0) {
        limbs.push_back(carry % 1000000000u);
        carry /= 1000000000u;
    }
}

// Expects a finite value and ignores its sign, which the caller takes from the double separately.
TExact ExactExpansion(double value)
{
    // Holds for both zeros. It also protects the halving loop below, which would never end on a
    // zero mantissa.
    if (value == 0)
        return {};
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(value), &binaryExponent);
    // frexp returns a fraction from 0.5 up to 1, and a double has at most 53 significant bits, so
    // scaling by 2^53 gives an exact integer. This holds for subnormal values too.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int exponent = binaryExponent - 53;
    // Takes out the factors of two, which shortens the multiplication below. For 0.125 the
    // mantissa starts as 2^52 with exponent -55 and ends as 1 with -3; then 5^3 = 125 gives the
    // digits, and the point is 3 - 3 = 0.
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    std::vector<std::uint64_t> limbs{mantissa % 1000000000u, mantissa / 1000000000u % 1000000000u,
                                     mantissa / 1000000000000000000u};
    // The mantissa is below 2^53, about 9.0 * 10^15, so the upper limbs can be zero. One limb is
    // always left for LimbsToString.
    while (limbs.size() > 1 && limbs.back() == 0)
        limbs.pop_back();
    // The value is a whole number here, so the point comes after the last digit.
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i)
            MultiplyLimbs(limbs, 2);
        std::string digits = LimbsToString(limbs);
        const int point = static_cast<int>(digits.size());
        return {digits, point};
    }
    // m * 2^-j = m * 5^j / 10^j
    for (int i = 0; i < -exponent; ++i)
        MultiplyLimbs(limbs, 5);
    std::string digits = LimbsToString(limbs);
    // May be negative for small values: 2^-10 gives 5^10 = 9765625, seven digits, and 7 - 10 = -3,
    // which reads as 0.9765625 * 10^-3.
    const int point = static_cast<int>(digits.size()) + exponent;
    return {digits, point};
}

// Adds one in the last place; true when the carry ran out of the front.
bool Increment(std::string& digits)
{
    // Nines turn to zero until a digit can take the carry: "1299" becomes "1300".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    // Only nines were there: "99" is now "100", one digit longer, so the caller has to move the
    // point by one.
    digits.insert(digits.begin(), '1');
    return true;
}

// The point stays valid, as it is counted from the front. A string of zeros only becomes empty and
// so turns into the form used for zero.
void DropTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// Keeps `count` digits, rounding half away from zero on the next one.
void RoundHalfUp(std::string& digits, int& point, int count)
{
    // The first digit lies at least one place beyond the last one kept, so the value is under a
    // tenth of that place and rounds to zero. 0.0005 at two decimals has point -3 and count -1.
    if (count < 0) {
        digits.clear();
        return;
    }
    if (count >= static_cast<int>(digits.size()))
        return;
    // One digit settles the direction, since an exact half goes up as well; what follows it
    // doesn't matter.
    const bool up = digits[static_cast<std::size_t>(count)] >= '5';
    digits.resize(static_cast<std::size_t>(count));
    if (up) {
        // Nothing was kept, but the first dropped digit was 5 or more, so the result is one unit
        // of the last place: "5" with point -2 becomes "1" with point -1, that is, 0.005 becomes
        // 0.01.
        if (digits.empty()) {
            digits = "1";
            ++point;
        } else if (Increment(digits)) {
            // 99.96 kept to three digits is "999" plus a carry, hence "1000", and the point goes
            // from 2 to 3.
            ++point;
        }
    }
    DropTrailingZeros(digits);
}

// Lays out a text for pictures that start with '$' and have at least one decimal, as built by the
// comparison test. The order of the two roundings matters: 1000.005 is stored slightly below the
// half, becomes exactly 1000.005 at 18 digits, and only then rounds up to 1000.01.
QString ReferenceText(const TExact& exact, bool negative, int integerPlaces, int decimals, char separator)
{
    std::string digits = exact.Digits;
    int point = exact.Point;
    if (digits.size() > 18) {
        const char next = digits[18];
        const bool restNonZero = digits.find_first_not_of('0', 19) != std::string::npos;
        const bool lastOdd = (digits[17] - '0') % 2 == 1;
        // An exact half goes to the even digit in this first rounding. 1000000000000000.125 has 2
        // as its 18th digit and stays at .12, while .375 has 7 there and becomes .38.
        const bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
        digits.resize(18);
        if (up && Increment(digits))
            ++point;
    }
    DropTrailingZeros(digits);
    // The number of digits to keep is those before the point plus the decimals. It uses the point
    // after a possible carry from the first rounding.
    RoundHalfUp(digits, point, point + decimals);

    std::string text;
    // Decided after rounding, so -0.001 at two decimals is shown without a sign.
    if (!digits.empty() && negative)
        text += '-';
    // More than 18 integer digits means 10^18 or above. The picture no longer applies: no currency
    // sign and no fixed decimals, only up to 15 significant digits and an exponent.
    if (!digits.empty() && point > 18) {
        RoundHalfUp(digits, point, 15);
        text += digits[0];
        // A single digit takes no separator, as in "1E18".
        if (digits.size() > 1)
            text += separator + digits.substr(1);
        // The point counts the digits in front, so the exponent is one less. A carry in the
        // 15-digit rounding has already moved it: fifteen nines followed by a 9 end as "1" with an
        // exponent one higher.
        return QString::fromStdString(text + "E" + std::to_string(point - 1));
    }
    std::string integerPart;
    // Trailing zeros were dropped earlier, so they are put back here: 100 is held as "1" with
    // point 3.
    for (int i = 0; i < point; ++i)
        integerPart += i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    // Pads 5 to "05" for two places; a longer integer part is never cut.
    if (static_cast<int>(integerPart.size()) < integerPlaces)
        integerPart.insert(0, static_cast<std::size_t>(integerPlaces) - integerPart.size(), '0');
    text += '$' + integerPart + separator;
    // The index starts below zero for values under 0.1, which gives the zeros after the separator:
    // "1" with point -1 yields "01". Indexes past the end also give zeros.
    for (int i = point; i < point + decimals; ++i)
        text += i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    return QString::fromStdString(text);
}

// The bit pattern names the failing double exactly, so it can be built again from the message.
QString Hex(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QStringLiteral("0x%1").arg(bits, 16, 16, QLatin1Char('0'));
}

} // namespace

class TestFormatFloat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moneyTextsRoundHalfAwayByTheirPicture_data();
    void moneyTextsRoundHalfAwayByTheirPicture();
    void commaSeparatorIsUsedWhenSet_data();
    void commaSeparatorIsUsedWhenSet();
    void otherPicturesFollowTheirPlaces_data();
    void otherPicturesFollowTheirPlaces();
    void matchesTheExactDecimalExpansion();
};

// Each row gives one value and its text in three pictures: two integer places with two decimals,
// one with two, and one with three. The row names say on which side of the written decimal the
// stored double lies, because that decides the rounding.
void TestFormatFloat::moneyTextsRoundHalfAwayByTheirPicture_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("split");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("perPage");

    QTest::newRow("5.99") << 5.99 << "$05.99"
                          << "$5.99"
                          << "$5.990";
    QTest::newRow("0.5") << 0.5 << "$00.50"
                         << "$0.50"
                         << "$0.500";
    QTest::newRow("zero") << 0.0 << "$00.00"
                          << "$0.00"
                          << "$0.000";
    QTest::newRow("negative zero") << -0.0 << "$00.00"
                                   << "$0.00"
                                   << "$0.000";
    QTest::newRow("2.995 just above") << 2.995 << "$03.00"
                                      << "$3.00"
                                      << "$2.995";
    QTest::newRow("half of 19.99, just below 9.995") << 19.99 / 2 << "$09.99"
                                                     << "$9.99"
                                                     << "$9.995";
    QTest::newRow("1.005 just below") << 1.005 << "$01.00"
                                      << "$1.00"
                                      << "$1.005";
    QTest::newRow("2.675 just below") << 2.675 << "$02.67"
                                      << "$2.67"
                                      << "$2.675";
    // This double is exact, so it's a true tie. It goes away from zero to .13, where rounding to
    // even would give .12.
    QTest::newRow("0.125 exact") << 0.125 << "$00.13"
                                 << "$0.13"
                                 << "$0.125";
    QTest::newRow("0.0125") << 0.0125 << "$00.01"
                            << "$0.01"
                            << "$0.013";
    QTest::newRow("0.995 just below") << 0.995 << "$00.99"
                                      << "$0.99"
                                      << "$0.995";
    // The carry runs through both nines and makes the integer part longer than its places.
    QTest::newRow("99.995 just above") << 99.995 << "$100.00"
                                       << "$100.00"
                                       << "$99.995";
    QTest::newRow("123.456") << 123.456 << "$123.46"
                             << "$123.46"
                             << "$123.456";
    QTest::newRow("1000.005 decided by 18 digits") << 1000.005 << "$1000.01"
                                                   << "$1000.01"
                                                   << "$1000.005";
    QTest::newRow("-1.5") << -1.5 << "-$01.50"
                          << "-$1.50"
                          << "-$1.500";
    // The same value loses its sign where it rounds to zero and keeps it where the third decimal
    // survives.
    QTest::newRow("-0.001") << -0.001 << "$00.00"
                            << "$0.00"
                            << "-$0.001";
    QTest::newRow("-0.0005") << -0.0005 << "$00.00"
                             << "$0.00"
                             << "-$0.001";
    QTest::newRow("-0.005") << -0.005 << "-$00.01"
                            << "-$0.01"
                            << "-$0.005";
    QTest::newRow("smallest subnormal") << 5e-324 << "$00.00"
                                        << "$0.00"
                                        << "$0.000";
    // Doubles just under 10^18 are 128 apart when below 2^60, hence the 872 at the end. With 18
    // integer digits it is still laid out by the picture.
    QTest::newRow("just below 1e18") << std::nextafter(1e18, 0.0) << "$999999999999999872.00"
                                     << "$999999999999999872.00"
                                     << "$999999999999999872.000";
    QTest::newRow("just above -1e18") << std::nextafter(-1e18, 0.0) << "-$999999999999999872.00"
                                      << "-$999999999999999872.00"
                                      << "-$999999999999999872.000";
    QTest::newRow("1e18") << 1e18 << "1E18"
                          << "1E18"
                          << "1E18";
    QTest::newRow("-2.5e20") << -2.5e20 << "-2.5E20"
                             << "-2.5E20"
                             << "-2.5E20";
    QTest::newRow("1.5e20") << 1.5e20 << "1.5E20"
                            << "1.5E20"
                            << "1.5E20";
    QTest::newRow("15 digits") << 123456789012345678901.0 << "1.23456789012346E20"
                               << "1.23456789012346E20"
                               << "1.23456789012346E20";
    QTest::newRow("15-digit carry") << 999999999999999900000.0 << "1E21"
                                    << "1E21"
                                    << "1E21";
    QTest::newRow("DBL_MAX") << DBL_MAX << "1.79769313486232E308"
                             << "1.79769313486232E308"
                             << "1.79769313486232E308";
    QTest::newRow("-DBL_MAX") << -DBL_MAX << "-1.79769313486232E308"
                              << "-1.79769313486232E308"
                              << "-1.79769313486232E308";
}

void TestFormatFloat::moneyTextsRoundHalfAwayByTheirPicture()
{
    QFETCH(double, value);
    QFETCH(QString, split);
    QFETCH(QString, base);
    QFETCH(QString, perPage);
    const TFormatSettings dot = Settings(u'.');
    QCOMPARE(FormatFloat(u"$00.00", value, dot), split);
    QCOMPARE(FormatFloat(u"$0.00", value, dot), base);
    QCOMPARE(FormatFloat(u"$0.000", value, dot), perPage);
}

void TestFormatFloat::commaSeparatorIsUsedWhenSet_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("5.99") << "$00.00" << 5.99 << "$05,99";
    QTest::newRow("-1.5") << "$0.000" << -1.5 << "-$1,500";
    // The picture asks for no grouping, so the '.' held as the thousand separator must not appear.
    QTest::newRow("thousands, no group separator") << "$00.00" << 1234567.891 << "$1234567,89";
    QTest::newRow("1.5e20") << "$00.00" << 1.5e20 << "1,5E20";
    // No decimal digits are left, so the comma isn't used at all.
    QTest::newRow("1e18") << "$0.00" << 1e18 << "1E18";
}

void TestFormatFloat::commaSeparatorIsUsedWhenSet()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(picture, value, Settings(u',')), expected);
}

void TestFormatFloat::otherPicturesFollowTheirPlaces_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Rounding to even would give 2 here.
    QTest::newRow("no separator, half away") << "$0" << 2.5 << "$3";
    QTest::newRow("no separator, negative to zero") << "$0" << -0.4 << "$0";
    // Without an integer place a value below 1 shows no zero in front, but in the next row the
    // digits of 12 are still shown in full.
    QTest::newRow("no integer place") << "$.00" << 0.5 << "$.50";
    QTest::newRow("no integer place, above 1") << "$.00" << 12.345 << "$12.35";
    QTest::newRow("literal after") << "0.00 USD" << -1.5 << "-1.50 USD";
    // The literal keeps its place counted from the right: the last three integer digits go after
    // the blank and all the others in front of the first place.
    QTest::newRow("literal between places") << "0 000.0" << 1234567.0 << "1234 567.0";
    QTest::newRow("wide padding") << "$0000.0" << 7.25 << "$0007.3";
    // The 18-digit form itself: the exact value is 6.9899999999999788968...
    QTest::newRow("18 digits") << "0.00000000000000000" << 0x1.bf5c28f5c28dep+2 << "6.98999999999997890";
    // Exact ties at the 18th digit (19 significant digits ending in 5) go to the even digit.
    QTest::newRow("18-digit tie down") << "$0.00" << 1000000000000000.125 << "$1000000000000000.12";
    QTest::newRow("18-digit tie up") << "$0.00" << 1000000000000000.375 << "$1000000000000000.38";
}

void TestFormatFloat::otherPicturesFollowTheirPlaces()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloat(picture, value, Settings(u'.')), expected);
}

void TestFormatFloat::matchesTheExactDecimalExpansion()
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(0x5EEDF10A7ULL);
    std::vector<double> values{5e-324,
                               -5e-324,
                               2.5e-320,
                               DBL_MIN,
                               std::nextafter(DBL_MIN, 0.0),
                               DBL_MAX,
                               -DBL_MAX,
                               1e18,
                               std::nextafter(1e18, 0.0),
                               std::nextafter(1e18, 2e18),
                               1e-300,
                               1e300,
                               0.005,
                               0.0049999999999999999,
                               9.5e17,
                               1.0};

    // Any double of magnitude 10^-30 to 10^25.
    std::uniform_int_distribution<int> binaryExponent(-100, 83);
    for (int i = 0; i < 200000; ++i) {
        // 52 random bits scaled to a fraction below 1. Adding 1 is exact and gives a full mantissa
        // between 1 and 2.
        const auto fraction = static_cast<double>(random() >> 12) * 0x1p-52;
        const double magnitude = std::ldexp(1.0 + fraction, binaryExponent(random));
        values.push_back((random() & 1) != 0 ? -magnitude : magnitude);
    }
    // Amounts near a decimal with few digits, where the last shown decimal is decided.
    std::uniform_int_distribution<int> digitCount(1, 17);
    std::uniform_int_distribution<int> decimalShift(0, 8);
    std::uniform_int_distribution<int> ulps(-2, 2);
    for (int i = 0; i < 50000; ++i) {
        const auto limit = static_cast<std::uint64_t>(std::pow(10.0, digitCount(random)));
        const auto whole = static_cast<double>(random() % limit);
        double value = whole / std::pow(10.0, decimalShift(random));
        // Moves the value by up to two neighbouring doubles, up or down, so that both sides of a
        // rounding limit are met. A zero can't go below zero, as the downward target is 0.
        for (int step = ulps(random); step != 0; step += step > 0 ? -1 : 1)
            value = std::nextafter(value, step > 0 ? DBL_MAX : 0.0);
        values.push_back(value);
    }
    // Doubles with exactly 19 significant digits ending in 5: exact ties at the 18th digit.
    for (int i = 0; i < 20000; ++i) {
        // Setting the top bit gives a full 53-bit number and setting the lowest makes it odd.
        // Divided by 16, it has 15 integer digits and exactly four decimals, the last of which is
        // 5.
        const std::uint64_t mantissa = (random() >> 11) | (std::uint64_t{1} << 52) | 1;
        values.push_back(std::ldexp(static_cast<double>(mantissa), (random() & 1) != 0 ? -3 : -4));
    }

    const TFormatSettings dot = Settings(u'.');
    struct TPicture {
        int IntegerPlaces;
        int Decimals;
    };
    for (const double value : values) {
        const TExact exact = ExactExpansion(value);
        // Read from the sign bit, since a comparison with zero would miss negative zero.
        const bool negative = std::signbit(value);
        // The last picture shows all 18 digits of amounts below 10^18, whatever their size.
        const TPicture pictures[] = {{2, 2}, {1, 2}, {1, 3}, {1, std::max(1, 18 - exact.Point)}};
        // The last shape depends on the value: 5.99 has point 1 and gets 17 decimals, while 5e-324
        // has point -323 and gets 341. From 10^18 on, the minimum of 1 applies, though the
        // exponent form ignores it.
        for (const TPicture& shape : pictures) {
            const QString picture = QStringLiteral("$") + QString(shape.IntegerPlaces, u'0') + u'.'
                                    + QString(shape.Decimals, u'0');
            // The separator must match the one in the settings passed to FormatFloat.
            const QString expected = ReferenceText(exact, negative, shape.IntegerPlaces, shape.Decimals, '.');
            const QString actual = FormatFloat(picture, value, dot);
            if (actual != expected) {
                // The first mismatch ends the test. The digits are printed as 0.Digits with the
                // point as exponent, the same form TExact uses.
                QFAIL(qPrintable(QStringLiteral("double 0.%1E%2 (bits %3), picture %4: "
                                                "expected %5, got %6")
                                     .arg(QString::fromStdString(exact.Digits))
                                     .arg(exact.Point)
                                     .arg(Hex(value), picture, expected, actual)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
