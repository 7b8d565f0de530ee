#include "catalogue/CatalogueKeys.h"

#include "catalogue/Terms.h"

namespace vopra {

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QStringView View(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::span<const TCatalogueKey> AllCatalogueKeys()
{
    return CatalogueKeys;
}

QString KeyName(const TCatalogueKey& key, int band)
{
    return key.Banded ? QStringLiteral("Band") + QString::number(band) + Text(key.Name) : Text(key.Name);
}

QString KeyCaption(const TCatalogueKey& key, int band)
{
    // "Band K From": the K, after "Band ", stands for the band.
    constexpr qsizetype K = 5;
    QString caption = Text(key.Caption);
    return key.Banded ? caption.replace(K, 1, QString::number(band)) : caption;
}

QString SectionStem(TKeySection section)
{
    switch (section) {
    case TKeySection::General: return QStringLiteral("General");
    case TKeySection::Book: return QStringLiteral("Book");
    case TKeySection::Channel: return QStringLiteral("Channel");
    }
    return {};
}

QString SectionName(TKeySection section, qint64 number)
{
    return section == TKeySection::General ? SectionStem(section)
                                           : SectionStem(section) + QString::number(number);
}

QString AllowedText(const TCatalogueKey& key)
{
    return AllowedText(key, QString::number(key.Low), QString::number(key.High));
}

QString AllowedText(const TCatalogueKey& key, const QString& first, const QString& second)
{
    const QString allowed = Text(key.Allowed);
    if (!allowed.contains(u"%1"))
        return allowed;
    return allowed.contains(u"%2") ? allowed.arg(first, second) : allowed.arg(first);
}

QString DefaultServiceName()
{
    return Text(CatalogueKey(TKeySection::General, u"Service").Default);
}

QString DefaultCurrency()
{
    return Text(CatalogueKey(TKeySection::General, u"Currency").Default);
}

const TDecimal& DefaultDistributionRate()
{
    static const TDecimal rate =
        *TDecimal::Parse(View(CatalogueKey(TKeySection::General, u"DistributionRate").Default));
    return rate;
}

const TDecimal& DefaultAuthorShare()
{
    static const TDecimal share =
        *TDecimal::Parse(View(CatalogueKey(TKeySection::General, u"AuthorShare").Default));
    return share;
}

} // namespace vopra
