#pragma once
// How far a shown money text may lie from the amount it shows: half a unit of its last digit,
// and the 18-digit form it is rounded from may add at most half a unit of the 18th digit.

#include "FuzzSupport.h"

#include "platform/FormatFloat.h"
#include "pricing/Money.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace vopra {

// The unit of the text's last digit: 10^-decimals for a money text, and for the general form
// ("1.5E20") the unit of its last significant digit.
inline long double LastDigitUnit(const QString& text, QChar separator, int decimals)
{
    const qsizetype e = text.indexOf(u'E');
    if (e < 0)
        return std::pow(10.0L, -decimals);
    const qsizetype sep = text.indexOf(separator);
    const qsizetype after = sep < 0 ? 0 : e - sep - 1;
    return std::pow(10.0L, text.mid(e + 1).toInt() - static_cast<int>(after));
}

// Checks the text FormatFloat gives for `value` under `picture`: its form, and that it reads
// back, through the program's own reading of a typed price, to within half a unit of its last
// digit. A text with a minus sign never shows zero.
inline void CheckMoneyText(QStringView picture, double value, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return;
    const QString text = FormatFloat(picture, value, settings);
    int decimals = 0;
    int places = 0;
    bool after = false;
    for (const QChar c : picture) {
        if (c == u'0')
            ++(after ? decimals : places);
        else if (c == u'.')
            after = true;
    }
    // The two forms for this picture and separator, compiled once.
    static QHash<QString, std::pair<QRegularExpression, QRegularExpression>> forms;
    const QString formKey = picture.toString() + settings.DecimalSeparator;
    if (!forms.contains(formKey)) {
        const QString sep = QRegularExpression::escape(QString(settings.DecimalSeparator));
        const QString prefix = QRegularExpression::escape(picture.left(picture.indexOf(u'0')).toString());
        forms.insert(
            formKey,
            {QRegularExpression(QStringLiteral("^-?") + prefix + QStringLiteral("\\d{%1,}").arg(places)
                                + (decimals > 0 ? sep + QStringLiteral("\\d{%1}").arg(decimals) : QString())
                                + QStringLiteral("$")),
             QRegularExpression(QStringLiteral("^-?\\d(") + sep + QStringLiteral("\\d{1,14})?E\\d+$"))});
    }
    const auto& [money, general] = forms[formKey];
    const bool isGeneral = general.match(text).hasMatch();
    FUZZ_CHECK(money.match(text).hasMatch() || (isGeneral && std::fabs(value) >= 1e18), "%s of %a is \"%s\"",
               qPrintable(picture.toString()), value, qPrintable(text));

    const long double read = ReadPrice(text, settings);
    const long double v = value;
    const long double unit = LastDigitUnit(text, settings.DecimalSeparator, decimals);
    const long double off = std::fabs(read - v);
    const long double allowed = unit / 2 + std::fabs(v) * 1e-17L;
    FUZZ_CHECK(off <= allowed, "\"%s\" reads back as %La, %La from %a (unit %Lg)", qPrintable(text), read,
               off, value, unit);
    if (text.startsWith(u'-'))
        FUZZ_CHECK(read < 0, "\"%s\" shows a signed zero for %a", qPrintable(text), value);
}

} // namespace vopra
