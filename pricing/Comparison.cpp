#include "pricing/Comparison.h"

#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/Isolate.h"
#include "pricing/CatalogueMatch.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"
#include "pricing/Recovery.h"

#include <QStringList>
#include <QtNumeric>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vopra {

namespace {

// The format every index without a section stands for: no names, zero prices.
const TBook DefaultBook;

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

// The change from `cents` to `otherCents`, both shown amounts; none where one is missing or
// the difference leaves 64 bits.
std::optional<qint64> ChangeCents(std::optional<qint64> cents, std::optional<qint64> otherCents)
{
    qint64 change = 0;
    if (!cents || !otherCents || qSubOverflow(*otherCents, *cents, &change))
        return std::nullopt;
    return change;
}

// Whole cents in decimal: "8.72", "-0.8", "0".
QString CentsValueText(qint64 cents)
{
    static_assert(sizeof(long) == sizeof(qint64));
    return DecimalText(mpq_class(static_cast<long>(cents), 100));
}

// A double in decimal as the shortest text that reads back to it, for an amount not worked out
// from whole cents; empty for one that is not finite.
QString ShortestValueText(double value)
{
    return std::isfinite(value) ? DecimalText(WrittenDecimal(value)) : QString();
}

} // namespace

QString PriceEndingText(TPriceEnding ending)
{
    switch (ending) {
    case TPriceEnding::NinetyNine: return QStringLiteral(".99");
    case TPriceEnding::FortyNineOrNinetyNine: return QStringLiteral(".49 and .99");
    default: return QStringLiteral("any cent");
    }
}

QString PriceEndingInWords(TPriceEnding ending)
{
    return ending == TPriceEnding::AnyCent ? PriceEndingText(ending)
                                           : QStringLiteral("ending in ") + PriceEndingText(ending);
}

std::array<QString, 5> InputTexts(const TCompareInputs& inputs, QChar decimal)
{
    const std::optional<qint64> cents = ShownCents(inputs.Price);
    std::array<QString, 5> texts = {
        QString::number(inputs.PageCount), cents ? CentsValueText(*cents) : ShortestValueText(inputs.Price),
        ShortestValueText(inputs.Target), ShortestValueText(inputs.Costs), PriceEndingInWords(inputs.Ending)};
    for (std::size_t amount = 1; amount <= 3; ++amount)
        texts[amount].replace(u'.', decimal);
    return texts;
}

namespace {

using enum TColumnKind;
using enum TColumnShown;
using enum TColumnSource;
using K = TColumnKind;
using O = TColumnOrder;

TColumnDescription NameColumn(TCompareColumn column, QStringView title, QStringView sample,
                              QString TBook::*name)
{
    return {column, title, false, K::Text, Always, Names, O::Text, {}, sample, name};
}

TColumnDescription TitledByService(TColumnDescription description)
{
    description.TitledByService = true;
    return description;
}

TColumnDescription AmountColumn(TCompareColumn column, QStringView title, TColumnShown shown,
                                TColumnSource source, TColumnOrder order, QStringView toolTip,
                                QStringView sample)
{
    return {column, title, false, K::Amount, shown, source, order, toolTip, sample, nullptr};
}

std::array<TColumnDescription, ColumnCount> MakeColumnDescriptions()
{
    std::array<TColumnDescription, ColumnCount> descriptions = {
        TColumnDescription{ServiceColumn, u"Service", false, K::Text, WithServices, Names, O::Text,
                           u"The service whose catalogue holds the format, priced under its terms",
                           u"Vopra (catalogue.ini)"},
        TColumnDescription{
            IndexColumn, u"Index", false, K::Index, Always, Names, O::Catalogue, {}, u"0000000"},
        NameColumn(QualityColumn, u"Quality", u"Standard", &TBook::Quality),
        NameColumn(StyleColumn, u"Style", u"Coil-Bound", &TBook::Style),
        NameColumn(ColorColumn, u"Color", u"Black & White", &TBook::Color),
        NameColumn(PaperColorColumn, u"Paper Color", u"Cream", &TBook::PaperColor),
        NameColumn(PaperWeightColumn, u"Paper Weight", u"80#", &TBook::PaperWeight),
        NameColumn(PaperSizeColumn, u"Paper Size", u"5.5 x 8.5", &TBook::PaperSize),
        AmountColumn(BaseColumn, u"Base Price", Always, Own, O::Rising,
                     u"The print cost at the current page count", u"-$0000.00"),
        AmountColumn(DistColumn, u"Distribution Fees", Always, Own, O::Same, {}, u"-$0000.00"),
        AmountColumn(TaxColumn, u"Sales Tax", WithTax, Own, O::Same,
                     u"The sales tax included in the Book Price", u"$000.00"),
        TitledByService(AmountColumn(VopraColumn, u"Share", Always, Own, O::Falling, {}, u"-$0000.00")),
        AmountColumn(YouColumn, u"Your Make", Always, Own, O::Falling, {}, u"-$0000.00"),
        AmountColumn(BreakEvenColumn, u"Break-even Price", Always, Own, O::Rising,
                     u"The lowest price at which you lose nothing on a copy", u"$00000.00"),
        AmountColumn(TargetColumn, u"Price for Target", Always, Own, O::Rising,
                     u"The lowest price at which Your Make is at least the target", u"$00000.00"),
        TColumnDescription{
            CopiesColumn, u"Copies to Recover", false, K::Count, Always, Own, O::RisingUnlessNoCosts,
            u"The fewest copies whose Your Make, as shown, adds up to the Costs to Recover", u"0000000"},
        AmountColumn(OtherYouColumn, u"Other Your Make", WithOther, Other, O::Falling,
                     u"Your Make under the other catalogue", u"-$0000.00"),
        AmountColumn(OtherBreakEvenColumn, u"Other Break-even Price", WithOther, Other, O::Rising,
                     u"The break-even price under the other catalogue", u"$00000.00"),
        AmountColumn(ChangeColumn, u"Change in Your Make", WithOther, Both, O::Change,
                     u"Other Your Make less Your Make, each as shown", u"-$0000.00"),
        TColumnDescription{
            FormatColumn, u"Format", false, K::Identity, InView, Names, O::Catalogue,
            u"The format in words: its service where several are shown, its index and its names",
            u"000: Standard Coil-Bound, Black & White, Cream, 80#, 5.5 x 8.5"},
    };
    return descriptions;
}

} // namespace

const std::array<TColumnDescription, ColumnCount>& ColumnDescriptions()
{
    static const std::array<TColumnDescription, ColumnCount> descriptions = MakeColumnDescriptions();
    return descriptions;
}

const TColumnDescription& ColumnDescription(int column)
{
    // Each column's place in the table, found once.
    static const std::array<int, ColumnCount> places = [] {
        std::array<int, ColumnCount> found{};
        for (int place = 0; place < ColumnCount; ++place)
            found[ColumnDescriptions()[place].Column] = place;
        return found;
    }();
    return ColumnDescriptions()[places[column >= 0 && column < ColumnCount ? column : IndexColumn]];
}

QString ColumnTitle(int column, const TTerms& terms)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    const TColumnDescription& description = ColumnDescription(column);
    return description.TitledByService ? terms.Service() + u' ' + description.Title.toString()
                                       : description.Title.toString();
}

std::vector<int> ShownColumns(bool tax, bool other, bool services)
{
    std::vector<int> columns;
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Shown == Always || (description.Shown == WithTax && tax)
            || (description.Shown == WithOther && other) || (description.Shown == WithServices && services))
            columns.push_back(description.Column);
    }
    return columns;
}

TCompareRow CompareRow(const TCompareInputs& inputs, const TBook* book, const TTerms& terms,
                       const TBook* other, const TTerms& otherTerms, const TFormatSettings& settings)
{
    TCompareRow row;
    const auto set = [&row](int column, QString text, double value, bool valid) {
        row.Texts[column - BaseColumn] = std::move(text);
        row.Values[column - BaseColumn] = value;
        row.Valid[column - BaseColumn] = valid;
    };
    std::optional<double> you;
    if (book != nullptr) {
        try {
            const TPriceSplit split = SplitPrice(inputs.PageCount, *book, inputs.Price, terms);
            const TSplitTexts texts = SplitTexts(split, inputs.Price, terms, settings);
            const TPriceSearch breakEven = BreakEvenPrice(inputs.PageCount, *book, terms, inputs.Ending);
            const TPriceSearch forTarget =
                PriceForTarget(inputs.PageCount, *book, terms, inputs.Target, inputs.Ending);
            const TCopies copies = CopiesToRecover(split.NewYou, inputs.Costs, terms, settings);
            set(BaseColumn, texts.PrintCost, split.NewBase, true);
            set(DistColumn, texts.DistributionFees, split.NewDist, true);
            set(VopraColumn, texts.ServiceShare, split.NewVopra, true);
            set(YouColumn, texts.YourMake, split.NewYou, true);
            set(BreakEvenColumn, PriceSearchText(breakEven, terms, settings), breakEven.Price,
                breakEven.Found);
            set(TargetColumn, PriceSearchText(forTarget, terms, settings), forTarget.Price, forTarget.Found);
            set(CopiesColumn, CopiesText(copies), static_cast<double>(copies.Count),
                copies.Kind == TCopies::TKind::Copies);
            set(TaxColumn, texts.SalesTax, split.NewTax, terms.HasTax());
            you = split.NewYou;
        } catch (const Exception& e) {
            for (const TColumnDescription& description : ColumnDescriptions()) {
                if (description.Source == TColumnSource::Own)
                    set(description.Column, QString(), 0.0, false);
            }
            row.Error = e.Message;
        }
    }
    if (other != nullptr) {
        try {
            const double otherYou = SplitPrice(inputs.PageCount, *other, inputs.Price, otherTerms).NewYou;
            const TPriceSearch breakEven =
                BreakEvenPrice(inputs.PageCount, *other, otherTerms, inputs.Ending);
            set(OtherYouColumn, MoneyText(SplitPicture, otherYou, otherTerms, settings), otherYou, true);
            set(OtherBreakEvenColumn, PriceSearchText(breakEven, otherTerms, settings), breakEven.Price,
                breakEven.Found);
            // The change between the two amounts as shown, in whole cents.
            if (const std::optional<qint64> cents =
                    ChangeCents(you ? ShownCents(*you) : std::nullopt, ShownCents(otherYou))) {
                const double change = CentPrice(*cents);
                set(ChangeColumn, MoneyText(SplitPicture, change, terms, settings), change, true);
            }
        } catch (const Exception& e) {
            row.OtherError = e.Message;
        }
    }
    return row;
}

TComparison::TComparison(const TCatalogue& catalogue, int channel) : catalogue_(catalogue), channel_(channel)
{
    Rebuild();
}

void TComparison::SetOther(const TCatalogue* other, int otherChannel)
{
    other_ = other;
    otherChannel_ = otherChannel;
    Rebuild();
}

void TComparison::Rebuild()
{
    exactTerms_ = std::make_shared<const TExactTerms>(Terms());
    exactOtherTerms_ = other_ != nullptr ? std::make_shared<const TExactTerms>(OtherTerms()) : exactTerms_;
    shown_ = ShownCount(catalogue_);
    held_ = ShownSections(catalogue_);
    const auto numbers = catalogue_.BookNumbers.cbegin();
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
    missing_ = MissingCount() > 0;
    ownRanges_ = std::any_of(catalogue_.Books.cbegin(), catalogue_.Books.cbegin() + held_, HasOwnPageRange);
    otherOf_.clear();
    otherOnly_.clear();
    otherMissing_ = false;
    if (other_ != nullptr) {
        TCatalogueMatch match = MatchCatalogues(catalogue_, *other_);
        otherOf_ = std::move(match.OtherOf);
        otherOnly_ = std::move(match.OnlyInOther);
        otherMissing_ = ShownSections(*other_) < ShownCount(*other_);
    }
    entries_ = held_ + (missing_ ? 1 : 0) + static_cast<int>(otherOnly_.size());
    rows_.clear();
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

qint32 TComparison::FormatOf(int entry) const
{
    if (entry < 0 || entry >= entries_ || IsOtherOnly(entry))
        return -1;
    return IsMissing(entry) ? firstMissing_ : catalogue_.BookNumbers.at(entry);
}

qint32 TComparison::OtherFormatOf(int entry) const
{
    if (other_ == nullptr || entry < 0 || entry >= entries_)
        return -1;
    if (IsOtherOnly(entry))
        return other_->BookNumbers.at(otherOnly_[entry - held_ - (missing_ ? 1 : 0)]);
    if (IsMissing(entry))
        return -1;
    const int match = otherOf_.at(entry);
    return match < 0 ? -1 : other_->BookNumbers.at(match);
}

int TComparison::EntryOf(qint32 format) const
{
    if (format < 0 || format >= shown_)
        return -1;
    const auto numbers = catalogue_.BookNumbers.cbegin();
    const auto found = std::lower_bound(numbers, numbers + held_, format);
    return found != numbers + held_ && *found == format ? static_cast<int>(found - numbers) : held_;
}

const TBook* TComparison::CurrentBook(int entry) const
{
    if (entry < held_)
        return &catalogue_.Books.at(entry);
    return IsMissing(entry) ? &DefaultBook : nullptr;
}

const TBook& TComparison::BookOf(int entry) const
{
    const TBook* book = CurrentBook(entry);
    return book != nullptr ? *book : DefaultBook;
}

const TBook* TComparison::OtherBook(int entry) const
{
    if (other_ == nullptr)
        return nullptr;
    if (IsOtherOnly(entry))
        return &other_->Books.at(otherOnly_[entry - held_ - (missing_ ? 1 : 0)]);
    if (IsMissing(entry))
        return otherMissing_ ? &DefaultBook : nullptr;
    const int match = otherOf_.at(entry);
    return match < 0 ? nullptr : &other_->Books.at(match);
}

TPageRange TComparison::PageRange(int entry) const
{
    return PageRangeOf(BookOf(entry), Terms());
}

const TBook& TComparison::TextBook(int entry) const
{
    const TBook* other = IsOtherOnly(entry) ? OtherBook(entry) : nullptr;
    return other != nullptr ? *other : BookOf(entry);
}

const QString& TComparison::NameText(int entry, int column) const
{
    static const QString None;
    if (IsMissing(entry))
        return None;
    QString TBook::*name = ColumnDescription(column).Name;
    return name != nullptr ? TextBook(entry).*name : None;
}

QString TComparison::Text(int entry, int column) const
{
    if (column == IndexColumn)
        return IsMissing(entry) || IsOtherOnly(entry) ? QString()
                                                      : QString::number(catalogue_.BookNumbers.at(entry));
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
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Name != nullptr && !NameText(entry, description.Column).isEmpty())
            parts << Isolated(NameText(entry, description.Column));
    }
    const QString index = IsOtherOnly(entry) ? QStringLiteral("other %1").arg(OtherFormatOf(entry))
                                             : QString::number(catalogue_.BookNumbers.at(entry));
    return index + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

bool TComparison::SameInputs(const TCompareInputs& inputs, const TFormatSettings& settings) const
{
    return inputs.PageCount == inputs_.PageCount && SameDouble(inputs.Price, inputs_.Price)
           && SameDouble(inputs.Target, inputs_.Target) && SameDouble(inputs.Costs, inputs_.Costs)
           && inputs.Ending == inputs_.Ending && settings.DecimalSeparator == settings_.DecimalSeparator
           && settings.ThousandSeparator == settings_.ThousandSeparator;
}

bool TComparison::SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings)
{
    if (SameInputs(inputs, settings))
        return false;
    inputs_ = inputs;
    settings_ = settings;
    rows_.clear();
    return true;
}

const TCompareRow& TComparison::Row(int entry) const
{
    const auto [found, added] = rows_.try_emplace(entry);
    if (added)
        found->second =
            CompareRow(inputs_, CurrentBook(entry), Terms(), OtherBook(entry), OtherTerms(), settings_);
    return found->second;
}

namespace {

// A column of an amount of the split alone, which a row lacks only where its split fails.
bool IsSplitColumn(int column)
{
    return column == BaseColumn || column == DistColumn || column == VopraColumn || column == YouColumn
           || column == TaxColumn;
}

} // namespace

std::optional<double> TComparison::Value(int entry, int column) const
{
    const std::size_t cell = static_cast<std::size_t>(column - BaseColumn);
    const auto rowValue = [&cell](const TCompareRow& row) {
        return row.Valid[cell] ? std::optional<double>(row.Values[cell]) : std::nullopt;
    };
    const bool split = IsSplitColumn(column);
    if (const auto found = rows_.find(entry); found != rows_.end() || !split)
        return rowValue(found != rows_.end() ? found->second : Row(entry));
    // A row fails only where its split does: the searches and the copies of a split that
    // succeeds give an amount or words, and the costs were taken within their range.
    const TBook* book = CurrentBook(entry);
    if (book == nullptr || (column == TaxColumn && !Terms().HasTax()))
        return std::nullopt;
    try {
        const TPriceSplit values = SplitPrice(inputs_.PageCount, *book, inputs_.Price, Terms());
        switch (column) {
        case BaseColumn: return values.NewBase;
        case DistColumn: return values.NewDist;
        case VopraColumn: return values.NewVopra;
        case YouColumn: return values.NewYou;
        default: return values.NewTax;
        }
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::array<QString, ComputedCount> TComparison::ExactValueTexts(int entry) const
{
    std::array<QString, ComputedCount> texts;
    if (entry < 0 || entry >= entries_)
        return texts;
    const TCompareRow& row = Row(entry);
    const auto cell = [](int column) { return static_cast<std::size_t>(column - BaseColumn); };
    const auto value = [&](int column) { return row.Values[cell(column)]; };
    const auto valid = [&](int column) { return row.Valid[cell(column)]; };
    // Whole cents up to the highest price searched, each the double nearest to its decimal, which
    // shows those cents again.
    for (const int column : {BreakEvenColumn, TargetColumn, OtherBreakEvenColumn}) {
        if (valid(column)) {
            const std::optional<qint64> cents = ShownCents(value(column));
            texts[cell(column)] = cents ? CentsValueText(*cents) : ShortestValueText(value(column));
        }
    }
    // The change was made from the two amounts as shown.
    if (valid(ChangeColumn)) {
        if (const std::optional<qint64> change =
                ChangeCents(ShownCents(value(YouColumn)), ShownCents(value(OtherYouColumn))))
            texts[cell(ChangeColumn)] = CentsValueText(*change);
    }
    const std::optional<qint64> price = ShownCents(inputs_.Price);
    const auto split = [&](const TBook* book, const TTerms& terms, const TExactTerms& exact) {
        return ExactSplit(inputs_.PageCount, ChargesAt(*book, inputs_.PageCount, terms), *price, exact);
    };
    if (!price) {
        // A sale price too large for whole cents in 64 bits: the doubles the split gave.
        for (const int column : {BaseColumn, DistColumn, VopraColumn, YouColumn, TaxColumn, OtherYouColumn}) {
            if (valid(column))
                texts[cell(column)] = ShortestValueText(value(column));
        }
    } else {
        if (valid(YouColumn)) {
            const TExactSplit own = split(CurrentBook(entry), Terms(), *exactTerms_);
            texts[cell(BaseColumn)] = DecimalText(own.PrintCost);
            texts[cell(DistColumn)] = DecimalText(own.Distribution);
            texts[cell(VopraColumn)] = DecimalText(own.ServiceShare);
            texts[cell(YouColumn)] = DecimalText(own.YourMake);
            if (valid(TaxColumn))
                texts[cell(TaxColumn)] = DecimalText(own.SalesTax);
        }
        if (valid(OtherYouColumn))
            texts[cell(OtherYouColumn)] =
                DecimalText(split(OtherBook(entry), OtherTerms(), *exactOtherTerms_).YourMake);
    }
    return texts;
}

void TComparison::Order(int column, bool descending, std::vector<int>& order) const
{
    order.clear();
    if (column < 0 || column >= ColumnCount)
        return;
    if (ColumnDescription(column).Order == TColumnOrder::Catalogue) {
        if (descending) {
            order.resize(entries_);
            std::iota(order.rbegin(), order.rend(), 0);
        }
        return;
    }
    keyed_.resize(entries_);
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
        const bool ascendingKept = ascendingColumn_ == column && ascendingPageCount_ == inputs_.PageCount
                                   && SameDouble(ascendingCosts_, inputs_.Costs)
                                   && ascending_.size() == keyed_.size();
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
            if (column == BreakEvenColumn || column == TargetColumn || column == OtherBreakEvenColumn)
                ExactCostOrder(column);
            if (ColumnDescription(column).Source == TColumnSource::Own && !SplitsHold()) {
                // Only at a sale price near the largest double; which splits fail depends on it.
                FailedSplitsLast();
                ascendingColumn_ = -1;
            } else {
                ascending_ = keyed_;
                ascendingColumn_ = column;
                ascendingPageCount_ = inputs_.PageCount;
                ascendingCosts_ = inputs_.Costs;
            }
        }
        if (descending)
            DescendWithoutAmountsLast(column);
        break;
    }
    if (ownRanges_ && ColumnDescription(column).Order != TColumnOrder::Text)
        OutOfRangeAfter(column);
    order.resize(entries_);
    std::transform(keyed_.cbegin(), keyed_.cend(), order.begin(),
                   [](const TKeyed& item) { return item.entry; });
    if (std::is_sorted(order.cbegin(), order.cend()))
        order.clear();
}

bool TComparison::OrderChanged(int column, bool descending, const TCompareInputs& sorted) const
{
    if (column < 0 || column >= ColumnCount)
        return false;
    const TCompareInputs& now = inputs_;
    switch (ColumnDescription(column).Order) {
    case TColumnOrder::Catalogue:
    case TColumnOrder::Text: return false;
    case TColumnOrder::Change: return true;
    default: break;
    }
    if (now.PageCount != sorted.PageCount)
        return true;
    switch (column) {
    case CopiesColumn:
        return !SameDouble(now.Costs, sorted.Costs) || (descending && !SameDouble(now.Price, sorted.Price));
    case TargetColumn:
        return descending && (!SameDouble(now.Target, sorted.Target) || now.Ending != sorted.Ending);
    case BreakEvenColumn:
    case OtherBreakEvenColumn: return descending && now.Ending != sorted.Ending;
    default: return false;
    }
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

void TComparison::AmountKeys(int column, bool turned) const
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
    if (prices_.size() != static_cast<std::size_t>(entries_)) {
        // Gathered once: the books themselves lie far apart in memory.
        constexpr double None = std::numeric_limits<double>::quiet_NaN();
        const auto ownCharges = [](const TBook& book) {
            return !book.Bands.isEmpty() || book.PagesInBasePrice.has_value();
        };
        std::array<bool, 2> banded{};
        prices_.resize(entries_);
        for (int entry = 0; entry < entries_; ++entry) {
            const TBook* book = CurrentBook(entry);
            const TBook* other = OtherBook(entry);
            prices_[entry] = {book ? book->BasePrice : None, book ? book->PricePerPage : None,
                              other ? other->BasePrice : None, other ? other->PricePerPage : None};
            banded[0] = banded[0] || (book != nullptr && ownCharges(*book));
            banded[1] = banded[1] || (other != nullptr && ownCharges(*other));
        }
        for (std::size_t side = 0; side < 2; ++side) {
            if (!banded[side])
                continue;
            const qint32 covered = (side == 0 ? Terms() : OtherTerms()).PagesInBasePrice();
            std::vector<TGatheredCharge>& charges = charges_[side];
            std::vector<std::size_t>& begins = chargesBegin_[side];
            begins.reserve(static_cast<std::size_t>(entries_) + 1);
            for (int entry = 0; entry < entries_; ++entry) {
                begins.push_back(charges.size());
                const TBook* book = side == 0 ? CurrentBook(entry) : OtherBook(entry);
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
            && CopiesToRecover(1.0, inputs_.Costs, Terms(), settings_).Kind == TCopies::TKind::NoCosts);
    // Equal keys keep catalogue order either way: turned round, only differing ones change places.
    const bool invert = falling != (turned && !same);
    const TTerms& terms = otherColumn ? OtherTerms() : Terms();
    const std::size_t side = otherColumn ? 1 : 0;
    const std::size_t first = 2 * side;
    // Without bands every format covers the terms' pages, and its print cost is worked out here.
    const bool banded = !charges_[side].empty();
    const qint64 extraPages = qint64{inputs_.PageCount} - terms.PagesInBasePrice();
    lowestCost_ = highestCost_ = -1;
    double lowest = 0.0;
    double highest = 0.0;
    for (int entry = 0; entry < entries_; ++entry) {
        quint64 key = NoKey;
        const double base = prices_[entry][first];
        if (!std::isnan(base)) {
            try {
                const double printCost =
                    banded ? PrintCost(inputs_.PageCount, GatheredCharges(side, entry))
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

TPrintCharges TComparison::GatheredCharges(std::size_t side, int entry) const
{
    const std::vector<TGatheredCharge>& charges = charges_[side];
    const auto& prices = prices_[static_cast<std::size_t>(entry)];
    if (charges.empty())
        return {prices[2 * side], prices[2 * side + 1],
                (side == 0 ? Terms() : OtherTerms()).PagesInBasePrice(), 0};
    // As ChargesAt finds them: the last whose From the page count reaches, the format's own first.
    const auto begin = charges.cbegin() + static_cast<std::ptrdiff_t>(chargesBegin_[side][entry]);
    const auto end = charges.cbegin() + static_cast<std::ptrdiff_t>(chargesBegin_[side][entry + 1]);
    const auto inForce =
        std::upper_bound(begin + 1, end, inputs_.PageCount,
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

std::vector<std::array<TComparison::TWide, 2>> TComparison::DecimalUnits(std::size_t first, int places) const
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

void TComparison::ExactCostOrder(int column) const
{
    const bool otherColumn = ColumnDescription(column).Source == TColumnSource::Other;
    const std::size_t side = otherColumn ? 1 : 0;
    const std::size_t first = 2 * side;
    const TTerms& terms = otherColumn ? OtherTerms() : Terms();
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
    const qint64 extraPages = std::max(std::abs(qint64{inputs_.PageCount} - reach->fewestCovered),
                                       std::abs(qint64{inputs_.PageCount} - reach->mostCovered));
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
                  + std::fabs(static_cast<double>(qint64{inputs_.PageCount} - charge.PagesInBasePrice))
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
    const qint64 termsExtraPages = qint64{inputs_.PageCount} - terms.PagesInBasePrice();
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
                exact.emplace_back(ExactPrintCost(inputs_.PageCount, charges(keyed_[i])), keyed_[i].entry);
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

bool TComparison::SplitsHold() const
{
    return (lowestCost_ < 0 || Value(lowestCost_, YouColumn))
           && (highestCost_ < 0 || Value(highestCost_, YouColumn));
}

void TComparison::FailedSplitsLast() const
{
    std::stable_partition(keyed_.begin(), keyed_.end(), [this](const TKeyed& item) {
        return item.key != NoKey && Value(item.entry, YouColumn).has_value();
    });
}

void TComparison::OutOfRangeAfter(int column) const
{
    // The rows with the amount come first in every order by one (FailedSplitsLast,
    // DescendWithoutAmountsLast), the others after them, in either direction; so are they still,
    // as the rows of a catalogue that does not print the page count go after the rest of several.
    const auto amounts =
        std::partition_point(keyed_.begin(), keyed_.end(), [this, column](const TKeyed& item) {
            return item.key != NoKey && Value(item.entry, column).has_value();
        });
    if (ranges_.size() != static_cast<std::size_t>(entries_)) {
        ranges_.resize(entries_);
        for (int entry = 0; entry < entries_; ++entry)
            ranges_[entry] = PageRange(entry);
    }
    std::stable_partition(keyed_.begin(), amounts, [this](const TKeyed& item) {
        return ranges_[static_cast<std::size_t>(item.entry)].Holds(inputs_.PageCount);
    });
}

void TComparison::DescendWithoutAmountsLast(int column) const
{
    // Ascending, the rows with the amount come first: it rises with the print cost until the
    // price searched for is beyond the limit ("never", "none up to ..."), or the copies never
    // recover the costs; rows whose split fails come last. Descending, the rows with the amount
    // turn round, equal keys keeping catalogue order, and those without stay last, as they were.
    const auto hasAmount = [&](const TKeyed& item) {
        return item.key != NoKey && Row(item.entry).Valid[column - BaseColumn];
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

void TComparison::ChangeKeys(bool descending) const
{
    // The change depends on the price too, through each amount's rounding to a shown cent, so
    // every entry's two shares are worked out; their texts are not.
    for (int entry = 0; entry < entries_; ++entry) {
        quint64 key = NoKey;
        const TBook* book = CurrentBook(entry);
        const TBook* other = OtherBook(entry);
        if (book != nullptr && other != nullptr) {
            try {
                const auto shown = [this](const TBook& format, const TTerms& terms) {
                    return ShownCents(SplitPrice(inputs_.PageCount, format, inputs_.Price, terms).NewYou);
                };
                if (const std::optional<qint64> change =
                        ChangeCents(shown(*book, Terms()), shown(*other, OtherTerms())))
                    key = static_cast<quint64>(*change) ^ (quint64{1} << 63);
            } catch (const Exception&) {
            }
        }
        keyed_[entry] = {descending && key != NoKey ? ~key : key, entry};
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
