// The table of the catalogue's keys against the README, which documents it by hand: the keys
// table lists every key of the program's table in its order and section, with what it is and what
// a key left out counts as, and the table of what each refusal allows says it as the program does.

#include "catalogue/CatalogueKeys.h"
#include "catalogue/Lengths.h"
#include "catalogue/Terms.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace vopra;

namespace {

struct TReadmeRow {
    QString Section; // "[General]", "[BookN]", "[ChannelN]"
    QString Key;
    QStringList Cells; // the cells after the key, their backticks dropped
};

QString Readme()
{
    QFile file(QStringLiteral(VOPRA_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the README");
    return QString::fromUtf8(file.readAll());
}

// The rows of the first table after the heading `heading` whose header row begins with
// "| section | key |": a row with an empty section cell is of the section above it.
QList<TReadmeRow> TableAfter(const QString& readme, const QString& heading)
{
    const qsizetype at = readme.indexOf(u'\n' + heading + u'\n');
    if (at < 0)
        qFatal("no heading %s in the README", qPrintable(heading));
    const QStringList lines = readme.mid(at).split(u'\n');
    QList<TReadmeRow> rows;
    bool inTable = false;
    QString section;
    for (const QString& line : lines) {
        if (!inTable) {
            inTable = line.startsWith(QStringLiteral("| section | key |"));
            continue;
        }
        if (!line.startsWith(u'|'))
            break;
        if (line.startsWith(QStringLiteral("|---")))
            continue;
        QStringList cells = line.split(u'|');
        // The line begins and ends with "|".
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = cell.trimmed();
        if (!cells[0].isEmpty())
            section = QString(cells[0]).remove(u'`');
        QStringList rest;
        for (qsizetype i = 2; i < cells.size(); ++i)
            rest << QString(cells[i]).remove(u'`');
        rows.append({section, QString(cells[1]).remove(u'`'), rest});
    }
    return rows;
}

QString SectionAsWritten(TKeySection section)
{
    switch (section) {
    case TKeySection::General: return QStringLiteral("[General]");
    case TKeySection::Book: return QStringLiteral("[BookN]");
    case TKeySection::Channel: return QStringLiteral("[ChannelN]");
    }
    return {};
}

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A key as the README names it: a band's with K for its number.
QString KeyAsWritten(const TCatalogueKey& key)
{
    return key.Banded ? QStringLiteral("BandK") + Text(key.Name) : KeyName(key);
}

const TReadmeRow* Find(const QList<TReadmeRow>& rows, const TCatalogueKey& key)
{
    for (const TReadmeRow& row : rows) {
        if (row.Section == SectionAsWritten(key.Section) && row.Key == KeyAsWritten(key))
            return &row;
    }
    return nullptr;
}

} // namespace

class TestCatalogueKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The keys table: the program's keys in its order, nothing more, each described as the
    // program's table describes it.
    void theReadmeListsEveryKeyAsTheTableDoes()
    {
        const QList<TReadmeRow> rows = TableAfter(Readme(), QStringLiteral("### Keys"));
        QStringList documented;
        for (const TReadmeRow& row : rows)
            documented << row.Section + u' ' + row.Key;
        QStringList keys;
        for (const TCatalogueKey& key : AllCatalogueKeys())
            keys << SectionAsWritten(key.Section) + u' ' + KeyAsWritten(key);
        QCOMPARE(documented, keys);

        for (const TCatalogueKey& key : AllCatalogueKeys()) {
            const TReadmeRow* row = Find(rows, key);
            QVERIFY(row != nullptr);
            const QString where = row->Section + u' ' + row->Key;
            QCOMPARE(row->Cells.size(), 2);
            QVERIFY2(row->Cells[0].startsWith(Text(key.What)),
                     qPrintable(where + QStringLiteral(": ") + row->Cells[0]));
            QCOMPARE(row->Cells[1], Text(key.Absent.empty() ? key.Default : key.Absent));
        }
    }

    // The editor's captions: a band's names its band.
    void captionsNameTheirKeysAndBands()
    {
        QCOMPARE(KeyCaption(CatalogueKey(TKeySection::General, u"AuthorShare")),
                 QStringLiteral("Author's Share"));
        QCOMPARE(KeyCaption(CatalogueKey(TKeySection::Book, u"From", true), 3),
                 QStringLiteral("Band 3 From"));
        QCOMPARE(KeyCaption(CatalogueKey(TKeySection::Book, u"PagesInBasePrice", true), 9),
                 QStringLiteral("Band 9 Pages in Base Price"));
    }

    // What each refusal allows, as the README's table of them says it: the ends of a range known
    // only when the file is read written as letters the README explains.
    void theReadmeSaysWhatEveryKeyAllowsAsTheRefusalsDo()
    {
        const QList<TReadmeRow> rows =
            TableAfter(Readme(), QStringLiteral("### When the catalogue cannot be used"));
        qsizetype refused = 0;
        for (const TCatalogueKey& key : AllCatalogueKeys()) {
            const TReadmeRow* row = Find(rows, key);
            if (key.Allowed.empty()) {
                QVERIFY2(row == nullptr, qPrintable(KeyAsWritten(key)));
                continue;
            }
            ++refused;
            QVERIFY2(row != nullptr, qPrintable(SectionAsWritten(key.Section) + u' ' + KeyAsWritten(key)));
            const bool rangeOfTheFile = key.Kind == TKeyKind::Whole && key.High == 0;
            const bool rateOfTheSection = key.Kind == TKeyKind::Fraction && Text(key.Allowed).contains(u"%1");
            const QString allowed = rangeOfTheFile
                                        ? AllowedText(key, QStringLiteral("A"), QStringLiteral("B"))
                                    : rateOfTheSection ? AllowedText(key, QStringLiteral("R"))
                                                       : AllowedText(key);
            QVERIFY2(row->Cells.value(0).startsWith(allowed),
                     qPrintable(row->Section + u' ' + row->Key + QStringLiteral(": ") + row->Cells.value(0)));
        }
        QCOMPARE(rows.size(), refused);
    }

    // A length's refusal states the range the reader checks: its Most, and its least as "above
    // 0" exactly where that is above 0 rather than 0 itself.
    void everyLengthsRefusalStatesItsRange()
    {
        for (const TCatalogueKey& key : AllCatalogueKeys()) {
            if (key.Kind != TKeyKind::Length && key.Kind != TKeyKind::TrimSize)
                continue;
            const QString allowed = AllowedText(key);
            const QString where =
                SectionAsWritten(key.Section) + u' ' + KeyName(key) + QStringLiteral(": ") + allowed;
            QVERIFY2(!key.Most.empty(), qPrintable(where));
            const QString range = key.AboveZero ? QStringLiteral("above 0 and at most ") + Text(key.Most)
                                                : QStringLiteral("from 0 to ") + Text(key.Most);
            QVERIFY2(allowed.contains(range + u',') || allowed.contains(range + u';'), qPrintable(where));
            QCOMPARE(allowed.contains(QStringLiteral("above 0")), key.AboveZero);
        }
    }

    // A key left out counts as a value the key itself allows.
    void everyDefaultIsAValueItsKeyAllows()
    {
        for (const TCatalogueKey& key : AllCatalogueKeys()) {
            const QString value = Text(key.Default);
            if (value.isEmpty())
                continue;
            const QString where = KeyAsWritten(key) + u'=' + value;
            switch (key.Kind) {
            case TKeyKind::Count:
            case TKeyKind::Whole: {
                bool read = false;
                const int whole = value.toInt(&read);
                QVERIFY2(read, qPrintable(where));
                if (key.Kind == TKeyKind::Whole)
                    QVERIFY2(whole >= key.Low && whole <= key.High, qPrintable(where));
                break;
            }
            case TKeyKind::Fraction: QVERIFY2(TDecimal::Parse(value).has_value(), qPrintable(where)); break;
            case TKeyKind::Price: {
                bool read = false;
                value.toDouble(&read);
                QVERIFY2(read, qPrintable(where));
                break;
            }
            case TKeyKind::Name:
            case TKeyKind::Symbol:
                QVERIFY2(value.size() >= key.Low && value.size() <= key.High, qPrintable(where));
                break;
            case TKeyKind::Length: {
                const std::optional<TLength> length = ParseLength(value);
                QVERIFY2(length && LengthAllowed(*length, key), qPrintable(where));
                break;
            }
            case TKeyKind::TrimSize: {
                const std::optional<TTrimSize> size = ParseTrimSize(value);
                QVERIFY2(size && TrimSizeAllowed(*size, key), qPrintable(where));
                break;
            }
            case TKeyKind::Text: break;
            }
            QVERIFY2(!key.Required, qPrintable(where));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogueKeys)
#include "tst_cataloguekeys.moc"
