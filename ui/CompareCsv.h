#pragma once
// Export of the Compare Formats table as CSV: UTF-8, CRLF line ends, one header row, then the
// rows in the order the table shows them. Each amount column gives its money text as shown and,
// in the column after it, the double behind it in the shortest text that reads back to the
// same double (empty where the cell has no amount). A catalogue text (Quality to Paper Size)
// that starts with "=", "+", "-", "@", a tab or a carriage return, which a spreadsheet would take
// for the start of a formula, is written with an apostrophe before it, so that the spreadsheet
// shows it as text; amounts, their values and the index are written as they are. Fields holding
// a comma, a quote or a line break are quoted (after that apostrophe), their quotes doubled.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vopra {

class TCompareModel;

// The field as CSV writes it.
QString CsvField(const QString& text);

// The shortest decimal text that reads back to `value`, with "." whatever the locale.
QString ShortestDouble(double value);

QByteArray CompareCsv(const TCompareModel& model);

// `rows` of the table as the clipboard takes them for a spreadsheet: the header row, then each
// row's cells as shown, separated by tabs, one line each; a tab or line break in a cell is a space.
QString CompareTsv(const TCompareModel& model, const QList<int>& rows);

// Writes `bytes` as the whole of `fileName` through QSaveFile: the file appears complete or not
// at all. A failure raises EOSError with the system's message.
void SaveWholeFile(const QString& fileName, const QByteArray& bytes);

} // namespace vopra
