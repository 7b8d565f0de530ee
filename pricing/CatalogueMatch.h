#pragma once
// The formats of the catalogue in use paired with those of another one, such as a new price
// list, by their six names (Quality, Style, Color, PaperColor, PaperWeight, PaperSize), compared
// exactly, case and all. Formats with the same names pair in the order each catalogue holds
// them, the first with the first; a surplus on either side stays unpaired. Only the formats a
// catalogue can show with a section take part: the formats without a section are all alike, so
// they pair as one whole, not here.

#include "catalogue/Catalogue.h"

#include <vector>

namespace vopra {

struct TCatalogueMatch {
    // By index into current.Books, for each shown format: the index into other.Books of its match,
    // or -1. The shown formats with a section are the first ones in Books (their numbers ascend),
    // so this holds one element for each of them and none for the sections beyond the count.
    std::vector<int> OtherOf;
    // The indices into other.Books of the shown formats that no format of `current` matched, in
    // other's order.
    std::vector<int> OnlyInOther;
};

TCatalogueMatch MatchCatalogues(const TCatalogue& current, const TCatalogue& other);

} // namespace vopra
