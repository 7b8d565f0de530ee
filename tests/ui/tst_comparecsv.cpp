// The CSV export and the copy of the Compare Formats table for catalogue texts that a spreadsheet
// would read as formulas, and the CSV file's separators by the decimal separator, without a
// window: one format at 100 pages, a price of $05.99 and the target $01.00, where Your Make is
// negative.

#include "common/DecimalSettings.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"

#include <QtTest>

using namespace vopra;

namespace {

TCatalogue OneFormat(const QStringList& texts)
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
            << QByteArray("'=1+1,'+cmd,'-x,'@sum,'\tx,\"'\rx\"") << "'=1+1\t'+cmd\t'-x\t'@sum\t' x\t' x";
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
};

QTEST_GUILESS_MAIN(TestCompareCsv)
#include "tst_comparecsv.moc"
