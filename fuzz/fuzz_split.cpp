// The price split and its texts for any page count, format prices and sale price: the result is
// either the overflow error or four finite amounts whose texts read back within half a cent;
// the distribution fees are exactly half the price, and the service's and the author's shares
// keep the 20 to 80 ratio and the sign of what remains.

#include "MoneyText.h"

#include "platform/Exceptions.h"
#include "pricing/PriceSplit.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace vopra;

namespace {

template <class T>
T Take(const std::uint8_t*& data, size_t& size)
{
    T value{};
    const size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void CheckText(const QString& text, double amount, const TFormatSettings& settings)
{
    FUZZ_CHECK(text == FormatFloat(SplitPicture, amount, settings), "\"%s\" is not the text of %a",
               qPrintable(text), amount);
    CheckMoneyText(SplitPicture, amount, settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const auto pages = Take<qint32>(data, size);
    TBook book;
    book.BasePrice = Take<double>(data, size);
    book.PricePerPage = Take<double>(data, size);
    const auto total = Take<double>(data, size);
    const auto flags = Take<std::uint8_t>(data, size);
    TFormatSettings settings;
    settings.DecimalSeparator = (flags & 1) != 0 ? u',' : u'.';
    settings.ThousandSeparator = (flags & 1) != 0 ? u'.' : u',';
    const TBook* format = (flags & 2) != 0 ? nullptr : &book;
    // The program holds no infinite or NaN amount: the decimal rule refuses them.
    const bool finite =
        std::isfinite(book.BasePrice) && std::isfinite(book.PricePerPage) && std::isfinite(total);

    TSplitTexts texts;
    try {
        texts = SplitTexts(pages, format, total, TTerms(), settings);
    } catch (const EOverflow& e) {
        FUZZ_CHECK(e.Message == QStringLiteral("Floating point overflow"), "%s", e.what());
        return 0;
    }
    if (!finite)
        return 0;

    // Halving is exact but for the last bit of a subnormal, which rounds to even either way.
    const double half = total / 2;
    CheckText(texts.SalePrice, total, settings);
    if (!format) {
        FUZZ_CHECK(texts.PrintCost.isEmpty() && texts.ServiceShare.isEmpty() && texts.YourMake.isEmpty(),
                   "a split shown without a format");
        CheckText(texts.DistributionFees, half, settings);
        return 0;
    }

    const TPriceSplit split = SplitPrice(pages, book, total, TTerms());
    FUZZ_CHECK(std::isfinite(split.NewBase) && std::isfinite(split.NewDist) && std::isfinite(split.NewVopra)
                   && std::isfinite(split.NewYou),
               "an amount beyond a double without EOverflow");
    FUZZ_CHECK(split.NewDist == half, "fees %a for the price %a", split.NewDist, total);
    FUZZ_CHECK(std::signbit(split.NewYou) == std::signbit(split.NewVopra) || split.NewYou == 0
                   || split.NewVopra == 0,
               "shares of opposite signs: %a and %a", split.NewYou, split.NewVopra);
    const long double you = split.NewYou;
    const long double vopra = split.NewVopra;
    const long double slack = (std::fabs(you) + 4 * std::fabs(vopra)) * 0x1p-50L + 0x1p-1070L;
    FUZZ_CHECK(std::fabs(you - 4 * vopra) <= slack, "shares %a and %a are not 80 to 20", split.NewYou,
               split.NewVopra);
    CheckText(texts.PrintCost, split.NewBase, settings);
    CheckText(texts.DistributionFees, split.NewDist, settings);
    CheckText(texts.ServiceShare, split.NewVopra, settings);
    CheckText(texts.YourMake, split.NewYou, settings);
    return 0;
}
