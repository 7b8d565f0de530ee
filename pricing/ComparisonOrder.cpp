#include "pricing/ComparisonOrder.h"

#include "platform/Exceptions.h"
#include "pricing/Comparison.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/RadixSort.h"
#include "pricing/Recovery.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace vopra {

void TComparisonOrder::Clear()
{
    prices_.clear();
    charges_ = {};
    chargesBegin_ = {};
    ranges_.clear();
    reach_ = {};
    ascending_.clear();
    ascendingColumn_ = -1;
    for (std::vector<quint32>& ranks : textRanks_)
        ranks.clear();
}

void TComparisonOrder::Order(int column, bool descending, std::vector<int>& order)
{
    order.clear();
    if (column < 0 || column >= ColumnCount)
        return;
    if (ColumnDescription(column).Order == TColumnOrder::Catalogue) {
        if (descending) {
            order.resize(comparison_.EntryCount());
            std::iota(order.rbegin(), order.rend(), 0);
        }
        return;
    }
    keyed_.resize(comparison_.EntryCount());
    switch (ColumnDescription(column).Order) {
    case TColumnOrder::Change:
        ChangeKeys(descending);
        SortKeyed();
        break;
    case TColumnOrder::Text:
        TextKeys(column, descending);
        SortKeyed();
        break;
    default:
        // The ascending order changes with the page count and, for the copies, with whether
        // there are costs; a price step sorted by the copies, descending, takes it as it was. A
        // descending order is turned round from it, the rows without the amount kept last; but
        // by an amount of the split alone, with no ascending order at hand, the keys are turned
        // round as they are made. Such a row lacks its amount only where its split fails, and
        // where the splits at the lowest and the highest print cost hold, every split between
        // them holds too (the remainder falls as the print cost rises, and only a remainder too
        // large either way fails).
        const bool ascendingKept =
            ascendingColumn_ == column && ascendingPageCount_ == comparison_.Inputs().PageCount
            && SameDouble(ascendingCosts_, comparison_.Inputs().Costs) && ascending_.size() == keyed_.size();
        if (descending && IsSplitColumn(column) && !ascendingKept) {
            AmountKeys(column, true);
            SortKeyed();
            if (SplitsHold())
                break;
        }
        if (ascendingKept) {
            keyed_ = ascending_;
        } else {
            AmountKeys(column, false);
            SortKeyed();
            if (ColumnDescription(column).Amount == TColumnAmount::Search)
                ExactCostOrder(column);
            if (ColumnDescription(column).Source == TColumnSource::Own && !SplitsHold()) {
                // Only at a sale price near the largest double; which splits fail depends on it.
                FailedSplitsLast();
                ascendingColumn_ = -1;
            } else {
                ascending_ = keyed_;
                ascendingColumn_ = column;
                ascendingPageCount_ = comparison_.Inputs().PageCount;
                ascendingCosts_ = comparison_.Inputs().Costs;
            }
        }
        if (descending)
            DescendWithoutAmountsLast(column);
        break;
    }
    if (comparison_.HasOwnPageRanges() && ColumnDescription(column).Order != TColumnOrder::Text)
        OutOfRangeAfter(column);
    order.resize(comparison_.EntryCount());
    std::transform(keyed_.cbegin(), keyed_.cend(), order.begin(),
                   [](const TKeyed& item) { return item.entry; });
    if (std::is_sorted(order.cbegin(), order.cend()))
        order.clear();
}

void TComparisonOrder::SortKeyed()
{
    RadixSort(keyed_, spare_, &TKeyed::key);
}

namespace {

constexpr quint64 NoKey = ~quint64{0};

constexpr quint64 Sign = quint64{1} << 63;

// A double's bits turned so that they order as the doubles do.
quint64 OrderedBits(double value)
{
    const quint64 bits = std::bit_cast<quint64>(value == 0 ? 0.0 : value);
    return (bits & Sign) != 0 ? ~bits : bits | Sign;
}

// The double whose OrderedBits are `key`.
double OrderedDouble(quint64 key)
{
    return std::bit_cast<double>((key & Sign) != 0 ? key & ~Sign : ~key);
}

} // namespace

void TComparisonOrder::AmountKeys(int column, bool turned)
{
    // Under one catalogue's terms every amount of a row moves with its print cost alone: the Base
    // Price, the break-even price and the price for a target rise with it, whatever the price
    // ending, the service's share and Your Make fall with it (PriceSearch.h), and so the copies to
    // recover rise with it, and the Distribution Fees and the Sales Tax are the same in every row.
    // A format's bands and its own pages in the base price change only what its print cost is at
    // the page count, not how the rest of the split follows from it: the distribution depends on
    // the price and the terms alone. So the print cost orders each of these columns by its value,
    // equal values going by print cost, then by catalogue order, and the order changes with the
    // page count only. The amounts under the other catalogue go by its print cost under its terms
    // the same way. A row without a print cost (its split overflows, or the format is not in that
    // catalogue) sorts after every other. The keys are ascending, for DescendWithoutAmountsLast to
    // turn round, or `turned` already, those without a print cost still last.
    if (prices_.size() != static_cast<std::size_t>(comparison_.EntryCount())) {
        // Gathered once: the books themselves lie far apart in memory.
        constexpr double None = std::numeric_limits<double>::quiet_NaN();
        const auto ownCharges = [](const TBook& book) {
            return !book.Bands.isEmpty() || book.PagesInBasePrice.has_value();
        };
        std::array<bool, 2> banded{};
        prices_.resize(comparison_.EntryCount());
        for (int entry = 0; entry < comparison_.EntryCount(); ++entry) {
            const TBook* book = comparison_.CurrentBook(entry);
            const TBook* other = comparison_.OtherBook(entry);
            prices_[entry] = {book ? book->BasePrice : None, book ? book->PricePerPage : None,
                              other ? other->BasePrice : None, other ? other->PricePerPage : None};
            banded[0] = banded[0] || (book != nullptr && ownCharges(*book));
            banded[1] = banded[1] || (other != nullptr && ownCharges(*other));
        }
        for (std::size_t side = 0; side < 2; ++side) {
            if (!banded[side])
                continue;
            const qint32 covered =
                (side == 0 ? comparison_.Terms() : comparison_.OtherTerms()).PagesInBasePrice();
            std::vector<TGatheredCharge>& charges = charges_[side];
            std::vector<std::size_t>& begins = chargesBegin_[side];
            begins.reserve(static_cast<std::size_t>(comparison_.EntryCount()) + 1);
            for (int entry = 0; entry < comparison_.EntryCount(); ++entry) {
                begins.push_back(charges.size());
                const TBook* book = side == 0 ? comparison_.CurrentBook(entry) : comparison_.OtherBook(entry);
                if (book == nullptr)
                    continue;
                const qint32 own = book->PagesInBasePrice.value_or(covered);
                charges.push_back(
                    {std::numeric_limits<qint32>::min(), own, book->BasePrice, book->PricePerPage});
                for (const TPageBand& band : book->Bands)
                    charges.push_back(
                        {band.From, band.PagesInBasePrice.value_or(own), band.BasePrice, band.PricePerPage});
            }
            begins.push_back(charges.size());
        }
    }
    const TColumnDescription& description = ColumnDescription(column);
    const bool otherColumn = description.Source == TColumnSource::Other;
    const bool falling = description.Order == TColumnOrder::Falling;
    const bool same =
        description.Order == TColumnOrder::Same
        || (description.Order == TColumnOrder::RisingUnlessNoCosts
            && CopiesToRecover(1.0, comparison_.Inputs().Costs, comparison_.Terms(), comparison_.Settings())
                       .Kind
                   == TCopies::TKind::NoCosts);
    // Equal keys keep catalogue order either way: turned round, only differing ones change places.
    const bool invert = falling != (turned && !same);
    const TTerms& terms = otherColumn ? comparison_.OtherTerms() : comparison_.Terms();
    const std::size_t side = otherColumn ? 1 : 0;
    const std::size_t first = 2 * side;
    // Without bands every format covers the terms' pages, and its print cost is worked out here.
    const bool banded = !charges_[side].empty();
    const qint64 extraPages = qint64{comparison_.Inputs().PageCount} - terms.PagesInBasePrice();
    lowestCost_ = highestCost_ = -1;
    double lowest = 0.0;
    double highest = 0.0;
    for (int entry = 0; entry < comparison_.EntryCount(); ++entry) {
        quint64 key = NoKey;
        const double base = prices_[entry][first];
        if (!std::isnan(base)) {
            try {
                const double printCost =
                    banded ? PrintCost(comparison_.Inputs().PageCount, GatheredCharges(side, entry))
                           : PrintCostOfExtraPages(extraPages, base, prices_[entry][first + 1]);
                if (lowestCost_ < 0 || printCost < lowest) {
                    lowestCost_ = entry;
                    lowest = printCost;
                }
                if (highestCost_ < 0 || printCost > highest) {
                    highestCost_ = entry;
                    highest = printCost;
                }
                key = same ? 0 : OrderedBits(printCost);
                if (invert)
                    key = ~key;
                // Only a NaN's bits could turn into those of no print cost.
                key = std::min(key, NoKey - 1);
            } catch (const Exception&) {
            }
        }
        keyed_[entry] = {key, entry};
    }
}

TPrintCharges TComparisonOrder::GatheredCharges(std::size_t side, int entry) const
{
    const std::vector<TGatheredCharge>& charges = charges_[side];
    const auto& prices = prices_[static_cast<std::size_t>(entry)];
    if (charges.empty())
        return {prices[2 * side], prices[2 * side + 1],
                (side == 0 ? comparison_.Terms() : comparison_.OtherTerms()).PagesInBasePrice(), 0};
    // As ChargesAt finds them: the last whose From the page count reaches, the format's own first.
    const auto begin = charges.cbegin() + static_cast<std::ptrdiff_t>(chargesBegin_[side][entry]);
    const auto end = charges.cbegin() + static_cast<std::ptrdiff_t>(chargesBegin_[side][entry + 1]);
    const auto inForce =
        std::upper_bound(begin + 1, end, comparison_.Inputs().PageCount,
                         [](qint32 pages, const TGatheredCharge& charge) { return pages < charge.from; })
        - 1;
    return {inForce->base, inForce->perPage, inForce->pagesInBasePrice, static_cast<int>(inForce - begin)};
}

namespace {

// The decimal places the shortest text of `value` writes ("0.012": 3), read from its scientific
// form, whose digits less one less the exponent are the places.
int DecimalPlaces(double value)
{
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    int digits = 0;
    for (const char c : text.substr(0, e))
        digits += c >= '0' && c <= '9' ? 1 : 0;
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    return std::max(0, digits - 1 - exponent);
}

} // namespace

std::vector<std::array<TComparisonOrder::TWide, 2>> TComparisonOrder::DecimalUnits(std::size_t first,
                                                                                   int places) const
{
    // Units of 10^-places: each decimal's numerator times 10^places over its denominator, a
    // power of ten no greater, so whole.
    std::vector<std::array<TWide, 2>> units;
    if (places > 36)
        return units;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(places));
    const auto toWide = [&scale](double value, TWide& wide) {
        const mpq_class decimal = WrittenDecimal(value);
        if (mpz_divisible_p(scale.get_mpz_t(), decimal.get_den_mpz_t()) == 0)
            return false;
        const mpz_class whole = decimal.get_num() * (scale / decimal.get_den());
        if (mpz_sizeinbase(whole.get_mpz_t(), 2) > 125)
            return false;
        // The magnitude's two 64-bit halves, then the sign.
        mpz_class magnitude = abs(whole);
        const mpz_class high = magnitude >> 64;
        const mpz_class low = magnitude - (high << 64);
        const auto half = [](const mpz_class& part) {
            static_assert(sizeof(unsigned long) == sizeof(quint64));
            return static_cast<TWide>(mpz_get_ui(part.get_mpz_t()));
        };
        wide = (half(high) << 64) | half(low);
        if (whole < 0)
            wide = -wide;
        return true;
    };
    units.resize(prices_.size());
    for (std::size_t entry = 0; entry < prices_.size(); ++entry) {
        const auto& prices = prices_[entry];
        if (std::isnan(prices[first]))
            continue;
        if (!toWide(prices[first], units[entry][0]) || !toWide(prices[first + 1], units[entry][1]))
            return {};
    }
    return units;
}

void TComparisonOrder::ExactCostOrder(int column)
{
    const bool otherColumn = ColumnDescription(column).Source == TColumnSource::Other;
    const std::size_t side = otherColumn ? 1 : 0;
    const std::size_t first = 2 * side;
    const TTerms& terms = otherColumn ? comparison_.OtherTerms() : comparison_.Terms();
    std::optional<TDecimalReach>& reach = reach_[side];
    if (!reach) {
        reach.emplace();
        reach->fewestCovered = reach->mostCovered = terms.PagesInBasePrice();
        const auto widen = [&reach](double base, double perPage) {
            reach->places = std::max({reach->places, DecimalPlaces(base), DecimalPlaces(perPage)});
            reach->base = std::max(reach->base, std::fabs(base));
            reach->perPage = std::max(reach->perPage, std::fabs(perPage));
        };
        if (charges_[side].empty()) {
            for (const auto& prices : prices_) {
                if (!std::isnan(prices[first]))
                    widen(prices[first], prices[first + 1]);
            }
        } else {
            for (const TGatheredCharge& charge : charges_[side]) {
                widen(charge.base, charge.perPage);
                reach->fewestCovered = std::min(reach->fewestCovered, charge.pagesInBasePrice);
                reach->mostCovered = std::max(reach->mostCovered, charge.pagesInBasePrice);
            }
        }
    }
    // The most pages beyond those a base price covers, whichever charges are in force.
    const qint64 extraPages =
        std::max(std::abs(qint64{comparison_.Inputs().PageCount} - reach->fewestCovered),
                 std::abs(qint64{comparison_.Inputs().PageCount} - reach->mostCovered));
    // Every exact print cost is a whole number of units of the last place, so two that differ do
    // so by a unit at least. A print cost in doubles lies within 2^-52 of the base price and of
    // the pages' price together (the decimals each double stands for, and the three roundings of
    // the sum), so where two such errors are below a unit, the doubles order as the exact costs.
    constexpr double Epsilon = std::numeric_limits<double>::epsilon();
    const double error = 2 * Epsilon * (reach->base + static_cast<double>(extraPages) * reach->perPage);
    if (reach->places <= 300 && 2 * error < std::pow(10.0, -reach->places))
        return;
    // Otherwise only print costs whose doubles lie within their two errors of each other may
    // order otherwise: each run of such neighbours is ordered by its exact costs, unless its formats
    // share their prices, and every distinct cost is then keyed by its rank.
    const auto withCost = static_cast<std::size_t>(
        std::find_if(keyed_.cbegin(), keyed_.cend(), [](const TKeyed& item) { return item.key == NoKey; })
        - keyed_.cbegin());
    const auto cost = [](const TKeyed& item) { return OrderedDouble(item.key); };
    const auto charges = [&](const TKeyed& item) { return GatheredCharges(side, item.entry); };
    // The bound on one print cost's error, from its own charges.
    const auto errorOf = [&](const TPrintCharges& charge) {
        return 2 * Epsilon
               * (std::fabs(charge.BasePrice)
                  + std::fabs(
                        static_cast<double>(qint64{comparison_.Inputs().PageCount} - charge.PagesInBasePrice))
                        * std::fabs(charge.PricePerPage));
    };
    // Units of the last place serve a side whose formats all take the terms' pages in the base
    // price; a side with charges of its own is ordered with rationals.
    if (!reach->unitsMade) {
        reach->unitsMade = true;
        if (charges_[side].empty())
            reach->units = DecimalUnits(first, reach->places);
    }
    const std::vector<std::array<TWide, 2>>& units = reach->units;
    const qint64 termsExtraPages = qint64{comparison_.Inputs().PageCount} - terms.PagesInBasePrice();
    // The exact print cost in units of the last place, where it fits in 127 bits.
    const auto wideCost = [&](const TKeyed& item) -> std::optional<TWide> {
        const auto& [base, perPage] = units[static_cast<std::size_t>(item.entry)];
        TWide pages = 0;
        TWide sum = 0;
        if (__builtin_mul_overflow(perPage, static_cast<TWide>(termsExtraPages), &pages)
            || __builtin_add_overflow(base, pages, &sum))
            return std::nullopt;
        return sum;
    };
    std::vector<std::pair<TWide, int>> wide;
    std::vector<std::pair<mpq_class, int>> exact;
    quint64 rank = 0;
    for (std::size_t begin = 0; begin < withCost;) {
        std::size_t end = begin + 1;
        const TPrintCharges firstCharges = charges(keyed_[begin]);
        bool samePrices = true;
        TPrintCharges previous = firstCharges;
        while (end < withCost) {
            const TPrintCharges next = charges(keyed_[end]);
            if (cost(keyed_[end]) - cost(keyed_[end - 1]) > errorOf(next) + errorOf(previous))
                break;
            samePrices = samePrices && SameDouble(next.BasePrice, firstCharges.BasePrice)
                         && SameDouble(next.PricePerPage, firstCharges.PricePerPage)
                         && next.PagesInBasePrice == firstCharges.PagesInBasePrice;
            previous = next;
            ++end;
        }
        if (samePrices) {
            quint64 previousKey = keyed_[begin].key;
            for (std::size_t i = begin; i < end; ++i) {
                if (keyed_[i].key != previousKey)
                    ++rank;
                previousKey = keyed_[i].key;
                keyed_[i].key = rank;
            }
        } else if (!units.empty() && [&] {
                       wide.clear();
                       for (std::size_t i = begin; i < end; ++i) {
                           const std::optional<TWide> exactCost = wideCost(keyed_[i]);
                           if (!exactCost)
                               return false;
                           wide.emplace_back(*exactCost, keyed_[i].entry);
                       }
                       return true;
                   }()) {
            std::stable_sort(wide.begin(), wide.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < wide.size(); ++i) {
                if (i > 0 && wide[i - 1].first != wide[i].first)
                    ++rank;
                keyed_[begin + i] = {rank, wide[i].second};
            }
        } else {
            exact.clear();
            for (std::size_t i = begin; i < end; ++i)
                exact.emplace_back(ExactPrintCost(comparison_.Inputs().PageCount, charges(keyed_[i])),
                                   keyed_[i].entry);
            std::stable_sort(exact.begin(), exact.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < exact.size(); ++i) {
                if (i > 0 && exact[i - 1].first != exact[i].first)
                    ++rank;
                keyed_[begin + i] = {rank, exact[i].second};
            }
        }
        ++rank;
        begin = end;
    }
}

bool TComparisonOrder::SplitsHold() const
{
    return (lowestCost_ < 0 || comparison_.Value(lowestCost_, YouColumn))
           && (highestCost_ < 0 || comparison_.Value(highestCost_, YouColumn));
}

void TComparisonOrder::FailedSplitsLast()
{
    std::stable_partition(keyed_.begin(), keyed_.end(), [this](const TKeyed& item) {
        return item.key != NoKey && comparison_.Value(item.entry, YouColumn).has_value();
    });
}

void TComparisonOrder::OutOfRangeAfter(int column)
{
    // The rows with the amount come first in every order by one (FailedSplitsLast,
    // DescendWithoutAmountsLast), the others after them, in either direction; so are they still,
    // as the rows of a catalogue that does not print the page count go after the rest of several.
    const auto amounts =
        std::partition_point(keyed_.begin(), keyed_.end(), [this, column](const TKeyed& item) {
            return item.key != NoKey && comparison_.Value(item.entry, column).has_value();
        });
    if (ranges_.size() != static_cast<std::size_t>(comparison_.EntryCount())) {
        ranges_.resize(comparison_.EntryCount());
        for (int entry = 0; entry < comparison_.EntryCount(); ++entry)
            ranges_[entry] = comparison_.PageRange(entry);
    }
    std::stable_partition(keyed_.begin(), amounts, [this](const TKeyed& item) {
        return ranges_[static_cast<std::size_t>(item.entry)].Holds(comparison_.Inputs().PageCount);
    });
}

void TComparisonOrder::DescendWithoutAmountsLast(int column)
{
    // Ascending, the rows with the amount come first: it rises with the print cost until the
    // price searched for is beyond the limit ("never", "none up to ..."), or the copies never
    // recover the costs; rows whose split fails come last. Descending, the rows with the amount
    // turn round, equal keys keeping catalogue order, and those without stay last, as they were.
    const auto hasAmount = [&](const TKeyed& item) {
        return item.key != NoKey && comparison_.Row(item.entry).HasValue(column);
    };
    const auto amounts = static_cast<std::size_t>(
        std::partition_point(keyed_.cbegin(), keyed_.cend(), hasAmount) - keyed_.cbegin());
    spare_.clear();
    for (std::size_t end = amounts; end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && keyed_[begin - 1].key == keyed_[end - 1].key)
            --begin;
        spare_.insert(spare_.end(), keyed_.cbegin() + static_cast<std::ptrdiff_t>(begin),
                      keyed_.cbegin() + static_cast<std::ptrdiff_t>(end));
        end = begin;
    }
    spare_.insert(spare_.end(), keyed_.cbegin() + static_cast<std::ptrdiff_t>(amounts), keyed_.cend());
    keyed_.swap(spare_);
}

void TComparisonOrder::ChangeKeys(bool descending)
{
    // The change depends on the price too, through each amount's rounding to a shown cent, so
    // every entry's two shares are worked out; their texts are not.
    for (int entry = 0; entry < comparison_.EntryCount(); ++entry) {
        quint64 key = NoKey;
        const TBook* book = comparison_.CurrentBook(entry);
        const TBook* other = comparison_.OtherBook(entry);
        if (book != nullptr && other != nullptr) {
            try {
                const auto shown = [this](const TBook& format, const TTerms& terms) {
                    return ShownCents(
                        SplitPrice(comparison_.Inputs().PageCount, format, comparison_.Inputs().Price, terms)
                            .NewYou);
                };
                if (const std::optional<qint64> change = ChangeCents(shown(*book, comparison_.Terms()),
                                                                     shown(*other, comparison_.OtherTerms())))
                    key = static_cast<quint64>(*change) ^ (quint64{1} << 63);
            } catch (const Exception&) {
            }
        }
        keyed_[entry] = {descending && key != NoKey ? ~key : key, entry};
    }
}

void TComparisonOrder::TextKeys(int column, bool descending)
{
    const std::vector<quint32>& ranks = TextRanks(column);
    for (int entry = 0; entry < comparison_.EntryCount(); ++entry)
        keyed_[entry] = {descending ? ~quint64{ranks[entry]} : ranks[entry], entry};
}

const std::vector<quint32>& TComparisonOrder::TextRanks(int column)
{
    std::vector<quint32>& ranks = textRanks_[column];
    if (static_cast<int>(ranks.size()) == comparison_.EntryCount())
        return ranks;
    // A catalogue holds few distinct texts however many formats it has: each distinct text is
    // ranked once, as QString::compare orders texts with case aside (no locale's collation), and
    // texts it finds equal share a rank.
    std::unordered_map<std::u16string_view, quint32> ids;
    std::vector<QStringView> texts;
    ranks.resize(comparison_.EntryCount());
    for (int entry = 0; entry < comparison_.EntryCount(); ++entry) {
        const QStringView text = comparison_.NameText(entry, column);
        const std::u16string_view units(text.utf16(), static_cast<std::size_t>(text.size()));
        const auto [found, added] = ids.try_emplace(units, static_cast<quint32>(texts.size()));
        if (added)
            texts.push_back(text);
        ranks[entry] = found->second;
    }
    // Folded once (QString::toCaseFolded), a text without surrogates compares with another unit by
    // unit as QString::compare compares the two with case aside, which folds each unit as it
    // goes: a first order by a column of 100,000 distinct texts takes a median 56 to 63 ms so, and
    // 140 to 180 ms with QString::compare alone (bench_comparison). Such texts are folded
    // together, each unit into one, so each keeps its place. toCaseFolded does not keep a lone
    // surrogate, so a text with any surrogate is compared by QString::compare itself.
    std::vector<bool> plain(texts.size());
    std::vector<qsizetype> starts(texts.size() + 1);
    QString joined;
    for (std::size_t id = 0; id < texts.size(); ++id) {
        plain[id] =
            std::none_of(texts[id].begin(), texts[id].end(), [](QChar unit) { return unit.isSurrogate(); });
        starts[id] = joined.size();
        if (plain[id])
            joined += texts[id];
    }
    starts[texts.size()] = joined.size();
    const QString folded = joined.toCaseFolded();
    Q_ASSERT(folded.size() == joined.size());
    const auto foldedText = [&](quint32 id) {
        return QStringView(folded).sliced(starts[id], starts[id + 1] - starts[id]);
    };
    const auto compare = [&](quint32 a, quint32 b) {
        return plain[a] && plain[b] ? foldedText(a).compare(foldedText(b), Qt::CaseSensitive)
                                    : texts[a].compare(texts[b], Qt::CaseInsensitive);
    };
    std::vector<quint32> byText(texts.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(), [&](quint32 a, quint32 b) { return compare(a, b) < 0; });
    std::vector<quint32> rankOf(texts.size());
    quint32 rank = 0;
    for (std::size_t i = 0; i < byText.size(); ++i) {
        if (i > 0 && compare(byText[i - 1], byText[i]) != 0)
            ++rank;
        rankOf[byText[i]] = rank;
    }
    for (quint32& id : ranks)
        id = rankOf[id];
    return ranks;
}

} // namespace vopra
