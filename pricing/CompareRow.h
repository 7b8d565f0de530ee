#pragma once
// One row of the Compare Formats table: the inputs it is made at, and a format's cells at them
// under its catalogue's terms, beside its match's under another catalogue's.

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"
#include "pricing/CompareColumns.h"
#include "pricing/PriceSearch.h"

#include <QString>
#include <QStringView>

#include <array>
#include <bit>
#include <optional>

namespace vopra {

struct TExactTerms;

struct TCompareInputs {
    qint32 PageCount = 100;
    double Price = 0.0;
    double Target = 0.0;
    double Costs = 0.0;
    TPriceEnding Ending = TPriceEnding::AnyCent;
};

// Whether two doubles are the same to the bit, as inputs and prices are compared.
inline bool SameDouble(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The inputs in which `a` and `b` differ, each compared to the bit; never the terms, which are
// no input of a row.
TCompareInputSet DifferingInputs(const TCompareInputs& a, const TCompareInputs& b);

// The price ending as the Compare window offers it: "any cent", ".99", ".49 and .99".
QString PriceEndingText(TPriceEnding ending);
// The same as an export writes it, which a spreadsheet cannot take for a number: "any cent",
// "ending in .99", "ending in .49 and .99".
QString PriceEndingInWords(TPriceEnding ending);

// The inputs an export says it was made at, after each row's cells: their titles, and their texts
// with `decimal` as the decimal separator. The page count; the Book Price as the whole cents it
// shows ("5.99"); the target and the costs as the shortest decimals that read back to them
// ("0.1"); the price ending in words.
inline constexpr std::array<QStringView, 5> InputTitles = {u"Page Count", u"Book Price", u"Target",
                                                           u"Costs to Recover", u"Price Ending"};
std::array<QString, 5> InputTexts(const TCompareInputs& inputs, QChar decimal = u'.');

// One entry's computed cells, each where its column's description says (CellOf): the print cost,
// the distribution fees, the sales tax, the service's share, "Your Make" (one split), the
// break-even price, the price for the target, the copies to recover the costs and the three
// amounts under the other catalogue. Each side is priced under its own catalogue's terms, each
// format by its charges at the page count.
struct TCompareRow {
    QString Error;      // the message of a split that failed; then there are no amounts of its own
    QString OtherError; // the same for the match in the other catalogue
    std::array<QString, ComputedCount> Texts;
    std::array<double, ComputedCount> Values{};
    std::array<bool, ComputedCount> Valid{}; // false where a cell has no value

    // The cells of a column: no text and no value in a column that is not computed.
    const QString& Text(int column) const { return CellIn(Texts, column); }
    double Value(int column) const { return CellIn(Values, column); }
    bool HasValue(int column) const { return CellIn(Valid, column); }
};

// The cells of `book` (none for nullptr) under `terms` and of its match `other` in another
// catalogue under `otherTerms`.
TCompareRow CompareRow(const TCompareInputs& inputs, const TBook* book, const TTerms& terms,
                       const TBook* other, const TTerms& otherTerms, const TFormatSettings& settings);

// The exact amounts behind the cells of `row`, made by CompareRow from the same formats and terms
// (`exactTerms` and `exactOtherTerms` are the terms as the exact split takes them), where the row
// holds them, in decimal with a full stop (DecimalText): the split's amounts as an author works
// them out (ExactSplit.h) at the whole cents the sale price shows, a price searched for and the
// change in Your Make as their whole cents ("8.72"); empty where a cell has no amount and in the
// columns that are no amounts. One split for each side of the row.
std::array<QString, ComputedCount> ExactRowTexts(const TCompareRow& row, const TCompareInputs& inputs,
                                                 const TBook* book, const TTerms& terms,
                                                 const TExactTerms& exactTerms, const TBook* other,
                                                 const TTerms& otherTerms,
                                                 const TExactTerms& exactOtherTerms);

// The change from `cents` to `otherCents`, both shown amounts; none where one is missing or
// the difference leaves 64 bits.
std::optional<qint64> ChangeCents(std::optional<qint64> cents, std::optional<qint64> otherCents);

} // namespace vopra
