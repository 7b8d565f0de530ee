#include "catalogue/Lengths.h"

#include <array>

namespace vopra {

namespace {

// The unit a text writes, by its ASCII letters in any case: no other character stands for one.
std::optional<TLengthUnit> UnitOf(QStringView text)
{
    if (text.size() != 2)
        return std::nullopt;
    std::array<char16_t, 2> letters{};
    for (qsizetype i = 0; i < 2; ++i) {
        const char16_t c = text[i].unicode();
        letters[static_cast<std::size_t>(i)] = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    if (letters == std::array<char16_t, 2>{u'i', u'n'})
        return TLengthUnit::Inch;
    if (letters == std::array<char16_t, 2>{u'm', u'm'})
        return TLengthUnit::Millimetre;
    if (letters == std::array<char16_t, 2>{u'c', u'm'})
        return TLengthUnit::Centimetre;
    return std::nullopt;
}

bool IsBy(QChar c)
{
    return c == u'x' || c == u'X' || c == u'\u00D7';
}

// The inches of one unit, exactly.
const mpq_class& InchesPer(TLengthUnit unit)
{
    static const mpq_class inch(1), millimetre(5, 127), centimetre(50, 127);
    switch (unit) {
    case TLengthUnit::Inch: return inch;
    case TLengthUnit::Millimetre: return millimetre;
    case TLengthUnit::Centimetre: return centimetre;
    }
    return inch;
}

} // namespace

std::optional<TLength> ParseLength(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.size() < 2)
        return std::nullopt;
    const std::optional<TLengthUnit> unit = UnitOf(trimmed.last(2));
    if (!unit)
        return std::nullopt;
    const std::optional<TDecimal> value = TDecimal::Parse(trimmed.chopped(2).trimmed());
    if (!value)
        return std::nullopt;
    return TLength{*value, *unit};
}

std::optional<TTrimSize> ParseTrimSize(QStringView text)
{
    QStringView sides = text.trimmed();
    TLengthUnit unit = TLengthUnit::Inch;
    if (sides.size() >= 2) {
        if (const std::optional<TLengthUnit> written = UnitOf(sides.last(2))) {
            unit = *written;
            sides = sides.chopped(2).trimmed();
        }
    }
    qsizetype by = -1;
    for (qsizetype i = 0; i < sides.size(); ++i) {
        if (!IsBy(sides[i]))
            continue;
        if (by >= 0)
            return std::nullopt;
        by = i;
    }
    if (by < 0)
        return std::nullopt;
    const std::optional<TDecimal> width = TDecimal::Parse(sides.first(by).trimmed());
    const std::optional<TDecimal> height = TDecimal::Parse(sides.sliced(by + 1).trimmed());
    if (!width || !height)
        return std::nullopt;
    return TTrimSize{*width, *height, unit};
}

mpq_class Inches(const TLength& length)
{
    return Rational(length.Value) * InchesPer(length.Unit);
}

mpq_class InUnit(const mpq_class& inches, TLengthUnit unit)
{
    return inches / InchesPer(unit);
}

int CompareLengths(const TLength& a, const TLength& b)
{
    const int order = cmp(Inches(a), Inches(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool LengthAllowed(const TLength& length, const TCatalogueKey& key)
{
    static const TLength zero{*TDecimal::Parse(u"0"), TLengthUnit::Inch};
    const int fromZero = CompareLengths(length, zero);
    if (key.AboveZero ? fromZero <= 0 : fromZero < 0)
        return false;
    const std::optional<TLength> most = ParseLength(QStringView(key.Most));
    return most && CompareLengths(length, *most) <= 0;
}

bool TrimSizeAllowed(const TTrimSize& size, const TCatalogueKey& key)
{
    return LengthAllowed({size.Width, size.Unit}, key) && LengthAllowed({size.Height, size.Unit}, key);
}

const TLength& DefaultSpineExtra()
{
    static const TLength extra =
        *ParseLength(QStringView(CatalogueKey(TKeySection::General, u"SpineExtra").Default));
    return extra;
}

const TLength& DefaultBleed()
{
    static const TLength bleed =
        *ParseLength(QStringView(CatalogueKey(TKeySection::General, u"Bleed").Default));
    return bleed;
}

} // namespace vopra
