/*
 * Prices one row of the format comparison at given inputs and writes it out, first as cells for
 * display and later as exact decimals. CompareRow fills texts, doubles and validity flags
 * together, with one try block for each catalogue, so a failure on one side leaves the other
 * side's cells standing. ExactRowTexts reads the flags of that finished row to decide which
 * amounts to work out again, so it must get the same inputs, books and terms. Both take the change
 * in Your Make from ChangeCents, which keeps the shown and the exported change equal.
 */
#include "pricing/CompareRow.h"

#include "platform/Exceptions.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"
#include "pricing/Recovery.h"

#include <QtNumeric>

#include <cmath>

namespace vopra {

namespace {

// Whole cents in decimal: "8.72", "-0.8", "0".
QString CentsValueText(qint64 cents)
{
    // GMP's C++ classes take a long but not a long long, hence the cast below. The assertion stops
    // the build where long is narrower than 64 bits, instead of letting large amounts be cut off.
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

// The result is other minus own: 250 and 310 cents give 60, and a negative result means that the
// other side is lower. qSubOverflow returns true when the difference does not fit, so overflow
// ends in the same empty result as a missing amount.
std::optional<qint64> ChangeCents(std::optional<qint64> cents, std::optional<qint64> otherCents)
{
    qint64 change = 0;
    if (!cents || !otherCents || qSubOverflow(*otherCents, *cents, &change))
        return std::nullopt;
    return change;
}

TCompareInputSet DifferingInputs(const TCompareInputs& a, const TCompareInputs& b)
{
    using enum TCompareInput;
    TCompareInputSet differing;
    differing.setFlag(PageCount, a.PageCount != b.PageCount);
    // Comparing bits makes an unchanged NaN count as equal, where != would report a difference on
    // every call. It also tells 0.0 from -0.0.
    differing.setFlag(Price, !SameDouble(a.Price, b.Price));
    differing.setFlag(Target, !SameDouble(a.Target, b.Target));
    differing.setFlag(Costs, !SameDouble(a.Costs, b.Costs));
    differing.setFlag(Ending, a.Ending != b.Ending);
    return differing;
}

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
    // Only the endings that start with a full stop need the leading words; "any cent" is already
    // text.
    return ending == TPriceEnding::AnyCent ? PriceEndingText(ending)
                                           : QStringLiteral("ending in ") + PriceEndingText(ending);
}

std::array<QString, 5> InputTexts(const TCompareInputs& inputs, QChar decimal)
{
    // A price that fits whole cents is written from them, so 599 cents give "5.99"; otherwise the
    // double itself is written.
    const std::optional<qint64> cents = ShownCents(inputs.Price);
    std::array<QString, 5> texts = {
        QString::number(inputs.PageCount), cents ? CentsValueText(*cents) : ShortestValueText(inputs.Price),
        ShortestValueText(inputs.Target), ShortestValueText(inputs.Costs), PriceEndingInWords(inputs.Ending)};
    // Positions 1 to 3 are the price, the target and the costs. The ending at position 4 stays out
    // of the loop, so with a comma "5.99" becomes "5,99" while "ending in .99" keeps its full
    // stop.
    for (std::size_t amount = 1; amount <= 3; ++amount)
        texts[amount].replace(u'.', decimal);
    return texts;
}

TCompareRow CompareRow(const TCompareInputs& inputs, const TBook* book, const TTerms& terms,
                       const TBook* other, const TTerms& otherTerms, const TFormatSettings& settings)
{
    TCompareRow row;
    const auto set = [&row](int column, QString text, double value, bool valid) {
        // CellOf is negative for a column that is not computed. The cast turns that into a huge
        // number, so the one upper bound check below catches both ends, also in builds where
        // Q_ASSERT does nothing.
        const auto cell = static_cast<std::size_t>(CellOf(column));
        Q_ASSERT(cell < ComputedCount);
        if (cell >= ComputedCount)
            return;
        row.Texts[cell] = std::move(text);
        row.Values[cell] = value;
        row.Valid[cell] = valid;
    };
    // Stays empty without a book or after a failed split, and then no change is made further down.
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
            // Set last, so that an exception anywhere above leaves no share from which a change
            // could be made.
            you = split.NewYou;
        } catch (const Exception& e) {
            // The exception may come after some cells were already set, so all of this side's own
            // cells are blanked and a row with an error shows no partial amounts.
            for (const TColumnDescription& description : ColumnDescriptions()) {
                if (description.Source == TColumnSource::Own)
                    set(description.Column, QString(), 0.0, false);
            }
            row.Error = e.Message;
        }
    }
    if (other != nullptr) {
        try {
            // The match is priced at the same page count and sale price but under its own terms,
            // so the two shares differ only through the formats and the terms.
            const double otherYou = SplitPrice(inputs.PageCount, *other, inputs.Price, otherTerms).NewYou;
            const TPriceSearch breakEven =
                BreakEvenPrice(inputs.PageCount, *other, otherTerms, inputs.Ending);
            set(OtherYouColumn, MoneyText(SplitPicture, otherYou, otherTerms, settings), otherYou, true);
            set(OtherBreakEvenColumn, PriceSearchText(breakEven, otherTerms, settings), breakEven.Price,
                breakEven.Found);
            // The change between the two amounts as shown, in whole cents.
            if (const std::optional<qint64> cents =
                    ChangeCents(you ? ShownCents(*you) : std::nullopt, ShownCents(otherYou))) {
                // With 2.50 and 3.10 shown, the change is 60 cents whatever fractions lie behind
                // the two amounts, so a reader who subtracts the shown figures gets the same
                // result.
                const double change = CentPrice(*cents);
                set(ChangeColumn, MoneyText(SplitPicture, change, terms, settings), change, true);
            }
        } catch (const Exception& e) {
            row.OtherError = e.Message;
        }
    }
    return row;
}

// Every text starts empty and is filled only where the row marks the cell valid. That flag also
// guards the pointers: a book is used only once its side's Your Make is known to be valid, which
// CompareRow grants only to a book that is not null.
std::array<QString, ComputedCount> ExactRowTexts(const TCompareRow& row, const TCompareInputs& inputs,
                                                 const TBook* book, const TTerms& terms,
                                                 const TExactTerms& exactTerms, const TBook* other,
                                                 const TTerms& otherTerms, const TExactTerms& exactOtherTerms)
{
    std::array<QString, ComputedCount> texts;
    const auto put = [&texts](int column, QString text) {
        const auto cell = static_cast<std::size_t>(CellOf(column));
        Q_ASSERT(cell < ComputedCount);
        if (cell < ComputedCount)
            texts[cell] = std::move(text);
    };
    const auto value = [&](int column) { return row.Value(column); };
    const auto valid = [&](int column) { return row.HasValue(column); };
    // Whole cents up to the highest price searched, each the double nearest to its decimal, which
    // shows those cents again.
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Amount == TColumnAmount::Search && valid(description.Column)) {
            const std::optional<qint64> cents = ShownCents(value(description.Column));
            put(description.Column,
                cents ? CentsValueText(*cents) : ShortestValueText(value(description.Column)));
        }
    }
    // The change was made from the two amounts as shown.
    if (valid(ChangeColumn)) {
        // Both shares are valid here, because CompareRow makes a change only when it has the two
        // of them.
        if (const std::optional<qint64> change =
                ChangeCents(ShownCents(value(YouColumn)), ShownCents(value(OtherYouColumn))))
            put(ChangeColumn, CentsValueText(*change));
    }
    const std::optional<qint64> price = ShownCents(inputs.Price);
    // Dereferences both the book and the price, so it may be called only after the checks on the
    // price and on the side's Your Make below.
    const auto split = [&](const TBook* format, const TTerms& formatTerms, const TExactTerms& exact) {
        return ExactSplit(inputs.PageCount, ChargesAt(*format, inputs.PageCount, formatTerms), *price, exact);
    };
    if (!price) {
        // A sale price too large for whole cents in 64 bits: the doubles the split gave.
        for (const TColumnDescription& description : ColumnDescriptions()) {
            if (description.Amount == TColumnAmount::Split && valid(description.Column))
                put(description.Column, ShortestValueText(value(description.Column)));
        }
    } else {
        // Your Make stands for the whole split, as CompareRow sets or blanks these cells together.
        // Sales tax is checked separately because its cell is valid only under terms that have a
        // tax.
        if (valid(YouColumn)) {
            const TExactSplit own = split(book, terms, exactTerms);
            put(BaseColumn, DecimalText(own.PrintCost));
            put(DistColumn, DecimalText(own.Distribution));
            put(VopraColumn, DecimalText(own.ServiceShare));
            put(YouColumn, DecimalText(own.YourMake));
            if (valid(TaxColumn))
                put(TaxColumn, DecimalText(own.SalesTax));
        }
        if (valid(OtherYouColumn))
            put(OtherYouColumn, DecimalText(split(other, otherTerms, exactOtherTerms).YourMake));
    }
    return texts;
}

} // namespace vopra
