/*
 * Turns entries of the constant key table into the strings that a catalogue file, a refusal or the
 * editor shows. A banded entry stands for a whole family of keys, so the functions that name,
 * caption or describe a key put the band's number in as they build the text. Wording with a range
 * takes its ends from the entry, from the caller or, for a field's hint, from the catalogue being
 * edited. Apart from two defaults parsed once and kept, nothing here holds state.
 */
#include "catalogue/CatalogueKeys.h"

#include "catalogue/CatalogueEdit.h"

#include "catalogue/Terms.h"

namespace vopra {

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QStringView View(std::u16string_view text)
{
    // Copies nothing, so the result is good only while the viewed characters live; the table's
    // literals last as long as the program.
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::span<const TCatalogueKey> AllCatalogueKeys()
{
    return CatalogueKeys;
}

QString KeyName(const TCatalogueKey& key, int band)
{
    // The flag alone tells a format's BasePrice from its band's: with band 3 they give "BasePrice"
    // and "Band3BasePrice". For a plain key the band is ignored.
    return key.Banded ? QStringLiteral("Band") + QString::number(band) + Text(key.Name) : Text(key.Name);
}

QString KeyCaption(const TCatalogueKey& key, int band)
{
    // "Band K From": the K, after "Band ", stands for the band.
    constexpr qsizetype K = 5;
    QString caption = Text(key.Caption);
    // Replaces by position, which holds because the header's static_assert makes every banded
    // caption begin "Band K ".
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
    // Both ends go in with one call, so a "%2" inside `first`, which may be text from the file, is
    // not itself replaced.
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
    // Parsed at the first call, then shared by reference. The dereference relies on the table's
    // default being a number that Parse takes, so an edit there must keep it one.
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

QString KeyWhatOf(const TCatalogueKey& key, int band)
{
    QString what = QString::fromStdU16String(std::u16string(key.What));
    // Searches for the words, as K has no fixed place here: for band 2, "that band K's BasePrice
    // covers" becomes "that band 2's BasePrice covers".
    if (key.Banded)
        what.replace(QStringLiteral("band K"), QStringLiteral("band %1").arg(band));
    return what;
}

QString KeyAllowedHint(const TCatalogueKey& key, const TCatalogueEdit& edit, const QString& section)
{
    const QString allowed = QString::fromStdU16String(std::u16string(key.Allowed));
    // Past this test come only entries with a placeholder and no range of their own: the low-price
    // rates and a format's MinPages and MaxPages. AllowedText(key) would word those as from 0 to
    // 0.
    if (!allowed.contains(u"%1") || key.Low != 0 || key.High != 0)
        return AllowedText(key);
    // The catalogue's own text of a [General] key, or what its absence counts as.
    const auto general = [&edit](std::u16string_view name) {
        const QString text =
            edit.Text(SectionName(TKeySection::General), QString::fromStdU16String(std::u16string(name)));
        if (!text.isEmpty())
            return text;
        for (const TCatalogueKey& entry : AllCatalogueKeys()) {
            if (entry.Section == TKeySection::General && entry.Name == name)
                return QString::fromStdU16String(std::u16string(entry.Default));
        }
        return QString();
    };
    if (key.Name == u"LowPriceDistributionRate") {
        const QString own = key.Section == TKeySection::Channel
                                ? edit.Text(section, QStringLiteral("DistributionRate"))
                                : QString();
        // A channel's low-price rate is bounded by that channel's own distribution rate; while
        // that is empty, and for [General] itself, the catalogue's rate or its default is shown.
        return AllowedText(key, own.isEmpty() ? general(u"DistributionRate") : own);
    }
    // With neither key in [General], the defaults give "a whole number from 100 to 500, within the
    // catalogue's page range".
    return AllowedText(key, general(u"MinPages"), general(u"MaxPages"));
}

} // namespace vopra
