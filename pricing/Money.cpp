#include "pricing/Money.h"

#include "platform/StrToFloat.h"

namespace vopra {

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

} // namespace vopra
