#pragma once
// The money texts the program shows and the reading of a typed price.

#include "catalogue/Terms.h"
#include "platform/FormatSettings.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vopra {

// The five amounts of the price split.
inline constexpr QStringView SplitPicture = u"$00.00";
// A format's print cost of the pages its base price covers.
inline constexpr QStringView BasePricePicture = u"$0.00";
// A format's print cost of each further page.
inline constexpr QStringView PricePerPagePicture = u"$0.000";

// The picture in the terms' currency: the "$" that begins `picture` becomes the catalogue's
// symbol, before the amount or after it with a space ("€00.00", "00.00 €"). The program's own
// terms keep the picture as it is.
QString MoneyPicture(QStringView picture, const TTerms& terms);

// The amount's text by the picture in the terms' currency: "-" before a symbol in front
// ("-€01.20"), and from 10^18 on the general number form without a symbol, as FormatFloat writes.
QString MoneyText(QStringView picture, double amount, const TTerms& terms, const TFormatSettings& settings);

// What the amount shows in whole cents by a two-decimal picture, worked out from the number as
// FormatFloat rounds it, whatever the currency or separator; nullopt from 10^18 on (the general
// form), for NAN and INF, and where the cents do not fit in qint64.
std::optional<qint64> ShownCents(double amount);

// Whole cents as a two-decimal picture ("$00.00", "$0.00") in the terms' currency writes them,
// exactly for every qint64: "-" before a symbol in front, the picture's least number of digits
// before the separator, no grouping. For amounts that are not worked out as doubles, such as
// copies times a price.
QString CentsText(QStringView picture, qint64 cents, const TTerms& terms, const TFormatSettings& settings);

// The text without any U+0024; every other character, the full-width dollar sign included, stays.
QString RemoveDollars(const QString& text);

// The text's value after dollar removal. An invalid text raises EConvertError naming the text
// as it was after the removal.
long double ReadPrice(const QString& text, const TFormatSettings& settings);
// The same where the catalogue's symbol, when it has one of its own, is taken away too, so a
// price is typed with either.
long double ReadPrice(const QString& text, const TTerms& terms, const TFormatSettings& settings);

} // namespace vopra
