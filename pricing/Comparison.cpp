/*
 * Numbers the rows of a comparison and finds the format, texts and amounts behind each. Rebuild
 * fixes the numbering: the held sections first, then at most one entry for all formats without a
 * section, then the formats found only in the other catalogue. The lookups decode an entry against
 * those bounds. Row prices an entry when first asked and keeps it in rows_ until SetInputs or
 * Rebuild drops it. Both catalogues are owned elsewhere, so Rebuild must run again after either
 * one changes.
 */
#include "pricing/Comparison.h"

#include "platform/Exceptions.h"
#include "platform/Isolate.h"
#include "pricing/CatalogueMatch.h"
#include "pricing/ExactSplit.h"
#include "pricing/PriceSplit.h"

#include <QStringList>

#include <algorithm>

namespace vopra {

namespace {

// The format every index without a section stands for: no names, zero prices.
const TBook DefaultBook;

} // namespace

TComparison::TComparison(const TCatalogue& catalogue, int channel) : catalogue_(catalogue), channel_(channel)
{
    Rebuild();
}

void TComparison::SetOther(const TCatalogue* other, int otherChannel)
{
    // Both members must be set before Rebuild, which reads the other side's terms and sections
    // through them.
    other_ = other;
    otherChannel_ = otherChannel;
    Rebuild();
}

void TComparison::Rebuild()
{
    exactTerms_ = std::make_shared<const TExactTerms>(Terms());
    // Without another catalogue OtherTerms returns this side's terms, so the one exact copy is
    // shared.
    exactOtherTerms_ = other_ != nullptr ? std::make_shared<const TExactTerms>(OtherTerms()) : exactTerms_;
    shown_ = ShownCount(catalogue_);
    held_ = ShownSections(catalogue_);
    const auto numbers = catalogue_.BookNumbers.cbegin();
    firstMissing_ = -1;
    if (held_ < shown_) {
        firstMissing_ = held_;
        // Relies on the format numbers being in ascending order: the first one that differs from
        // its position marks the first gap. Numbers 0, 1, 3 with five formats shown give 2;
        // numbers 0, 1, 2 have no gap, so the value stays at held_, which is 3.
        for (int i = 0; i < held_; ++i) {
            if (numbers[i] != i) {
                firstMissing_ = i;
                break;
            }
        }
    }
    missing_ = MissingCount() > 0;
    ownRanges_ = std::any_of(catalogue_.Books.cbegin(), catalogue_.Books.cbegin() + held_, HasOwnPageRange);
    // Cleared even when no catalogue is compared, so that no positions into an earlier one remain.
    otherOf_.clear();
    otherOnly_.clear();
    otherMissing_ = false;
    if (other_ != nullptr) {
        TCatalogueMatch match = MatchCatalogues(catalogue_, *other_);
        otherOf_ = std::move(match.OtherOf);
        otherOnly_ = std::move(match.OnlyInOther);
        otherMissing_ = ShownSections(*other_) < ShownCount(*other_);
    }
    // With 3 sections held, some formats missing and 2 formats only in the other catalogue there
    // are 6 entries: 0 to 2 held, 3 the missing one, 4 and 5 the others.
    entries_ = held_ + (missing_ ? 1 : 0) + static_cast<int>(otherOnly_.size());
    // Rows and orders go by entry number, and the same number may now mean another format.
    rows_.clear();
    order_.Clear();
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
    // Taking off the entries in front gives the position in otherOnly_: with 3 held and a missing
    // entry, entry 5 is position 1.
    if (IsOtherOnly(entry))
        return other_->BookNumbers.at(otherOnly_[entry - held_ - (missing_ ? 1 : 0)]);
    // This entry stands for any number of formats, so it has no single counterpart to name, even
    // where OtherBook gives it the default format.
    if (IsMissing(entry))
        return -1;
    const int match = otherOf_.at(entry);
    // The match is a position among the other catalogue's sections, which BookNumbers turns into a
    // format number.
    return match < 0 ? -1 : other_->BookNumbers.at(match);
}

int TComparison::EntryOf(qint32 format) const
{
    if (format < 0 || format >= shown_)
        return -1;
    const auto numbers = catalogue_.BookNumbers.cbegin();
    // The binary search needs ascending numbers. A format in range but not found has no section
    // and so belongs to the missing entry: with numbers 0, 1, 3, format 3 is entry 2 and format 4
    // is entry 3.
    const auto found = std::lower_bound(numbers, numbers + held_, format);
    return found != numbers + held_ && *found == format ? static_cast<int>(found - numbers) : held_;
}

const TBook* TComparison::CurrentBook(int entry) const
{
    if (entry < held_)
        return &catalogue_.Books.at(entry);
    // The null for an entry only in the other catalogue makes CompareRow leave this side's cells
    // without values, where the default format would be priced.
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
    // An entry only in the other catalogue takes its names from there, since BookOf would give the
    // nameless default format.
    const TBook* other = IsOtherOnly(entry) ? OtherBook(entry) : nullptr;
    return other != nullptr ? *other : BookOf(entry);
}

const QString& TComparison::NameText(int entry, int column) const
{
    // Static because the method returns a reference, which must outlive the call.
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
        // Empty names are skipped, so the joined text has no stray commas.
        if (description.Name != nullptr && !NameText(entry, description.Column).isEmpty())
            parts << Isolated(NameText(entry, description.Column));
    }
    const QString index = IsOtherOnly(entry) ? QStringLiteral("other %1").arg(OtherFormatOf(entry))
                                             : QString::number(catalogue_.BookNumbers.at(entry));
    return index + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

bool TComparison::SameInputs(const TCompareInputs& inputs, const TFormatSettings& settings) const
{
    // The separators count as inputs because the kept rows hold finished texts; changing one
    // alters no amount but makes those texts out of date.
    return !DifferingInputs(inputs, inputs_) && settings.DecimalSeparator == settings_.DecimalSeparator
           && settings.ThousandSeparator == settings_.ThousandSeparator;
}

bool TComparison::SetInputs(const TCompareInputs& inputs, const TFormatSettings& settings)
{
    if (SameInputs(inputs, settings))
        return false;
    inputs_ = inputs;
    settings_ = settings;
    // References handed out by Row end here. Orders are not cleared; OrderChanged tells whether
    // one made at earlier inputs may no longer hold.
    rows_.clear();
    return true;
}

const TCompareRow& TComparison::Row(int entry) const
{
    // A reference into an unordered_map survives later insertions, so a returned row stays usable
    // until rows_ is cleared.
    const auto [found, added] = rows_.try_emplace(entry);
    if (added)
        found->second =
            CompareRow(inputs_, CurrentBook(entry), Terms(), OtherBook(entry), OtherTerms(), settings_);
    return found->second;
}

std::optional<double> TComparison::Value(int entry, int column) const
{
    if (CellOf(column) < 0)
        return std::nullopt;
    const auto rowValue = [column](const TCompareRow& row) {
        return row.HasValue(column) ? std::optional<double>(row.Value(column)) : std::nullopt;
    };
    const bool split = IsSplitColumn(column);
    // A row already made answers for any column, and a column outside the split needs the whole
    // row. Only a split column of an unpriced entry goes on to the single split below, whose
    // result is not kept.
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
        // The message is dropped here; Row keeps it in the row's Error.
        return std::nullopt;
    }
}

std::array<QString, ComputedCount> TComparison::ExactValueTexts(int entry) const
{
    // Checked before Row is called, which would otherwise add a kept row for an entry that does
    // not exist.
    if (entry < 0 || entry >= entries_)
        return {};
    return ExactRowTexts(Row(entry), inputs_, CurrentBook(entry), Terms(), *exactTerms_, OtherBook(entry),
                         OtherTerms(), *exactOtherTerms_);
}

void TComparison::Order(int column, bool descending, std::vector<int>& order) const
{
    order_.Order(column, descending, order);
}

bool TComparison::OrderChanged(int column, bool descending, const TCompareInputs& sorted) const
{
    if (column < 0 || column >= ColumnCount)
        return false;
    const TColumnDescription& description = ColumnDescription(column);
    // Each direction has its own set of inputs that can move rows. If only the costs differ and
    // the set for this direction lacks them, the intersection is empty and the order still holds.
    return (DifferingInputs(inputs_, sorted)
            & (descending ? description.DescendingFollows : description.AscendingFollows))
           != 0;
}

} // namespace vopra
