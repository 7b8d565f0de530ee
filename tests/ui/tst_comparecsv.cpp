// The CSV export and the copy of the Compare Formats table for catalogue texts that a spreadsheet
// would read as formulas or that hold control characters, the CSV file's separators by the
// decimal separator, and the export's file names and failures, without a window: one format at
// 100 pages, a price of $05.99 and the target $01.00, where Your Make is negative.

#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vopra;
using namespace Qt::StringLiterals;

namespace {

TCatalogue OneFormat(const QStringList& texts, const QString& service = QString())
{
    TBook book;
    book.Quality = texts[0];
    book.Style = texts[1];
    book.Color = texts[2];
    book.PaperColor = texts[3];
    book.PaperWeight = texts[4];
    book.PaperSize = texts[5];
    book.BasePrice = 4.5;
    book.PricePerPage = 0.012;
    TCatalogue catalogue;
    if (!service.isEmpty())
        catalogue.Terms.SetService(service);
    catalogue.Books = {book};
    catalogue.BookNumbers = {0};
    catalogue.BookCount = catalogue.FormatCount = 1;
    return catalogue;
}

} // namespace

class TestCompareCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FormatSettings = TFormatSettings(); }

    void formulaLikeTextsGetAnApostrophe_data()
    {
        // The six catalogue texts, Quality to Paper Size, those six fields as the file has them
        // and as the clipboard has them.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("copied");
        QTest::newRow("each start of a formula")
            << QStringList{"=1+1", "+cmd", "-x", "@sum", "\tx", "\rx"}
            << QByteArray("'=1+1,'+cmd,'-x,'@sum,\"'\tx\",\"'\rx\"") << "'=1+1\t'+cmd\t'-x\t'@sum\t' x\t' x";
        QTest::newRow("quoted after the apostrophe")
            << QStringList{"=1,2", "=\"a\"", "-\"b\", c", "@x\ny", "=", "+"}
            << QByteArray("\"'=1,2\",\"'=\"\"a\"\"\",\"'-\"\"b\"\", c\",\"'@x\ny\",'=,'+")
            << "'=1,2\t'=\"a\"\t'-\"b\", c\t'@x y\t'=\t'+";
        QTest::newRow("a formula start further in")
            << QStringList{"1+1", "a=b", "x-y", "me@home", " =1", ""}
            << QByteArray("1+1,a=b,x-y,me@home, =1,") << "1+1\ta=b\tx-y\tme@home\t =1\t";
        QTest::newRow("plain texts, one quoted")
            << QStringList{"Standard", "Coil, \"Wire-O\"", "Black & White", "White", "50#", "6 x 9"}
            << QByteArray("Standard,\"Coil, \"\"Wire-O\"\"\",Black & White,White,50#,6 x 9")
            << "Standard\tCoil, \"Wire-O\"\tBlack & White\tWhite\t50#\t6 x 9";
    }
    void formulaLikeTextsGetAnApostrophe()
    {
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, fields);
        QFETCH(QString, copied);
        const TCatalogue catalogue = OneFormat(texts);
        TCompareModel model(catalogue);
        model.SetInputs({100, 5.99, 1.0});

        const QByteArray header = "Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,"
                                  "Base Price,Base Price (value),Distribution Fees,Distribution Fees (value),"
                                  "Vopra Share,Vopra Share (value),Your Make,Your Make (value),"
                                  "Break-even Price,Break-even Price (value),"
                                  "Price for Target,Price for Target (value),Copies to Recover\r\n";
        const QByteArray csv = CompareCsv(model);
        QVERIFY(csv.startsWith(header));
        // The index, the negative amounts and their values stay as they are.
        QCOMPARE(csv.mid(header.size()), "0," + fields
                                             + ",$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,-1.204,"
                                               "$08.99,8.99,$11.49,11.49,\r\n");
        // Copied, the same texts are guarded the same way.
        QCOMPARE(CompareTsv(model, {0}).section(u'\n', 1),
                 "0\t" + copied + "\t$04.50\t$03.00\t-$00.30\t-$01.20\t$08.99\t$11.49\t\n");
    }

    // A spreadsheet where the decimal separator is a comma reads fields separated by semicolons,
    // and numbers with the comma; elsewhere commas separate the fields, numbers have a full stop.
    void theSeparatorsFollowTheDecimalSeparator_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("full stop")
            << QChar(u'.')
            << QByteArray(
                   "Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,Base Price,Base Price "
                   "(value),Distribution Fees,Distribution Fees (value),Vopra Share,Vopra Share "
                   "(value),Your Make,Your Make (value),Break-even Price,Break-even Price (value),"
                   "Price for Target,Price for Target (value),Copies to Recover\r\n"
                   "0,\"a;b, c\",'=x,,,,5.5 x 8.5,$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,"
                   "-1.204,$08.99,8.99,$11.49,11.49,\r\n");
        QTest::newRow("comma")
            << QChar(u',')
            << QByteArray(
                   "Index;Quality;Style;Color;Paper Color;Paper Weight;Paper Size;Base Price;Base Price "
                   "(value);Distribution Fees;Distribution Fees (value);Vopra Share;Vopra Share "
                   "(value);Your Make;Your Make (value);Break-even Price;Break-even Price (value);"
                   "Price for Target;Price for Target (value);Copies to Recover\r\n"
                   "0;\"a;b, c\";'=x;;;;5.5 x 8.5;$04,50;4,5;$03,00;2,995;-$00,30;-0,301;-$01,20;"
                   "-1,204;$08,99;8,99;$11,49;11,49;\r\n");
    }
    void theSeparatorsFollowTheDecimalSeparator()
    {
        QFETCH(QChar, decimal);
        QFETCH(QByteArray, csv);
        FormatSettings = Settings(decimal);
        const TCatalogue catalogue = OneFormat({"a;b, c", "=x", "", "", "", "5.5 x 8.5"});
        TCompareModel model(catalogue);
        model.SetInputs({100, 5.99, 1.0});
        QCOMPARE(CompareCsv(model), csv);
    }

    // The share's title holds the service's name, a text of the file like the formats' names.
    void headerAndTextsAreGuardedAndKeepTheirColumns_data()
    {
        // The service and the six catalogue texts; the share's title and those six fields as the
        // file has them and as the clipboard has them.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("share");
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("copiedShare");
        QTest::addColumn<QString>("copied");
        const QStringList plain{"Standard", "Paperback", "Black & White", "White", "50#", "6 x 9"};
        const QByteArray plainFields = "Standard,Paperback,Black & White,White,50#,6 x 9";
        const QString plainCopied = "Standard\tPaperback\tBlack & White\tWhite\t50#\t6 x 9";
        QTest::newRow("a formula for a service")
            << "=1+1" << plain << QByteArray("'=1+1 Share,'=1+1 Share (value)") << plainFields
            << "'=1+1 Share" << plainCopied;
        QTest::newRow("a service starting with a tab")
            << "\tPress" << plain << QByteArray("\"'\tPress Share\",\"'\tPress Share (value)\"")
            << plainFields << "' Press Share" << plainCopied;
        QTest::newRow("a tab and a line break in a service")
            << "Big\tRiver\nPress" << plain
            << QByteArray("\"Big\tRiver\nPress Share\",\"Big\tRiver\nPress Share (value)\"") << plainFields
            << "Big River Press Share" << plainCopied;
        QTest::newRow("tabs and line breaks in names")
            << "Press" << QStringList{"a\tb", "c\nd", "e\r\nf", "\t", "g\vh", "i\fj"}
            << QByteArray("Press Share,Press Share (value)")
            << QByteArray("\"a\tb\",\"c\nd\",\"e\r\nf\",\"'\t\",\"g\vh\",\"i\fj\"") << "Press Share"
            << "a b\tc d\te  f\t' \tg h\ti j";
        QTest::newRow("other control characters")
            << u"Press\u0085"_s
            << QStringList{u"\u0001x"_s, u"x\u001f"_s, u"\u007f"_s, u"a\u0080b"_s, u"\u009fz"_s, u"\u0000"_s}
            << QByteArray("\"Press\xc2\x85 Share\",\"Press\xc2\x85 Share (value)\"")
            << "\"\x01x\",\"x\x1f\",\"\x7f\",\"a\xc2\x80"
               "b\",\"\xc2\x9fz\",\"\0\""_ba
            << "Press  Share"
            << " x\tx \t \ta b\t z\t ";
        // Not control characters: a line separator and a no-break space stay as they are.
        QTest::newRow("a line separator and a no-break space")
            << u"Big\u00a0Press"_s << QStringList{u"a\u2028b"_s, u"\u00a0"_s, "", "", "", ""}
            << QByteArray("Big\xc2\xa0Press Share,Big\xc2\xa0Press Share (value)")
            << QByteArray("a\xe2\x80\xa8"
                          "b,\xc2\xa0,,,,")
            << u"Big\u00a0Press Share"_s << u"a\u2028b\t\u00a0\t\t\t\t"_s;
    }
    void headerAndTextsAreGuardedAndKeepTheirColumns()
    {
        QFETCH(QString, service);
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, share);
        QFETCH(QByteArray, fields);
        QFETCH(QString, copiedShare);
        QFETCH(QString, copied);
        const TCatalogue catalogue = OneFormat(texts, service);
        TCompareModel model(catalogue);
        model.SetInputs({100, 5.99, 1.0});

        QByteArray csv = "Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,"
                         "Base Price,Base Price (value),Distribution Fees,Distribution Fees (value),SHARE,"
                         "Your Make,Your Make (value),Break-even Price,Break-even Price (value),"
                         "Price for Target,Price for Target (value),Copies to Recover\r\n"
                         "0,FIELDS,$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,-1.204,"
                         "$08.99,8.99,$11.49,11.49,\r\n";
        QCOMPARE(CompareCsv(model), csv.replace("SHARE", share).replace("FIELDS", fields));

        const QString tsv = CompareTsv(model, {0});
        QCOMPARE(tsv, QStringLiteral("Index\tQuality\tStyle\tColor\tPaper Color\tPaper Weight\tPaper Size\t"
                                     "Base Price\tDistribution Fees\t%1\tYour Make\tBreak-even Price\t"
                                     "Price for Target\tCopies to Recover\n"
                                     "0\t%2\t$04.50\t$03.00\t-$00.30\t-$01.20\t$08.99\t$11.49\t\n")
                          .arg(copiedShare, copied));
        // A spreadsheet pastes the header and the row into as many cells each.
        const QStringList lines = tsv.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].count(u'\t'), model.columnCount() - 1);
        QCOMPARE(lines[1].count(u'\t'), model.columnCount() - 1);
    }

    void anExportNameWithAControlCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line break") << "/tmp/formats\n.csv"
                                      << "Could not write /tmp/formats .csv: the name holds the control "
                                         "character U+000A";
        QTest::newRow("a tab, a line break and another")
            << u"\t/tmp/a\u0085b\nc\td.csv"_s
            << "Could not write  /tmp/a b c d.csv: the name holds the control characters U+0009, U+0085, "
               "U+000A";
        QTest::newRow("delete at the end") << u"formats.csv\u007f"_s
                                           << "Could not write formats.csv : the name holds the control "
                                              "character U+007F";
    }
    void anExportNameWithAControlCharacterIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        try {
            CheckExportFileName(name);
            QFAIL("a control character in an export's name taken");
        } catch (const EFOpenError& e) {
            QCOMPARE(e.Message, message);
        }
    }
    void otherExportNamesAreTaken()
    {
        for (const QString& name : {u"/tmp/formats.csv"_s, u"Été 2027 – a\u00a0b.csv"_s, u"a\u2028b"_s})
            QVERIFY_THROWS_NO_EXCEPTION(CheckExportFileName(name));
    }

    void aFailedWriteNamesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "missing/formats.csv";
        QTest::newRow("a folder") << "folder";
    }
    void aFailedWriteNamesTheFile()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        const QString file = folder.filePath(name);
        try {
            SaveWholeFile(file, "Index\r\n");
            QFAIL("written");
        } catch (const EOSError& e) {
            // The system's reason after the name, in the system's language.
            const QString start = "Could not write " + file + ": ";
            QVERIFY2(e.Message.startsWith(start) && e.Message.size() > start.size(), qPrintable(e.Message));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"folder"});
    }
};

QTEST_GUILESS_MAIN(TestCompareCsv)
#include "tst_comparecsv.moc"
