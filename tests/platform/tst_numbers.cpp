/*
 * Checks the conversion of text to 32-bit integers and to extended-precision floating point, row
 * by row against exact expected values. Each test that has a table reads its row's text, validity
 * and expected result, then runs the converters on them. Floating results are compared bit by bit,
 * so a value that is off by one unit in the last place or has the wrong sign of zero fails. The
 * number format is passed as an argument, sometimes from the global FormatSettings, which is put
 * back after each run so that rows and tests do not affect one another.
 */
#include "platform/Exceptions.h"
#include "platform/StrToFloat.h"
#include "platform/StrToInt.h"

#include <QtTest>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstring>

using namespace vopra;

// Lets a long double be held in a test table column, where Qt Test stores values by metatype;
// addColumn, the row data and QFETCH all rely on it.
Q_DECLARE_METATYPE(long double)

namespace {

// Compares the ten bytes of the extended format, so that the sign of zero and the last
// significand bit both count.
bool SameExtended(long double a, long double b)
{
    // The type takes more than ten bytes in memory, and the rest is padding with no defined
    // content, so comparing sizeof bytes could fail for equal values. The == operator would not do
    // either, as it holds -0 equal to 0.
    return std::memcmp(&a, &b, 10) == 0;
}

// Shows the bits for a failure message, since two neighbouring values often print alike in
// decimal. The low eight bytes are the significand and the next two hold sign and exponent: 1
// gives sign/exponent 3fff and significand 8000000000000000, and -0 gives 8000 and 0.
QByteArray ExtendedBits(long double value)
{
    quint64 significand = 0;
    quint16 signAndExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return "sign/exponent " + QByteArray::number(signAndExponent, 16) + " significand "
           + QByteArray::number(significand, 16);
}

#define VERIFY_EXTENDED(actual, expected)                                                                    \
    QVERIFY2(SameExtended((actual), (expected)),                                                             \
             ("got " + ExtendedBits(actual) + ", want " + ExtendedBits(expected)).constData())

// 1 + 2^-64, written out exactly: the halfway point between 1 and the next extended value.
const QString HalfwayAfterOne =
    QStringLiteral("1.0000000000000000000542101086242752217003726400434970855712890625");
// 0x8000000000000001 is 2^63 + 1, so scaled by 2^-63 it is 1 + 2^-63, one unit in the last place
// above 1.
constexpr long double NextAfterOne = 0x8000000000000001p-63L;

QString Repeated(char digit, qsizetype count)
{
    return QString(count, QLatin1Char(digit));
}

} // namespace

// Qt Test runs each private slot as a test and fills its table first from the slot of the same
// name ending in _data. The two names must stay in step, and each row must stream its values in
// the order and types of the columns.
class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early, so a changed separator cannot leak into the next run.
    void cleanup() { FormatSettings = TFormatSettings(); }

    void integerSyntaxAcceptsDecimalAndHexadecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");

        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("plain") << "123" << true << 123;
        // Read as octal, 0123 would give 83.
        QTest::newRow("leading zero is not octal") << "0123" << true << 123;
        QTest::newRow("many leading zeros") << "000000000002147483647" << true << INT_MAX;
        QTest::newRow("leading spaces") << "   42" << true << 42;
        QTest::newRow("plus") << "+42" << true << 42;
        QTest::newRow("minus") << "-42" << true << -42;
        QTest::newRow("spaces then minus") << "  -42" << true << -42;
        QTest::newRow("minus zero") << "-0" << true << 0;
        QTest::newRow("max") << "2147483647" << true << INT_MAX;
        QTest::newRow("min") << "-2147483648" << true << INT_MIN;
        QTest::newRow("0x") << "0x1A" << true << 26;
        QTest::newRow("0X lower digits") << "0X1a" << true << 26;
        QTest::newRow("dollar") << "$1a" << true << 26;
        QTest::newRow("lone x") << "x1A" << true << 26;
        QTest::newRow("lone X") << "X1a" << true << 26;
        QTest::newRow("plus lone x") << "+x1A" << true << 26;
        QTest::newRow("minus 0x") << "-0x10" << true << -16;
        QTest::newRow("spaces dollar") << "  $10" << true << 16;
        QTest::newRow("hex zero") << "0x0" << true << 0;
        QTest::newRow("hex max positive") << "$7FFFFFFF" << true << INT_MAX;
        // Hexadecimal digits state the 32 bits themselves, so eight F digits are -1 and not an
        // overflow; a minus sign then negates that, giving 1 in the next row.
        QTest::newRow("hex all ones") << "$FFFFFFFF" << true << -1;
        QTest::newRow("minus hex all ones") << "-$FFFFFFFF" << true << 1;
        QTest::newRow("hex top bit") << "$80000000" << true << INT_MIN;
        // Negating the lowest value wraps to itself in 32 bits: 0 - 0x80000000 is again
        // 0x80000000.
        QTest::newRow("minus hex top bit") << "-$80000000" << true << INT_MIN;
        // Only significant digits count towards the limit of eight, so leading zeros may go on
        // past it.
        QTest::newRow("hex leading zeros beyond eight") << "$00000000000FF" << true << 255;

        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("spaces only") << "   " << false << 0;
        QTest::newRow("lone plus") << "+" << false << 0;
        QTest::newRow("lone minus") << "-" << false << 0;
        // The decimal form is held to the signed range, unlike the hexadecimal one: this number is
        // $80000000, which is accepted above as INT_MIN.
        QTest::newRow("above max") << "2147483648" << false << 0;
        QTest::newRow("below min") << "-2147483649" << false << 0;
        QTest::newRow("far above 64 bits") << "99999999999999999999999" << false << 0;
        // This is 2^32, the first value that needs a 33rd bit.
        QTest::newRow("hex nine digits") << "$100000000" << false << 0;
        QTest::newRow("0x alone") << "0x" << false << 0;
        QTest::newRow("dollar alone") << "$" << false << 0;
        QTest::newRow("x alone") << "x" << false << 0;
        QTest::newRow("minus dollar alone") << "-$" << false << 0;
        QTest::newRow("trailing space") << "42 " << false << 0;
        QTest::newRow("letter after digits") << "42x" << false << 0;
        QTest::newRow("inner space") << "4 2" << false << 0;
        QTest::newRow("tab before") << "\t42" << false << 0;
        QTest::newRow("two signs") << "+-42" << false << 0;
        QTest::newRow("space after sign") << "- 42" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        QTest::newRow("bad hex digit") << "0x1G" << false << 0;
        QTest::newRow("sign after dollar") << "$-1" << false << 0;
        QTest::newRow("sign after 0x") << "0x+1" << false << 0;
        QTest::newRow("two prefixes") << "0x$1" << false << 0;
        // The prefix allows a single zero before the x, though a decimal number may start with
        // many.
        QTest::newRow("00x") << "00x1" << false << 0;
        // These are 4 and 2 by their Unicode digit values, so a test such as QChar::isDigit would
        // let them through; only ASCII digits count.
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0664\u0662") << false << 0;
        QTest::newRow("fullwidth digit") << QStringLiteral("\uFF14") << false << 0;
    }
    void integerSyntaxAcceptsDecimalAndHexadecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);

        qint32 converted = 0;
        // For a rejected text only the return value is checked, not what the call leaves in
        // converted.
        QCOMPARE(TryStrToInt(text, converted), valid);
        if (valid)
            QCOMPARE(converted, value);
        // 77 is none of the valid rows' values, so it shows that the fallback was taken.
        QCOMPARE(StrToIntDef(text, 77), valid ? value : 77);
    }

    void decimalTextIsCorrectlyRounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<long double>("value");

        // Hexadecimal literals give all 64 bits of the significand, so the expected value does not
        // hang on how the compiler rounds a decimal one. Here the top three bits, 101, are the
        // integer part 5.
        const long double price = 0xbfae147ae147ae14p-61L; // 5.99
        auto valid = [&](const char* name, const QString& text, long double value, QChar separator = u'.') {
            QTest::newRow(name) << text << separator << true << value;
        };
        // The zero only fills the value column; rejected rows never compare it.
        auto invalid = [&](const char* name, const QString& text, QChar separator = u'.') {
            QTest::newRow(name) << text << separator << false << 0.0L;
        };

        valid("price", "5.99", price);
        valid("leading zero", "05.99", price);
        valid("plus", "+5.99", price);
        valid("spaces around", "   5.99  ", price);
        valid("spaces and plus", "  +5.99 ", price);
        valid("minus", "-5.99", -price);
        valid("no integer digits", ".5", 0.5L);
        valid("no fraction digits", "5.", 5.0L);
        valid("lone separator", ".", 0.0L);
        valid("exponent", "1e2", 100.0L);
        valid("exponent with sign", "1E+2", 100.0L);
        valid("integer", "100", 100.0L);
        valid("negative exponent", "1e-2", 0xa3d70a3d70a3d70ap-70L);
        // An exponent mark with no digits after it, signed or not, counts as exponent zero.
        valid("exponent without digits", "1e", 1.0L);
        valid("exponent with plus only", "1e+", 1.0L);
        valid("exponent with minus only", "1e-", 1.0L);
        // A separator alone is enough of a number to carry an exponent, while "e5" with nothing
        // before the mark is rejected below.
        valid("separator then exponent", ".e5", 0.0L);
        valid("exponent leading zeros", "1e0000000000499", 0xc7c265ea160544acp1594L);
        valid("beyond a double", "1e400", 0xda763fc8cb9ff9e6p1265L);
        valid("near the top", "1e4932", 0xd72cb2a95c7ef6cdp16320L);
        // The cut between the largest value and overflow lies halfway to 2^16384, between the
        // digits ending in 505 and 506. This text is just under it and rounds down; the one ending
        // in 506 is rejected below.
        valid("rounds down to the largest", "1.18973149535723176505e4932", LDBL_MAX);

        valid("zero", "0", 0.0L);
        valid("zeros", "000.000", 0.0L);
        valid("negative zero", "-0", -0.0L);
        valid("negative lone separator", "-.", -0.0L);
        valid("zero with the largest exponent", "-0e4999", -0.0L);

        // Each of these differs from a digit-by-digit sum or a scaled integer.
        valid("one tenth", "0.1", 0xcccccccccccccccdp-67L);
        valid("25-digit fraction", "0.1234567890123456789012345", 0xfcd6e9ba37b2f8e2p-67L);
        // The number is 100000 * 2^64 + 112345. Extended values are 2^17 = 131072 apart at this
        // size, so the remainder is more than half a step and the significand ends in 1.
        valid("25-digit integer", "1844674407370955161712345", 0xc350000000000001p17L);
        // Above 2^64 the values are 2 apart. 2^64 + 1 lies midway between significands ending in 0
        // and 1 and goes down to the even one; 2^64 + 3 in the next row lies between 1 and 2 and
        // goes up to 2.
        valid("halfway rounds down to even", "18446744073709551617", 0x8000000000000000p1L);
        valid("halfway rounds up to even", "18446744073709551619", 0x8000000000000002p1L);
        valid("halfway after one", HalfwayAfterOne, 1.0L);
        valid("just above halfway", HalfwayAfterOne + "1", NextAfterOne);

        // The smallest subnormal, 2^-16445, is about 3.645e-4951. This text is about 2.74 of those
        // steps and becomes 3; 1.9e-4951 is about 0.52 and becomes 1; 1.8e-4951 is about 0.49 and
        // becomes 0. Underflow is therefore a valid result, whereas overflow is an error.
        valid("subnormal", "1e-4950", 0x3p-16445L);
        valid("smallest subnormal", "1.9e-4951", 0x1p-16445L);
        valid("below half the smallest", "1.8e-4951", 0.0L);
        valid("negative below half the smallest", "-1.8e-4951", -0.0L);

        valid("comma separator", "5,99", price, u',');
        valid("comma lone separator", ",", 0.0L, u',');
        valid("comma with exponent", "1,5e1", 15.0L, u',');
        valid("arabic separator", QStringLiteral("5\u066B99"), price, QChar(0x066B));

        invalid("comma under full stop", "5,99");
        invalid("group separator", "1,234.50");
        invalid("full stop under comma", "5.99", u',');
        invalid("group separator under comma", "1.234,50", u',');
        invalid("beyond the range", "1e4999");
        invalid("just beyond the largest", "1.18973149535723176506e4932");
        invalid("above the range", "1.2e4932");
        // The exponent's limit is one of syntax and not of size: 0e5000 is rejected as well,
        // though its value would be zero, while -0e4999 above is read.
        invalid("exponent digit left over", "1e5000");
        invalid("negative exponent digit left over", "1e-5000");
        invalid("zero with exponent digit left over", "0e5000");
        invalid("empty", "");
        invalid("spaces only", "   ");
        invalid("lone plus", "+");
        invalid("lone minus", "-");
        invalid("exponent alone", "e5");
        invalid("tab before", "\t5.99");
        invalid("tab after", "5.99\t");
        invalid("line break after", "5.99\n");
        invalid("no-break space", QStringLiteral("\u00A05.99"));
        invalid("two signs", "+-5.99");
        invalid("two minus signs", "--5.99");
        invalid("space after sign", "- 5.99");
        invalid("inner space", "5 99");
        invalid("space in fraction", "5.9 9");
        invalid("space before exponent", "1 e2");
        invalid("space in exponent", "1e 2");
        invalid("two separators", "5..99");
        invalid("fractional exponent", "1e2.5");
        invalid("two exponent signs", "1e+-2");
        invalid("letters", "abc");
        invalid("letter after digits", "5x");
        invalid("dollar", "$5.99");
        invalid("INF", "INF");
        invalid("inf", "inf");
        invalid("NAN", "NAN");
        invalid("hexadecimal", "0x10");
        invalid("arabic-indic digit", QStringLiteral("\u0665"));
        invalid("fullwidth digit", QStringLiteral("\uFF15"));
        invalid("arabic separator under full stop", QStringLiteral("5\u066B99"));
    }
    void decimalTextIsCorrectlyRounded()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(bool, valid);
        QFETCH(long double, value);

        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        // The group separator is the other common mark, so the rows with grouped digits show that
        // even the configured group separator is refused when reading.
        settings.ThousandSeparator = separator == u',' ? u'.' : u',';

        // No row expects 12345, so a call that reports success without storing a result fails the
        // comparison.
        long double converted = 12345.0L;
        QCOMPARE(TryStrToFloat(text, converted, settings), valid);
        if (valid) {
            VERIFY_EXTENDED(converted, value);
            VERIFY_EXTENDED(StrToFloat(text, settings), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(text, settings));
        }
    }

    void conversionErrorQuotesTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma") << "5,99"
                               << "'5,99' is not a valid floating point value";
        QTest::newRow("group") << "1,234.50"
                               << "'1,234.50' is not a valid floating point value";
        QTest::newRow("empty") << ""
                               << "'' is not a valid floating point value";
        // The message quotes the text as given, including the spaces that reading itself would
        // skip.
        QTest::newRow("spaces kept") << "  5 x "
                                     << "'  5 x ' is not a valid floating point value";
        // A text that looks like a directive of printf or QString::arg must come out unchanged,
        // not be filled in or dropped.
        QTest::newRow("format directives") << "%s%d"
                                           << "'%s%d' is not a valid floating point value";
        QTest::newRow("numbered directive") << "%1"
                                            << "'%1' is not a valid floating point value";
    }
    void conversionErrorQuotesTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Caught by hand because the message is to be compared; QFAIL is reached only if no
        // exception was thrown.
        try {
            StrToFloat(text, FormatSettings);
            QFAIL("no conversion error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message, message);
        }
    }

    // The same text is refused under one separator and read under the other within one run, so a
    // reader that kept the separator from an earlier call would fail here.
    void readingUsesTheCurrentSettings()
    {
        FormatSettings.DecimalSeparator = u',';
        VERIFY_EXTENDED(StrToFloat(QStringLiteral("5,99"), FormatSettings), 0xbfae147ae147ae14p-61L);
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(QStringLiteral("5.99"), FormatSettings));
        FormatSettings.DecimalSeparator = u'.';
        VERIFY_EXTENDED(StrToFloat(QStringLiteral("5.99"), FormatSettings), 0xbfae147ae147ae14p-61L);
    }

    void readingIgnoresTheProcessLocale()
    {
        // setlocale returns a pointer into storage that later calls may overwrite, so the name is
        // copied before the locale is changed.
        const QByteArray previous = std::setlocale(LC_ALL, nullptr);
        const char* commaLocale = nullptr;
        // Locale names differ between systems, so the first one installed is taken. A failed
        // setlocale leaves the locale as it was, which is why the skip below has nothing to
        // restore.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                commaLocale = name;
                break;
            }
        }
        if (!commaLocale)
            QSKIP("no locale with a comma separator is installed");
        long double converted = 0.0L;
        const bool read = TryStrToFloat(u"5.99", converted, TFormatSettings());
        // The locale goes back before the checks, since a failing QVERIFY returns at once and
        // would leave the comma locale set for later tests. A reader built on strtold would stop
        // at the full stop under that locale and see only 5.
        std::setlocale(LC_ALL, previous.constData());
        QVERIFY(read);
        VERIFY_EXTENDED(converted, 0xbfae147ae147ae14p-61L);
    }

    void longDigitStringsRoundCorrectly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<long double>("value");

        // With nothing but zeros after it the value is still an exact tie and goes to the even
        // neighbour, 1. In the two rows after this a final 1 breaks the tie upwards, so no digit
        // may be cut off, however far along it stands.
        QTest::newRow("halfway, long zero tail") << HalfwayAfterOne + Repeated('0', 10000) << true << 1.0L;
        QTest::newRow("halfway, last of 10,000 digits decides")
            << HalfwayAfterOne + Repeated('0', 10000) + "1" << true << NextAfterOne;
        QTest::newRow("halfway, last of 30,000 digits decides")
            << HalfwayAfterOne + Repeated('0', 30000) + "1" << true << NextAfterOne;
        // The last digit of the halfway point is lowered from 5 to 4 and followed by nines, so the
        // value stays below the tie and rounds down to 1. Rounding the digits first to a shorter
        // decimal would turn it into the tie or more.
        QTest::newRow("just below halfway, 30,000 digits")
            << QStringLiteral("1.0000000000000000000542101086242752217003726400434970855712890624")
                   + Repeated('9', 30000)
            << true << 1.0L;
        QTest::newRow("10,000 nines after the separator") << "0." + Repeated('9', 10000) << true << 1.0L;
        QTest::newRow("million threes") << "0." + Repeated('3', 1000000) << true << 0xaaaaaaaaaaaaaaabp-65L;
        // The digits alone make 10^5000, beyond the largest value, but the exponent brings them to
        // 10. The range may be judged only after both are combined: in the next row 10^9999 *
        // 10^-4999 is 10^5000 and is rejected.
        QTest::newRow("long integer brought down by the exponent")
            << "1" + Repeated('0', 5000) + "e-4999" << true << 10.0L;
        QTest::newRow("long integer beyond the range")
            << "1" + Repeated('0', 9999) + "e-4999" << false << 0.0L;
        // The fraction is 10^-5000, which would be zero if rounded by itself; times 10^4999 it is
        // 0.1.
        QTest::newRow("long leading zeros brought up by the exponent")
            << "0." + Repeated('0', 4999) + "1e4999" << true << 0xcccccccccccccccdp-67L;
        QTest::newRow("far below the range") << "-0." + Repeated('0', 100000) + "1" << true << -0.0L;
    }
    void longDigitStringsRoundCorrectly()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(long double, value);

        long double converted = 12345.0L;
        QCOMPARE(TryStrToFloat(text, converted, TFormatSettings()), valid);
        if (valid)
            VERIFY_EXTENDED(converted, value);
    }
};

// The conversions need no window system, so the tests run with a QCoreApplication. The moc output
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
