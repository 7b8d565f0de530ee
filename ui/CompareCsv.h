#pragma once
// Export of the Compare Formats table as CSV: UTF-8, CRLF line ends, one header row, then the
// rows in the order the table shows them, every column of the model in its order, whichever the
// view shows, but the format in words, which repeats the names (IsExportedColumn). Each amount column gives its money text as shown and,
// in the column after it, the exact amount behind it in decimal (TComparison::ExactValueTexts:
// "4.634", "-11.606", a value that is no finite decimal rounded to 6 places, never "-0"; empty
// where the cell has no amount). After the table's columns every row says what it was made at:
// Page Count, Book Price (its whole cents, "5.99"), Target and Costs to Recover (the shortest
// decimals that read back to them, "0.1"), Price Ending (in words, "ending in .99"), Catalogue
// File (the name of the row's catalogue file) and, while another catalogue is compared, Other
// Catalogue File: columns, so that a spreadsheet reads the table as one. Where the decimal
// separator is a comma, as spreadsheets there expect, the fields are separated by semicolons and the values and inputs
// written with the comma; elsewhere by commas, with a full stop. A catalogue text or a file name
// that starts with "=", "+", "-", "@", a tab or a carriage return, which a spreadsheet would take
// for the start of a formula, is written with an apostrophe before it (SpreadsheetText), in the
// file and on the clipboard, and so is each title of the header row, which may hold a service's
// name; amounts, their values, the index and the numbers of the inputs are written as they are.
// Fields holding the field separator, a quote or a control character (a tab or a line break
// among them) are quoted (after that apostrophe), their quotes doubled.

#include "platform/FormatSettings.h"
#include "platform/Progress.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vopra {

class TCompareModel;

// A catalogue text that a spreadsheet would read as the start of a formula, with an apostrophe
// before it, which makes the spreadsheet show it as the text it is and run nothing.
QString SpreadsheetText(const QString& text);

// The field as CSV writes it between `separator`s.
QString CsvField(const QString& text, QChar separator = u',');

// The separator of a CSV file's fields under `settings`: a semicolon where the decimal separator
// is a comma.
QChar CsvSeparator(const TFormatSettings& settings);

// Each row reported to `progress`, which may stop the export (EAbort).
QByteArray CompareCsv(const TCompareModel& model, const TFormatSettings& settings,
                      const TProgress& progress = {});

// `rows` of the table as the clipboard takes them for a spreadsheet: the header row, then each
// row's cells as shown and the inputs as in the CSV file, separated by tabs, one line each; a
// control character (a tab or a line break among them) in a title, a cell or a file name is a
// space, so that every line has as many cells, and the titles, catalogue texts and file names
// are guarded as in the CSV file.
QString CompareTsv(const TCompareModel& model, const QList<int>& rows, const TFormatSettings& settings);

// Raises EFOpenError, naming the file, where `fileName` holds a control character: a name pasted
// with a line break would otherwise become a file whose name holds one.
void CheckExportFileName(const QString& fileName);

} // namespace vopra
