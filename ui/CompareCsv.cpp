/*
 * Turns the comparison table into CSV bytes for a file or tab-separated text for the clipboard,
 * and checks the name of a file to export to. Both writers walk the model's columns in order,
 * leave out those not exported, and end each row with the inputs it was made at. Texts are first
 * guarded against being read as formulas and only then quoted or stripped of control characters.
 * Header and rows apply the same column tests, which keeps every value under its title.
 */
#include "ui/CompareCsv.h"

#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "ui/CompareModel.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace vopra {

namespace {

bool IsControl(QChar c)
{
    // This Unicode category holds U+0000 to U+001F and U+007F to U+009F, so tabs and line breaks
    // count, but an ordinary space does not.
    return c.category() == QChar::Other_Control;
}

bool HasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

// `text` with its control characters as spaces.
QString ControlsAsSpaces(QString text)
{
    std::replace_if(text.begin(), text.end(), IsControl, u' ');
    return text;
}

// The decimal separator of the values an export writes: a comma where the settings have one,
// else a full stop.
QChar ValueDecimal(const TFormatSettings& settings)
{
    return settings.DecimalSeparator == u',' ? u',' : u'.';
}

// The titles of the inputs that follow the table's columns in every row of an export.
QStringList InputTitleFields(const TCompareModel& model)
{
    // Titles must keep the order and the HasOther condition of InputFields, or the last columns
    // would shift against their values.
    QStringList titles;
    for (const QStringView title : InputTitles)
        titles << title.toString();
    titles << QStringLiteral("Catalogue File");
    if (model.HasOther())
        titles << QStringLiteral("Other Catalogue File");
    return titles;
}

// The inputs a row was made at: `inputs` (the same in every row, InputTexts), then the file of
// its catalogue and of the one compared with, as text from a file.
QStringList InputFields(const TCompareModel& model, int row, const std::array<QString, 5>& inputs)
{
    QStringList fields(inputs.cbegin(), inputs.cend());
    fields << SpreadsheetText(QFileInfo(model.Sources().FileOf(model.CatalogueAt(row))).fileName());
    if (model.HasOther())
        fields << SpreadsheetText(QFileInfo(model.OtherFile()).fileName());
    return fields;
}

} // namespace

QString SpreadsheetText(const QString& text)
{
    constexpr QStringView FormulaStarts = u"=+-@\t\r";
    // Only the first character matters: "=A1" becomes "'=A1", while "A=1" stays. The empty text is
    // tested first because front() needs a character.
    return !text.isEmpty() && FormulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString CsvField(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !HasControl(text))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too: a"b
    // is written as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QChar CsvSeparator(const TFormatSettings& settings)
{
    // With a decimal comma, a value such as 4,634 then holds no separator and needs no quotes.
    return settings.DecimalSeparator == u',' ? u';' : u',';
}

QByteArray CompareCsv(const TCompareModel& model, const TFormatSettings& settings, const TProgress& progress)
{
    const QChar separator = CsvSeparator(settings);
    const QChar decimal = ValueDecimal(settings);
    const auto line = [separator](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << CsvField(field, separator);
        return quoted.join(separator) + QStringLiteral("\r\n");
    };

    QStringList header;
    const int columns = model.columnCount();
    for (int section = 0; section < columns; ++section) {
        if (!IsExportedColumn(model.ColumnAt(section)))
            continue;
        // A title may hold a service's name, a file's text like the cells'.
        const QString title = SpreadsheetText(model.headerData(section, Qt::Horizontal).toString());
        header << title;
        // An amount takes two columns, so the rows below must add their exact value under this
        // same test.
        if (IsAmountColumn(model.ColumnAt(section)))
            header << title + QStringLiteral(" (value)");
    }
    header << InputTitleFields(model);
    QString text = line(header);
    const std::array<QString, 5> inputs = InputTexts(model.Inputs(), decimal);
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        const std::array<QString, ComputedCount> values = model.ExactValuesAt(row);
        for (int section = 0; section < columns; ++section) {
            const int column = model.ColumnAt(section);
            if (!IsExportedColumn(column))
                continue;
            const QModelIndex index = model.index(row, section);
            const QString cell = model.data(index).toString();
            // Only text columns are guarded; an apostrophe before an amount such as -11.606 would
            // turn it into text.
            fields << (IsTextColumn(column) ? SpreadsheetText(cell) : cell);
            // The exact value comes with a full stop, so 4.634 becomes 4,634 under a decimal
            // comma. The replacement is made on a copy, and an empty value stays empty.
            if (IsAmountColumn(column))
                fields << QString(CellIn(values, column)).replace(u'.', decimal);
        }
        fields << InputFields(model, row, inputs);
        text += line(fields);
        // Reported after the row is added, counting from 1 to the row count. If the callback stops
        // the export by throwing, no partial result is returned.
        ReportProgress(progress, row + 1, model.rowCount());
    }
    return text.toUtf8();
}

QString CompareTsv(const TCompareModel& model, const QList<int>& rows, const TFormatSettings& settings)
{
    // A tab or a line break in a text would start another cell or row in the spreadsheet.
    const int columns = model.columnCount();
    QStringList lines;
    QStringList header;
    for (int section = 0; section < columns; ++section) {
        if (IsExportedColumn(model.ColumnAt(section)))
            header << ControlsAsSpaces(SpreadsheetText(model.headerData(section, Qt::Horizontal).toString()));
    }
    header << InputTitleFields(model);
    lines << header.join(u'\t');
    const std::array<QString, 5> inputs = InputTexts(model.Inputs(), ValueDecimal(settings));
    // These are row numbers of the model, written in the order given, and a number given twice is
    // written twice.
    for (const int row : rows) {
        QStringList fields;
        for (int section = 0; section < columns; ++section) {
            const int column = model.ColumnAt(section);
            if (!IsExportedColumn(column))
                continue;
            const QString text = model.data(model.index(row, section)).toString();
            // The guard comes before the replacement: a text starting with a tab gets its
            // apostrophe while the tab is still there to be seen, and the tab then becomes a
            // space.
            fields << ControlsAsSpaces(IsTextColumn(column) ? SpreadsheetText(text) : text);
        }
        for (const QString& input : InputFields(model, row, inputs))
            fields << ControlsAsSpaces(input);
        lines << fields.join(u'\t');
    }
    // The last line ends with a line break too, so with no rows the result is the header line
    // alone.
    return lines.join(u'\n') + u'\n';
}

void CheckExportFileName(const QString& fileName)
{
    QStringList codes;
    for (const QChar c : fileName) {
        if (!IsControl(c))
            continue;
        // Four hexadecimal digits padded with zeros: a line feed, 10, is shown as U+000A. The code
        // is printed because the character itself would break up the message.
        const QString code = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        if (!codes.contains(code))
            codes << code;
    }
    // All controls are gathered before throwing, so one message names each of them once, in order
    // of appearance. Passing the three arguments in one call keeps a %2 within the file name from
    // being taken for a placeholder.
    if (!codes.isEmpty())
        throw EFOpenError(QStringLiteral("Could not write %1: the name holds the control character%2 %3")
                              .arg(ShownFileName(fileName),
                                   codes.size() == 1 ? QString() : QStringLiteral("s"),
                                   codes.join(QStringLiteral(", "))));
}

} // namespace vopra
