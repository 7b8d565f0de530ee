#include "pricing/Money.h"

#include "platform/FormatFloat.h"
#include "platform/StrToFloat.h"

namespace vopra {

QString MoneyPicture(QStringView picture, const TTerms& terms)
{
    if (terms.PlainDollars() || !picture.startsWith(u'$'))
        return picture.toString();
    const QString digits = picture.sliced(1).toString();
    return terms.CurrencyAfter() ? digits + u' ' + terms.Currency() : terms.Currency() + digits;
}

QString MoneyText(QStringView picture, double amount, const TTerms& terms, const TFormatSettings& settings)
{
    if (terms.PlainDollars())
        return FormatFloat(picture, amount, settings);
    return FormatFloat(MoneyPicture(picture, terms), amount, settings);
}

std::optional<qint64> ShownCents(double amount)
{
    return RoundedUnits(amount, 2);
}

QString RemoveDollars(const QString& text)
{
    QString result = text;
    result.remove(QChar(u'$'), Qt::CaseSensitive);
    return result;
}

long double ReadPrice(const QString& text, const TFormatSettings& settings)
{
    return StrToFloat(RemoveDollars(text), settings);
}

long double ReadPrice(const QString& text, const TTerms& terms, const TFormatSettings& settings)
{
    if (terms.Currency() == u"$")
        return ReadPrice(text, settings);
    QString withoutSymbol = text;
    withoutSymbol.remove(terms.Currency(), Qt::CaseSensitive);
    return ReadPrice(withoutSymbol, settings);
}

} // namespace vopra
