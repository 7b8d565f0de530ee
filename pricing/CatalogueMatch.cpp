#include "pricing/CatalogueMatch.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace vopra {

namespace {

constexpr std::array<QString TBook::*, 6> Names{&TBook::Quality,    &TBook::Style,       &TBook::Color,
                                                &TBook::PaperColor, &TBook::PaperWeight, &TBook::PaperSize};

// A format's names as a key, with their hash made once. The key holds views of the texts, not
// the format: a catalogue read from a file has each text in an allocation of its own, so a key
// that reached its texts through the format would wait on one more cache miss in every lookup
// (a third more time on 100,000 formats of distinct names).
struct TNames {
    std::array<std::u16string_view, 6> texts;
    std::size_t hash = 0;
};

TNames NamesOf(const TBook& book)
{
    TNames names;
    for (std::size_t i = 0; i < Names.size(); ++i) {
        // Through a view: QString::utf16() reallocates a null or raw-data string to end it with a
        // zero, a write into the catalogue.
        const QStringView text = book.*Names[i];
        names.texts[i] = std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size()));
        // Hashed one by one and mixed in order, so that "ab", "c" and "a", "bc" differ.
        names.hash ^= std::hash<std::u16string_view>{}(names.texts[i]) + 0x9e3779b97f4a7c15
                      + (names.hash << 6) + (names.hash >> 2);
    }
    return names;
}

struct THashNames {
    std::size_t operator()(const TNames& names) const noexcept { return names.hash; }
};

struct TSameNames {
    bool operator()(const TNames& a, const TNames& b) const noexcept
    {
        return a.hash == b.hash && a.texts == b.texts;
    }
};

// The other catalogue's formats of one name, in its order, linked through `next`: `first` is
// the one the next format of that name in `current` takes, -1 once all are taken. So each
// lookup costs the same however many formats share a name.
struct TChain {
    int first;
    int last;
};

} // namespace

TCatalogueMatch MatchCatalogues(const TCatalogue& current, const TCatalogue& other)
{
    const int otherShown = ShownSections(other);
    const auto otherBooks = other.Books.cbegin();
    std::unordered_map<TNames, TChain, THashNames, TSameNames> chains;
    chains.reserve(static_cast<std::size_t>(otherShown));
    std::vector<int> next(static_cast<std::size_t>(otherShown), -1);
    for (int i = 0; i < otherShown; ++i) {
        const auto [found, added] = chains.try_emplace(NamesOf(otherBooks[i]), TChain{i, i});
        if (!added) {
            next[static_cast<std::size_t>(found->second.last)] = i;
            found->second.last = i;
        }
    }

    TCatalogueMatch match;
    const int currentShown = ShownSections(current);
    const auto currentBooks = current.Books.cbegin();
    match.OtherOf.assign(static_cast<std::size_t>(currentShown), -1);
    std::vector<bool> matched(static_cast<std::size_t>(otherShown));
    for (int i = 0; i < currentShown; ++i) {
        const auto found = chains.find(NamesOf(currentBooks[i]));
        if (found == chains.end() || found->second.first < 0)
            continue;
        const int pick = found->second.first;
        found->second.first = next[static_cast<std::size_t>(pick)];
        match.OtherOf[static_cast<std::size_t>(i)] = pick;
        matched[static_cast<std::size_t>(pick)] = true;
    }
    for (int i = 0; i < otherShown; ++i) {
        if (!matched[static_cast<std::size_t>(i)])
            match.OnlyInOther.push_back(i);
    }
    return match;
}

} // namespace vopra
