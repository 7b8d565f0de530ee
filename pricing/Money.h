#pragma once
// The money texts the program shows and the reading of a typed price.

#include "platform/FormatSettings.h"

#include <QString>
#include <QStringView>

namespace vopra {

// The five amounts of the price split.
inline constexpr QStringView SplitPicture = u"$00.00";
// A format's print cost of 100 pages.
inline constexpr QStringView BasePricePicture = u"$0.00";
// A format's print cost of each further page.
inline constexpr QStringView PricePerPagePicture = u"$0.000";

// The text without any U+0024; every other character, the full-width dollar sign included, stays.
QString RemoveDollars(const QString& text);

// The text's value after dollar removal. An invalid text raises EConvertError naming the text
// as it was after the removal.
long double ReadPrice(const QString& text, const TFormatSettings& settings = FormatSettings);

} // namespace vopra
