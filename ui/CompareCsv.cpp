#include "ui/CompareCsv.h"

#include "platform/Exceptions.h"
#include "ui/CompareModel.h"

#include <QSaveFile>
#include <QStringList>

#include <charconv>

namespace vopra {

QString SpreadsheetText(const QString& text)
{
    constexpr QStringView FormulaStarts = u"=+-@\t\r";
    return !text.isEmpty() && FormulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString CsvField(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString ShortestDouble(double value, QChar decimal)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'.', decimal);
    return text;
}

QChar CsvSeparator(const TFormatSettings& settings)
{
    return settings.DecimalSeparator == u',' ? u';' : u',';
}

QByteArray CompareCsv(const TCompareModel& model, const TFormatSettings& settings, const TProgress& progress)
{
    const QChar separator = CsvSeparator(settings);
    const QChar decimal = separator == u';' ? u',' : u'.';
    const auto line = [separator](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << CsvField(field, separator);
        return quoted.join(separator) + QStringLiteral("\r\n");
    };

    QStringList header;
    const int columns = model.columnCount();
    for (int section = 0; section < columns; ++section) {
        const QString title = model.headerData(section, Qt::Horizontal).toString();
        header << title;
        if (IsAmountColumn(model.ColumnAt(section)))
            header << title + QStringLiteral(" (value)");
    }
    QString text = line(header);
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int section = 0; section < columns; ++section) {
            const QModelIndex index = model.index(row, section);
            const QString cell = model.data(index).toString();
            const int column = model.ColumnAt(section);
            fields << (IsTextColumn(column) ? SpreadsheetText(cell) : cell);
            if (IsAmountColumn(column)) {
                const QVariant value = model.data(index, TCompareModel::ValueRole);
                fields << (value.isValid() ? ShortestDouble(value.toDouble(), decimal) : QString());
            }
        }
        text += line(fields);
        ReportProgress(progress, row + 1, model.rowCount());
    }
    return text.toUtf8();
}

QString CompareTsv(const TCompareModel& model, const QList<int>& rows)
{
    const auto cell = [](QString text) {
        for (QChar& c : text) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        return text;
    };
    const int columns = model.columnCount();
    QStringList lines;
    QStringList header;
    for (int section = 0; section < columns; ++section)
        header << model.headerData(section, Qt::Horizontal).toString();
    lines << header.join(u'\t');
    for (const int row : rows) {
        QStringList fields;
        for (int section = 0; section < columns; ++section) {
            const QString text = model.data(model.index(row, section)).toString();
            fields << cell(IsTextColumn(model.ColumnAt(section)) ? SpreadsheetText(text) : text);
        }
        lines << fields.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

void SaveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    const auto fail = [&file] {
        const QString message = file.errorString();
        file.cancelWriting();
        throw EOSError(message);
    };
    // Unbuffered, so that every byte reaches the system in write() and a full disk fails a write
    // with the system's message. Buffered, the last piece under the buffer's size would be
    // written by commit(), which ignores that failure and puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    // A write that fills the disk part way returns short with no error, its message "Unknown
    // error"; the write of the rest meets the full disk and sets the system's message.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            fail();
        written += count;
    }
    if (!file.commit())
        fail();
}

} // namespace vopra
