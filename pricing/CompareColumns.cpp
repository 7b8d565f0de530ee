/*
 * Answers from the shared column table, giving one column's title or the list of columns to show.
 */
#include "pricing/CompareColumns.h"

namespace vopra {

QString ColumnTitle(int column, const TTerms& terms)
{
    // Without this check, ColumnDescription would fall back to the Index column and title an
    // unknown column "Index".
    if (column < 0 || column >= ColumnCount)
        return {};
    const TColumnDescription& description = ColumnDescription(column);
    return description.TitledByService ? terms.Service() + u' ' + description.Title.toString()
                                       : description.Title.toString();
}

std::vector<int> ShownColumns(bool tax, bool other, bool services)
{
    using enum TColumnShown;
    std::vector<int> columns;
    // Table order, not enumerator order: with a tax, TaxColumn (17) lands between DistColumn (8)
    // and VopraColumn (9).
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Shown == Always || (description.Shown == WithTax && tax)
            || (description.Shown == WithOther && other) || (description.Shown == WithServices && services))
            columns.push_back(description.Column);
    }
    return columns;
}

} // namespace vopra
