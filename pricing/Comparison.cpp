#include "pricing/Comparison.h"

#include "platform/Exceptions.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vopra {

namespace {

bool SameDouble(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// A text as QString::compare with Qt::CaseInsensitive sees it: each UTF-16 unit case-folded on
// its own, except that a low surrogate after a high one stands for the pair's folded code
// point. Two texts compare as their keys do, unit by unit, the shorter first where one begins
// the other: the order of the table's sort before the keys, without a locale's collation.
void AppendCaseKey(QStringView text, std::u32string& keys)
{
    char16_t last = 0;
    for (const QChar unit : text) {
        char32_t code = unit.unicode();
        if (unit.isLowSurrogate() && QChar::isHighSurrogate(last))
            code = QChar::surrogateToUcs4(last, unit.unicode());
        last = unit.unicode();
        keys.push_back(QChar::toCaseFolded(code));
    }
}

} // namespace

QString ColumnTitle(int column)
{
    static const std::array<QString, ColumnCount> titles = {
        QStringLiteral("Index"),
        QStringLiteral("Quality"),
        QStringLiteral("Style"),
        QStringLiteral("Color"),
        QStringLiteral("Paper Color"),
        QStringLiteral("Paper Weight"),
        QStringLiteral("Paper Size"),
        QStringLiteral("Base Price"),
        QStringLiteral("Distribution Fees"),
        QStringLiteral("Vopra Share"),
        QStringLiteral("Your Make"),
        QStringLiteral("Break-even Price"),
        QStringLiteral("Price for Target"),
    };
    return column >= 0 && column < ColumnCount ? titles[column] : QString();
}

TCompareRow CompareRow(qint32 pageCount, const TBook& book, double price, double target,
                       const TFormatSettings& settings)
{
    TCompareRow row;
    try {
        const TPriceSplit split = SplitPrice(pageCount, book.BasePrice, book.PricePerPage, price);
        const TSplitTexts texts = SplitTexts(split, price, settings);
        const TPriceSearch breakEven = BreakEvenPrice(pageCount, book, settings);
        const TPriceSearch forTarget = PriceForTarget(pageCount, book, target, settings);
        row.Texts = {texts.PrintCost,
                     texts.DistributionFees,
                     texts.ServiceShare,
                     texts.YourMake,
                     PriceSearchText(breakEven, settings),
                     PriceSearchText(forTarget, settings)};
        row.Values = {split.NewBase, split.NewDist,   split.NewVopra,
                      split.NewYou,  breakEven.Price, forTarget.Price};
        row.Valid = {true, true, true, true, breakEven.Found, forTarget.Found};
    } catch (const Exception& e) {
        row = TCompareRow{};
        row.Error = e.Message;
    }
    return row;
}

TComparison::TComparison(const TCatalogue& catalogue) : catalogue_(catalogue)
{
    Rebuild();
}

void TComparison::Rebuild()
{
    shown_ = ShownCount(catalogue_);
    const qsizetype held = std::min(catalogue_.Books.size(), catalogue_.BookNumbers.size());
    // Only the sections below the count can be shown; the numbers are ascending.
    const auto numbers = catalogue_.BookNumbers.cbegin();
    held_ = static_cast<int>(std::lower_bound(numbers, numbers + held, shown_) - numbers);
    firstMissing_ = -1;
    if (held_ < shown_) {
        firstMissing_ = held_;
        for (int i = 0; i < held_; ++i) {
            if (numbers[i] != i) {
                firstMissing_ = i;
                break;
            }
        }
    }
    entries_ = held_ + (MissingCount() > 0 ? 1 : 0);
    rows_.clear();
    prices_.clear();
    for (std::vector<quint32>& ranks : textRanks_)
        ranks.clear();
}

qint32 TComparison::FormatOf(int entry) const
{
    if (entry < 0 || entry >= entries_)
        return -1;
    return IsMissing(entry) ? firstMissing_ : catalogue_.BookNumbers.at(entry);
}

int TComparison::EntryOf(qint32 format) const
{
    if (format < 0 || format >= shown_)
        return -1;
    const auto numbers = catalogue_.BookNumbers.cbegin();
    const auto found = std::lower_bound(numbers, numbers + held_, format);
    return found != numbers + held_ && *found == format ? static_cast<int>(found - numbers) : held_;
}

const TBook& TComparison::BookOf(int entry) const
{
    static const TBook DefaultBook;
    return IsMissing(entry) ? DefaultBook : catalogue_.Books.at(entry);
}

const QString& TComparison::NameText(int entry, int column) const
{
    static const QString None;
    if (IsMissing(entry))
        return None;
    const TBook& book = BookOf(entry);
    switch (column) {
    case QualityColumn: return book.Quality;
    case StyleColumn: return book.Style;
    case ColorColumn: return book.Color;
    case PaperColorColumn: return book.PaperColor;
    case PaperWeightColumn: return book.PaperWeight;
    case PaperSizeColumn: return book.PaperSize;
    default: return None;
    }
}

QString TComparison::Text(int entry, int column) const
{
    if (column == IndexColumn)
        return IsMissing(entry) ? QString() : QString::number(catalogue_.BookNumbers.at(entry));
    if (IsMissing(entry) && column == QualityColumn) {
        const qint32 count = MissingCount();
        return count == 1 ? QStringLiteral("1 format without a section")
                          : QStringLiteral("%1 formats without a section").arg(count);
    }
    return NameText(entry, column);
}

QString TComparison::Name(int entry) const
{
    if (IsMissing(entry))
        return QStringLiteral("formats without a section");
    QStringList parts;
    for (int column = QualityColumn; column <= PaperSizeColumn; ++column) {
        if (!NameText(entry, column).isEmpty())
            parts << NameText(entry, column);
    }
    return QString::number(catalogue_.BookNumbers.at(entry)) + QStringLiteral(": ")
           + parts.join(QStringLiteral(", "));
}

bool TComparison::SetInputs(qint32 pageCount, double price, double target, const TFormatSettings& settings)
{
    if (pageCount == pageCount_ && SameDouble(price, price_) && SameDouble(target, target_)
        && settings.DecimalSeparator == settings_.DecimalSeparator
        && settings.ThousandSeparator == settings_.ThousandSeparator)
        return false;
    pageCount_ = pageCount;
    price_ = price;
    target_ = target;
    settings_ = settings;
    rows_.clear();
    return true;
}

const TCompareRow& TComparison::Row(int entry) const
{
    const auto [found, added] = rows_.try_emplace(entry);
    if (added)
        found->second = CompareRow(pageCount_, BookOf(entry), price_, target_, settings_);
    return found->second;
}

void TComparison::Order(int column, bool descending, std::vector<int>& order) const
{
    order.clear();
    if (column <= IndexColumn || column >= ColumnCount) {
        if (column == IndexColumn && descending) {
            order.resize(entries_);
            std::iota(order.rbegin(), order.rend(), 0);
        }
        return;
    }
    keyed_.resize(entries_);
    if (IsAmountColumn(column))
        AmountKeys(column, descending);
    else
        TextKeys(column, descending);
    SortKeyed();
    order.resize(entries_);
    std::transform(keyed_.cbegin(), keyed_.cend(), order.begin(),
                   [](const TKeyed& item) { return item.entry; });
    if (std::is_sorted(order.cbegin(), order.cend()))
        order.clear();
}

void TComparison::SortKeyed() const
{
    // A stable radix sort from catalogue order, so ties keep it: 11 bits a pass, the counts of
    // every pass taken in one sweep, a pass skipped where all keys share its digit. On 100,000
    // formats a keystroke in the page count while sorted by an amount takes a median 8 ms and
    // at most 15 ms with it, and a median 14 to 17 ms and at most 20 ms with std::stable_sort on
    // the same keys (bench_compare): only this keeps it within a frame.
    constexpr int DigitBits = 11;
    constexpr int Passes = (64 + DigitBits - 1) / DigitBits;
    constexpr quint64 DigitMask = (quint64{1} << DigitBits) - 1;
    std::vector<std::array<int, (1 << DigitBits) + 1>> starts(Passes);
    for (const TKeyed& item : keyed_) {
        for (int pass = 0; pass < Passes; ++pass)
            ++starts[pass][((item.key >> (pass * DigitBits)) & DigitMask) + 1];
    }
    spare_.resize(keyed_.size());
    for (int pass = 0; pass < Passes; ++pass) {
        auto& start = starts[pass];
        if (std::find(start.begin(), start.end(), static_cast<int>(keyed_.size())) != start.end())
            continue;
        for (std::size_t digit = 1; digit < start.size(); ++digit)
            start[digit] += start[digit - 1];
        for (const TKeyed& item : keyed_)
            spare_[start[(item.key >> (pass * DigitBits)) & DigitMask]++] = item;
        keyed_.swap(spare_);
    }
}

void TComparison::AmountKeys(int column, bool descending) const
{
    // Every amount of a row moves with its print cost alone: the Base Price, the break-even
    // price and the price for a target rise with it, the Vopra Share and Your Make fall with it
    // (PriceSearch.h), the Distribution Fees are the same in every row. So the print cost orders
    // each of these columns by its value, equal values going by print cost, then by catalogue
    // order, and the order changes with the page count only. A print cost beyond a double sorts
    // after every amount.
    if (static_cast<int>(prices_.size()) != entries_) {
        // Gathered once: the books themselves lie far apart in memory.
        prices_.resize(entries_);
        for (int entry = 0; entry < entries_; ++entry)
            prices_[entry] = {BookOf(entry).BasePrice, BookOf(entry).PricePerPage};
    }
    const bool falling = column == VopraColumn || column == YouColumn;
    const bool same = column == DistColumn;
    for (int entry = 0; entry < entries_; ++entry) {
        quint64 key = ~quint64{0};
        try {
            const double printCost = PrintCost(pageCount_, prices_[entry][0], prices_[entry][1]);
            // The double's bits, turned so that they order as the doubles do.
            const quint64 bits = std::bit_cast<quint64>(printCost == 0 ? 0.0 : printCost);
            constexpr quint64 Sign = quint64{1} << 63;
            key = same ? 0 : (bits & Sign) != 0 ? ~bits : bits | Sign;
            if (falling)
                key = ~key;
        } catch (const Exception&) {
        }
        keyed_[entry] = {descending ? ~key : key, entry};
    }
}

void TComparison::TextKeys(int column, bool descending) const
{
    const std::vector<quint32>& ranks = TextRanks(column);
    for (int entry = 0; entry < entries_; ++entry)
        keyed_[entry] = {descending ? ~quint64{ranks[entry]} : ranks[entry], entry};
}

const std::vector<quint32>& TComparison::TextRanks(int column) const
{
    std::vector<quint32>& ranks = textRanks_[column];
    if (static_cast<int>(ranks.size()) == entries_)
        return ranks;
    // A catalogue holds few distinct texts however many formats it has: each distinct text is
    // keyed once, and texts whose keys are equal share a rank.
    std::unordered_map<std::u16string_view, quint32> ids;
    std::vector<std::u16string_view> texts;
    ranks.resize(entries_);
    for (int entry = 0; entry < entries_; ++entry) {
        const QStringView text = NameText(entry, column);
        const std::u16string_view units(text.utf16(), static_cast<std::size_t>(text.size()));
        const auto [found, added] = ids.try_emplace(units, static_cast<quint32>(texts.size()));
        if (added)
            texts.push_back(units);
        ranks[entry] = found->second;
    }
    std::u32string keys;
    std::vector<std::size_t> starts(texts.size() + 1);
    for (std::size_t id = 0; id < texts.size(); ++id) {
        starts[id] = keys.size();
        AppendCaseKey(QStringView(texts[id].data(), static_cast<qsizetype>(texts[id].size())), keys);
    }
    starts[texts.size()] = keys.size();
    const auto key = [&](quint32 id) {
        return std::u32string_view(keys).substr(starts[id], starts[id + 1] - starts[id]);
    };
    std::vector<quint32> byKey(texts.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return key(a) < key(b); });
    std::vector<quint32> rankOf(texts.size());
    quint32 rank = 0;
    for (std::size_t i = 0; i < byKey.size(); ++i) {
        if (i > 0 && key(byKey[i - 1]) != key(byKey[i]))
            ++rank;
        rankOf[byKey[i]] = rank;
    }
    for (quint32& id : ranks)
        id = rankOf[id];
    return ranks;
}

} // namespace vopra
