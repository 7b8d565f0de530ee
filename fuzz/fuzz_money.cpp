// The money texts: every amount under the three pictures and both separators reads back within
// half a unit of its last digit; a typed price text reads by the decimal rule once its dollar
// signs are gone, and a refused one raises EConvertError naming the text without them.

#include "MoneyText.h"

#include "platform/Exceptions.h"
#include "platform/StrToFloat.h"

#include <cstdint>
#include <cstring>

using namespace vopra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // An amount from the first eight bytes, then a typed text from the rest.
    double amount = 0;
    std::memcpy(&amount, data, size < sizeof amount ? size : sizeof amount);
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        settings.ThousandSeparator = separator == u'.' ? u',' : u'.';
        for (const QStringView picture : {SplitPicture, BasePricePicture, PricePerPagePicture})
            CheckMoneyText(picture, amount, settings);
    }

    const size_t skip = size < sizeof amount ? size : sizeof amount;
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data + skip), static_cast<qsizetype>(size - skip));
    QString withoutDollars;
    for (const QChar c : typed)
        if (c != u'$')
            withoutDollars += c;
    FUZZ_CHECK(RemoveDollars(typed) == withoutDollars, "RemoveDollars(\"%s\")", qPrintable(typed));
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        TFormatSettings settings;
        settings.DecimalSeparator = separator;
        long double expected = 0;
        const bool valid = TryStrToFloat(withoutDollars, expected, settings);
        try {
            const long double read = ReadPrice(typed, settings);
            FUZZ_CHECK(valid && std::memcmp(&read, &expected, 10) == 0, "ReadPrice(\"%s\")",
                       qPrintable(typed));
        } catch (const EConvertError& e) {
            FUZZ_CHECK(!valid, "ReadPrice(\"%s\") refused a valid text", qPrintable(typed));
            FUZZ_CHECK(e.Message
                           == QStringLiteral("'") + withoutDollars
                                  + QStringLiteral("' is not a valid floating point value"),
                       "message %s", e.what());
        }
    }
    return 0;
}
