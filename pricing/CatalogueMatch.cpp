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

// How many of Books can be shown: those numbered below the count, a prefix as the numbers ascend.
int ShownSections(const TCatalogue& catalogue)
{
    const qsizetype held = std::min(catalogue.Books.size(), catalogue.BookNumbers.size());
    const auto numbers = catalogue.BookNumbers.cbegin();
    return static_cast<int>(std::lower_bound(numbers, numbers + held, ShownCount(catalogue)) - numbers);
}

// A format's names as a key, with their hash made once: a catalogue read from a file holds each
// text in an allocation of its own, so every visit to a text is likely a cache miss.
struct TNames {
    const TBook* book;
    std::size_t hash;
};

TNames NamesOf(const TBook& book)
{
    std::size_t hash = 0;
    for (const auto name : Names) {
        // Through a view: QString::utf16() copies a null or raw-data string to end it with a zero.
        const QStringView text = book.*name;
        const std::size_t one = std::hash<std::u16string_view>{}(
            std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
        // Hashed one by one and mixed in order, so that "ab", "c" and "a", "bc" differ.
        hash ^= one + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2);
    }
    return {&book, hash};
}

struct THashNames {
    std::size_t operator()(const TNames& names) const noexcept { return names.hash; }
};

struct TSameNames {
    bool operator()(const TNames& a, const TNames& b) const noexcept
    {
        return std::all_of(Names.cbegin(), Names.cend(),
                           [&](const auto name) { return a.book->*name == b.book->*name; });
    }
};

// The other catalogue's formats of one name, in its order, linked through `next`: `first` is
// the one the next match takes, -1 once all are taken.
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
