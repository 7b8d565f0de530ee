#pragma once
// Lengths a catalogue writes for the size of a book: a page's thickness, a spine's boards, a
// cover's bleed ("0.002252 in", "0.0572 mm") and a trim size ("6 x 9", "210 x 297 mm"). Each is
// kept as the decimal its text writes with its unit, so that the sizes worked out from it are the
// ones an author works out by hand (pricing/BookSize.h).

#include "catalogue/CatalogueKeys.h"
#include "catalogue/Terms.h"

#include <QStringView>

#include <gmpxx.h>

#include <optional>

namespace vopra {

enum class TLengthUnit { Inch, Millimetre, Centimetre };

struct TLength {
    TDecimal Value;
    TLengthUnit Unit = TLengthUnit::Inch;

    bool operator==(const TLength&) const = default;
};

// A decimal as TDecimal::Parse reads one (either separator, no sign, no exponent), spaces or
// none, then its unit "in", "mm" or "cm" in any case; spaces around the whole allowed. nullopt
// for any other text, a length without its unit included.
std::optional<TLength> ParseLength(QStringView text);

// A page's width and height in one unit.
struct TTrimSize {
    TDecimal Width;
    TDecimal Height;
    TLengthUnit Unit = TLengthUnit::Inch;

    bool operator==(const TTrimSize&) const = default;
};

// "W x H" and an optional unit: two decimals as TDecimal::Parse reads them, joined by "x", "X"
// or "×" (U+00D7) with spaces around it or none, then "in", "mm" or "cm" in any case, inches
// when none ("6 x 9", "8.5 x 11", "12 x 19 cm", "210×297 mm"). nullopt for any other text.
std::optional<TTrimSize> ParseTrimSize(QStringView text);

// The length in inches, exactly (1 in = 25.4 mm), and a length of `inches` in `unit`.
mpq_class Inches(const TLength& length);
mpq_class InUnit(const mpq_class& inches, TLengthUnit unit);

// -1, 0 or 1 as `a` is shorter than, as long as or longer than `b`, exactly.
int CompareLengths(const TLength& a, const TLength& b);

// Whether `length` lies within what `key`, a length's or a trim size's, allows: above 0 or from 0
// as the key says, and at most its Most; for a trim size, each of its sides.
bool LengthAllowed(const TLength& length, const TCatalogueKey& key);
bool TrimSizeAllowed(const TTrimSize& size, const TCatalogueKey& key);

// What a catalogue that states none counts as: the defaults of [General]'s SpineExtra (0 in) and
// Bleed (0.125 in).
const TLength& DefaultSpineExtra();
const TLength& DefaultBleed();

// The keys of a book's size that a format states, or [General] states for every format that
// states none of its own; each nullopt where not stated.
struct TSizeKeys {
    std::optional<TLength> PageThickness;
    std::optional<TLength> SpineExtra;
    std::optional<TLength> Bleed;

    bool operator==(const TSizeKeys&) const = default;
};

} // namespace vopra
