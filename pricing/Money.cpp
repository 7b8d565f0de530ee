/*
 * Writes amounts as money texts and reads typed prices back, both under a catalogue's terms.
 * Amounts held as doubles get the currency put into their picture and then go to FormatFloat,
 * while whole cents are written digit by digit with integer arithmetic. Reading strips the
 * currency signs and leaves the parsing to StrToFloat.
 */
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

QString CentsText(QStringView picture, qint64 cents, const TTerms& terms, const TFormatSettings& settings)
{
    // The digits of the magnitude, from the unsigned value so that the lowest qint64 has one too.
    const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    QString digits = QString::number(magnitude / 100);
    // For "$00.00" the least is two digits, so 120 cents give "1", padded to "01" and written
    // "01.20". A picture without a point gives -1 here, and left(-1) is then the whole picture.
    const qsizetype separator = picture.indexOf(u'.');
    const qsizetype leastDigits = picture.left(separator).count(u'0');
    if (digits.size() < leastDigits)
        digits.prepend(QString(leastDigits - digits.size(), u'0'));
    const quint64 hundredths = magnitude % 100;
    QString amount = digits + settings.DecimalSeparator + QChar(u'0' + static_cast<char16_t>(hundredths / 10))
                     + QChar(u'0' + static_cast<char16_t>(hundredths % 10));
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    if (terms.CurrencyAfter())
        return sign + amount + u' ' + terms.Currency();
    return sign + terms.Currency() + amount;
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
    // The catalogue's symbol has to go before the dollars: one that itself holds a dollar sign,
    // such as "C$", would no longer match once that sign was taken out.
    QString withoutSymbol = text;
    withoutSymbol.remove(terms.Currency(), Qt::CaseSensitive);
    return ReadPrice(withoutSymbol, settings);
}

} // namespace vopra
