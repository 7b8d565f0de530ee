// The CSV export and the copy of the Compare Formats table for catalogue texts that a spreadsheet
// would read as formulas or that hold control characters, the CSV file's separators by the
// decimal separator, the exact amounts of its value columns, the inputs after every row, and the
// export's file names and failures, without a window: mostly one format at 100 pages, a price of
// $05.99 and the target $01.00, where Your Make is negative; and the window tests' catalogue,
// tst_compareform.ini, sorted, beside catalogues added.

#include "catalogue/ConfigLoader.h"
#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/FileBytes.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vopra;
using namespace Qt::StringLiterals;

namespace {

// The inputs' titles after the table's own, and their fields at 100 pages, $05.99 and the target
// $01.00, from a catalogue without a file.
const QByteArray InputsHeader = "Page Count,Book Price,Target,Costs to Recover,Price Ending,Catalogue File";
const QByteArray InputsRow = "100,5.99,1,0,any cent,";
const QString CopiedInputsHeader =
    "Page Count\tBook Price\tTarget\tCosts to Recover\tPrice Ending\tCatalogue File";
const QString CopiedInputsRow = "100\t5.99\t1\t0\tany cent\t";

// The terms of a store that pays 60 % of the list price, 50 % below $9.99, less a print cost of
// $1.00 and $0.012 a page from the first page, all of the rest to the author.
TTerms StoreTerms()
{
    TTerms terms;
    terms.SetService(QStringLiteral("Store"));
    terms.SetDistributionRate(TDecimal::Parse(u"0.4"));
    terms.SetLowPriceBand(9.99, TDecimal::Parse(u"0.5"));
    terms.SetAuthorShare(TDecimal::Parse(u"1"));
    terms.SetPagesInBasePrice(0);
    return terms;
}

// One format, $4.50 and $0.012 a page, named by the six texts, Quality to Paper Size.
TCatalogue OneFormat(const QStringList& texts, const QString& service = QString())
{
    TBook book = Format(texts[0], 4.5, 0.012);
    book.Style = texts[1];
    book.Color = texts[2];
    book.PaperColor = texts[3];
    book.PaperWeight = texts[4];
    book.PaperSize = texts[5];
    TTerms terms;
    if (!service.isEmpty())
        terms.SetService(service);
    return CatalogueMaker().Terms(terms).Format(book);
}

// The row of the first format of `service`, -1 for none.
int RowOfService(const TCompareModel& model, const QString& service)
{
    const int section = model.SectionOf(TCompareModel::ServiceColumn);
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, section).data().toString() == service)
            return row;
    }
    return -1;
}

} // namespace

class TestCompareCsv : public QObject {
    Q_OBJECT

    // The window tests' catalogue, read as the main window reads it, and its file.
    TCatalogue main_;
    QString mainFile_;
    bool ReadMainCatalogue()
    {
        mainFile_ = QFINDTESTDATA("tst_compareform.ini");
        if (mainFile_.isEmpty())
            return false;
        main_ = ReadCatalogueFile(mainFile_, FormatSettings);
        return true;
    }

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
                                  "Price for Target,Price for Target (value),Copies to Recover,"
                                  + InputsHeader + "\r\n";
        const QByteArray csv = CompareCsv(model, FormatSettings);
        QVERIFY(csv.startsWith(header));
        // The index, the negative amounts and their values stay as they are.
        QCOMPARE(csv.mid(header.size()), "0," + fields
                                             + ",$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,-1.204,"
                                               "$09.00,9,$11.50,11.5,,"
                                             + InputsRow + "\r\n");
        // Copied, the same texts are guarded the same way.
        QCOMPARE(CompareTsv(model, {0}, FormatSettings).section(u'\n', 1),
                 "0\t" + copied + "\t$04.50\t$03.00\t-$00.30\t-$01.20\t$09.00\t$11.50\t\t" + CopiedInputsRow
                     + "\n");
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
                   "Price for Target,Price for Target (value),Copies to Recover,"
                   + InputsHeader
                   + "\r\n"
                     "0,\"a;b, c\",'=x,,,,5.5 x 8.5,$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,"
                     "-1.204,$09.00,9,$11.50,11.5,,"
                   + InputsRow + "\r\n");
        QTest::newRow("comma")
            << QChar(u',')
            << QByteArray(
                   "Index;Quality;Style;Color;Paper Color;Paper Weight;Paper Size;Base Price;Base Price "
                   "(value);Distribution Fees;Distribution Fees (value);Vopra Share;Vopra Share "
                   "(value);Your Make;Your Make (value);Break-even Price;Break-even Price (value);"
                   "Price for Target;Price for Target (value);Copies to Recover;"
                   "Page Count;Book Price;Target;Costs to Recover;Price Ending;Catalogue File\r\n"
                   "0;\"a;b, c\";'=x;;;;5.5 x 8.5;$04,50;4,5;$03,00;2,995;-$00,30;-0,301;-$01,20;"
                   "-1,204;$09,00;9;$11,50;11,5;;100;5,99;1;0;any cent;\r\n");
    }
    void theSeparatorsFollowTheDecimalSeparator()
    {
        QFETCH(QChar, decimal);
        QFETCH(QByteArray, csv);
        FormatSettings = Settings(decimal);
        const TCatalogue catalogue = OneFormat({"a;b, c", "=x", "", "", "", "5.5 x 8.5"});
        TCompareModel model(catalogue);
        model.SetInputs({100, 5.99, 1.0});
        QCOMPARE(CompareCsv(model, FormatSettings), csv);
    }

    // Each value is the amount an author works out by hand from the decimals written, at the price's
    // whole cents: the digits it has, where the double behind the cell had binary noise, a sales
    // tax's fraction to 6 places, never "-0"; a price searched for is its cents.
    void theValuesAreTheExactAmounts_data()
    {
        // The catalogue's terms and its one format at a page count, price and target; the fields of
        // the value columns: Base Price, Distribution Fees, Sales Tax (with a tax), the service's
        // share, Your Make, Break-even Price, Price for Target.
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<TTerms>("terms");
        QTest::addColumn<double>("base");
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("target");
        QTest::addColumn<QByteArray>("values");
        // 4.36 = 1 + 280 * 0.012; 5.996 = 0.4 * 14.99; 14.99 - 5.996 - 4.36 = 4.634 (the double
        // behind the cell: 4.6339999999999995). Breaking even in the band: 0.5 * 8.72 - 4.36 = 0,
        // where $8.71 loses half a cent; $3.00 above it: 0.6 * 12.27 - 4.36 = 2.998 + 0.004.
        QTest::newRow("a store's Your Make, once binary noise")
            << QChar(u'.') << StoreTerms() << 1.0 << 280 << 14.99 << 3.0
            << QByteArray("4.36,5.996,0,4.634,8.72,12.27");
        QTest::newRow("the same with a comma") << QChar(u',') << StoreTerms() << 1.0 << 280 << 14.99 << 3.0
                                               << QByteArray("4,36;5,996;0;4,634;8,72;12,27");
        // 4.5 + 23 * 0.012 = 4.776; 0.8 * (2.995 - 4.776) = -1.4248 and 0.2 * -1.781 = -0.3562 (once
        // -1.4247999999999998 and -0.35619999999999996); 2 * 4.776 = 9.552 up to $9.56, and
        // 2 * (4.776 + 1 / 0.8) = 12.052 up to $12.06.
        QTest::newRow("a loss, once binary noise") << QChar(u'.') << TTerms() << 4.5 << 123 << 5.99 << 1.0
                                                   << QByteArray("4.776,2.995,-0.3562,-1.4248,9.56,12.06");
        // Net 5.99 / 1.07 = 5.598130841...: distribution 2.7990654205..., tax 0.3918691588...,
        // remainder 2.7990654205... - 4.5 = -1.7009345794..., shares -1.3607476635... and
        // -0.3401869158...; breaking even at 2 * 4.5 * 1.07 = 9.63, the target at
        // 2.14 * (4.5 + 1.25) = 12.305, up to $12.31.
        QTest::newRow("a 7 % sales tax to 6 places")
            << QChar(u'.') <<
            [] {
                TTerms terms;
                terms.SetSalesTax(TDecimal::Parse(u"0.07"));
                return terms;
            }()
            << 4.5 << 100 << 5.99 << 1.0
            << QByteArray("4.5,2.799065,0.391869,-0.340187,-1.360748,9.63,12.31");
        // All of the remainder to the author: the service's share of a loss, 0 * -1.505, was "-0".
        QTest::newRow("no share of a loss, once -0") << QChar(u'.') << [] {
            TTerms terms;
            terms.SetAuthorShare(TDecimal::Parse(u"1"));
            return terms;
        }() << 4.5 << 100 << 5.99 << 1.0 << QByteArray("4.5,2.995,0,-1.505,9,11");
        // "none up to $1000000.00": no value.
        QTest::newRow("a target out of reach") << QChar(u'.') << TTerms() << 4.5 << 100 << 5.99 << 1e9
                                               << QByteArray("4.5,2.995,-0.301,-1.204,9,");
    }
    void theValuesAreTheExactAmounts()
    {
        QFETCH(QChar, decimal);
        QFETCH(TTerms, terms);
        QFETCH(double, base);
        QFETCH(qint32, pages);
        QFETCH(double, price);
        QFETCH(double, target);
        QFETCH(QByteArray, values);
        FormatSettings = Settings(decimal);
        TCatalogue catalogue = OneFormat({"Standard", "Paperback", "Black & White", "White", "50#", "6 x 9"});
        catalogue.Terms = terms;
        catalogue.Books[0].BasePrice = base;
        TCompareModel model(catalogue);
        model.SetInputs({pages, price, target});

        // No field of this catalogue is quoted: the values are the fields under the titles that
        // say so.
        const QChar separator = CsvSeparator(FormatSettings);
        const QList<QByteArray> lines = CompareCsv(model, FormatSettings).split('\n');
        QCOMPARE(lines.size(), 3);
        const QList<QByteArray> titles = lines[0].trimmed().split(separator.toLatin1());
        const QList<QByteArray> fields = lines[1].chopped(1).split(separator.toLatin1());
        QCOMPARE(fields.size(), titles.size());
        QList<QByteArray> shown;
        for (qsizetype field = 0; field < titles.size(); ++field) {
            if (titles[field].endsWith(" (value)"))
                shown << fields[field];
        }
        QCOMPARE(shown.join(separator.toLatin1()), values);
    }

    // Every row says what it was made at, after the table's own columns, and Copy does too: the
    // amounts as exact decimals in the separator's form, the ending as the window names it, the
    // files' names as text guarded like the catalogue's. Compared with another catalogue, its
    // amounts are exact too, and the change in Your Make is in the cents shown.
    void theInputsFollowEveryRow_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("copied");
        // At 280 pages and $14.99 the program's own terms: print cost 4.5 + 180 * 0.012 = 6.66,
        // distribution 7.495, remainder 0.835, shares 0.167 and 0.668 ($00.67); breaking even at
        // 2 * 6.66 = 13.32, ending .49: $13.49; the target 0.1 at 2 * (6.66 + 0.125) = 13.57:
        // $13.99; $12.50 in 19 payments of $00.67. The store: 4.634 ($04.63), even at $8.72:
        // $8.99. The change: 4.63 - 0.67 = 3.96.
        QTest::newRow("full stop")
            << QChar(u'.')
            << QByteArray("Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,"
                          "Base Price,Base Price (value),Distribution Fees,Distribution Fees (value),"
                          "Vopra Share,Vopra Share (value),Your Make,Your Make (value),"
                          "Break-even Price,Break-even Price (value),"
                          "Price for Target,Price for Target (value),Copies to Recover,"
                          "Other Your Make,Other Your Make (value),"
                          "Other Break-even Price,Other Break-even Price (value),"
                          "Change in Your Make,Change in Your Make (value),"
                          "Page Count,Book Price,Target,Costs to Recover,Price Ending,"
                          "Catalogue File,Other Catalogue File\r\n"
                          "0,Standard,Paperback,Black & White,White,50#,6 x 9,"
                          "$06.66,6.66,$07.50,7.495,$00.17,0.167,$00.67,0.668,$13.49,13.49,$13.99,13.99,19,"
                          "$04.63,4.634,$08.99,8.99,$03.96,3.96,"
                          "280,14.99,0.1,12.5,ending in .49 and .99,'=cat<b>.ini,\"'+other, new.ini\"\r\n")
            << "0\tStandard\tPaperback\tBlack & White\tWhite\t50#\t6 x 9\t$06.66\t$07.50\t$00.17\t"
               "$00.67\t$13.49\t$13.99\t19\t$04.63\t$08.99\t$03.96\t"
               "280\t14.99\t0.1\t12.5\tending in .49 and .99\t'=cat<b>.ini\t'+other, new.ini\n";
        QTest::newRow("comma")
            << QChar(u',')
            << QByteArray("Index;Quality;Style;Color;Paper Color;Paper Weight;Paper Size;"
                          "Base Price;Base Price (value);Distribution Fees;Distribution Fees (value);"
                          "Vopra Share;Vopra Share (value);Your Make;Your Make (value);"
                          "Break-even Price;Break-even Price (value);"
                          "Price for Target;Price for Target (value);Copies to Recover;"
                          "Other Your Make;Other Your Make (value);"
                          "Other Break-even Price;Other Break-even Price (value);"
                          "Change in Your Make;Change in Your Make (value);"
                          "Page Count;Book Price;Target;Costs to Recover;Price Ending;"
                          "Catalogue File;Other Catalogue File\r\n"
                          "0;Standard;Paperback;Black & White;White;50#;6 x 9;"
                          "$06,66;6,66;$07,50;7,495;$00,17;0,167;$00,67;0,668;$13,49;13,49;$13,99;13,99;19;"
                          "$04,63;4,634;$08,99;8,99;$03,96;3,96;"
                          "280;14,99;0,1;12,5;ending in .49 and .99;'=cat<b>.ini;'+other, new.ini\r\n")
            << "0\tStandard\tPaperback\tBlack & White\tWhite\t50#\t6 x 9\t$06,66\t$07,50\t$00,17\t"
               "$00,67\t$13,49\t$13,99\t19\t$04,63\t$08,99\t$03,96\t"
               "280\t14,99\t0,1\t12,5\tending in .49 and .99\t'=cat<b>.ini\t'+other, new.ini\n";
    }
    void theInputsFollowEveryRow()
    {
        QFETCH(QChar, decimal);
        QFETCH(QByteArray, csv);
        QFETCH(QString, copied);
        FormatSettings = Settings(decimal);
        const QStringList names{"Standard", "Paperback", "Black & White", "White", "50#", "6 x 9"};
        const TCatalogue catalogue = OneFormat(names);
        TCatalogue other = OneFormat(names);
        other.Terms = StoreTerms();
        other.Books[0].BasePrice = 1.0;
        TCompareModel model(catalogue, "/home/a/=cat<b>.ini");
        model.CompareWith("/home/a/new/+other, new.ini", other);
        model.SetInputs({280, 14.99, 0.1, 12.5, TPriceEnding::FortyNineOrNinetyNine});

        QCOMPARE(CompareCsv(model, FormatSettings), csv);
        QCOMPARE(CompareTsv(model, {0}, FormatSettings).section(u'\n', 1), copied);
    }

    // With several catalogues, each row names its own catalogue's file.
    void eachRowNamesItsCatalogueFile()
    {
        QTemporaryDir folder;
        const QString added = folder.filePath("added\tprices.ini");
        QFile file(added);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nBookCount=1\nService=Store\n[Book0]\nQuality=Pocket\n");
        file.close();
        const TCatalogue catalogue = OneFormat({"Standard", "", "", "", "", ""});
        TCompareModel model(catalogue, folder.filePath("main.ini"));
        model.AddCatalogue(added);
        model.SetInputs({100, 5.99, 1.0});

        const QList<QByteArray> lines = CompareCsv(model, FormatSettings).split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].endsWith(",Catalogue File\r"), lines[0].constData());
        QVERIFY2(lines[1].startsWith("Vopra,0,Standard,") && lines[1].endsWith(",any cent,main.ini\r"),
                 lines[1].constData());
        QVERIFY2(lines[2].startsWith("Store,0,Pocket,")
                     && lines[2].endsWith(",any cent,\"added\tprices.ini\"\r"),
                 lines[2].constData());
        // Copied, the tab in the name is a space.
        QVERIFY2(CompareTsv(model, {1}, FormatSettings).endsWith("\tany cent\tadded prices.ini\n"),
                 qPrintable(CompareTsv(model, {1}, FormatSettings)));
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
                         "Price for Target,Price for Target (value),Copies to Recover,"
                         + InputsHeader
                         + "\r\n"
                           "0,FIELDS,$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,-1.204,"
                           "$09.00,9,$11.50,11.5,,"
                         + InputsRow + "\r\n";
        QCOMPARE(CompareCsv(model, FormatSettings), csv.replace("SHARE", share).replace("FIELDS", fields));

        const QString tsv = CompareTsv(model, {0}, FormatSettings);
        QCOMPARE(tsv, QStringLiteral("Index\tQuality\tStyle\tColor\tPaper Color\tPaper Weight\tPaper Size\t"
                                     "Base Price\tDistribution Fees\t%1\tYour Make\tBreak-even Price\t"
                                     "Price for Target\tCopies to Recover\t%3\n"
                                     "0\t%2\t$04.50\t$03.00\t-$00.30\t-$01.20\t$09.00\t$11.50\t\t%4\n")
                          .arg(copiedShare, copied, CopiedInputsHeader, CopiedInputsRow));
        // A spreadsheet pastes the header and the row into as many cells each: the table's and the
        // six inputs'.
        const QStringList lines = tsv.split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].count(u'\t'), model.columnCount() + 5);
        QCOMPARE(lines[1].count(u'\t'), model.columnCount() + 5);
    }

    void exportWritesTheTableAsSorted_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QByteArray>("csv");
        const QByteArray header =
            "Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,"
            "Base Price,Base Price (value),Distribution Fees,Distribution Fees (value),"
            "Vopra Share,Vopra Share (value),Your Make,Your Make (value),"
            "Break-even Price,Break-even Price (value),"
            "Price for Target,Price for Target (value),Copies to Recover,"
            "Page Count,Book Price,Target,Costs to Recover,Price Ending,Catalogue File\r\n";
        // Breaking even at twice the print cost, the target $01.00 at twice its sum with 1 / 0.8.
        QTest::newRow("full stop")
            << QChar(u'.')
            << header
                   + "1,Premium,\"Coil, \"\"Wire-O\"\"\",Full Color,Cream,70#,8.5 x 11,"
                     "$08.25,8.25,$03.00,2.995,-$01.05,-1.051,-$04.20,-4.204,$16.50,16.5,$19.00,19,,"
                     "100,5.99,1,0,any cent,tst_compareform.ini\r\n"
                     "3,Standard,Hardcover,Black & White,White,60#,5.5 x 8.5,"
                     "$06.00,6,$03.00,2.995,-$00.60,-0.601,-$02.40,-2.404,$12.00,12,$14.50,14.5,,"
                     "100,5.99,1,0,any cent,tst_compareform.ini\r\n"
                     "0,Standard,Paperback,Black & White,White,50#,6 x 9,"
                     "$04.50,4.5,$03.00,2.995,-$00.30,-0.301,-$01.20,-1.204,$09.00,9,$11.50,11.5,,"
                     "100,5.99,1,0,any cent,tst_compareform.ini\r\n"
                     ",3 formats without a section,,,,,,"
                     "$00.00,0,$03.00,2.995,$00.60,0.599,$02.40,2.396,$00.00,0,$02.50,2.5,,"
                     "100,5.99,1,0,any cent,tst_compareform.ini\r\n";
        // Where the decimal separator is a comma, semicolons between the fields and the values
        // with the comma, as a spreadsheet there reads them.
        QByteArray semicolons = header;
        semicolons.replace(',', ';');
        QTest::newRow("comma")
            << QChar(u',')
            << semicolons
                   + "1;Premium;\"Coil, \"\"Wire-O\"\"\";Full Color;Cream;70#;8.5 x 11;"
                     "$08,25;8,25;$03,00;2,995;-$01,05;-1,051;-$04,20;-4,204;$16,50;16,5;$19,00;19;;"
                     "100;5,99;1;0;any cent;tst_compareform.ini\r\n"
                     "3;Standard;Hardcover;Black & White;White;60#;5.5 x 8.5;"
                     "$06,00;6;$03,00;2,995;-$00,60;-0,601;-$02,40;-2,404;$12,00;12;$14,50;14,5;;"
                     "100;5,99;1;0;any cent;tst_compareform.ini\r\n"
                     "0;Standard;Paperback;Black & White;White;50#;6 x 9;"
                     "$04,50;4,5;$03,00;2,995;-$00,30;-0,301;-$01,20;-1,204;$09,00;9;$11,50;11,5;;"
                     "100;5,99;1;0;any cent;tst_compareform.ini\r\n"
                     ";3 formats without a section;;;;;;"
                     "$00,00;0;$03,00;2,995;$00,60;0,599;$02,40;2,396;$00,00;0;$02,50;2,5;;"
                     "100;5,99;1;0;any cent;tst_compareform.ini\r\n";
    }
    // Sorted by the base price, descending, as two clicks on its title sort it; written as the
    // Export button writes it, the file alone in its folder.
    void exportWritesTheTableAsSorted()
    {
        QFETCH(QChar, separator);
        QFETCH(QByteArray, csv);
        FormatSettings = Settings(separator);
        QVERIFY(ReadMainCatalogue());
        TCompareModel model(main_, mainFile_);
        model.SetInputs({100, 5.99, 1.0});
        model.sort(model.SectionOf(TCompareModel::BaseColumn), Qt::AscendingOrder);
        model.sort(model.SectionOf(TCompareModel::BaseColumn), Qt::DescendingOrder);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("formats.csv"));
        SaveWholeFile(file, CompareCsv(model, FormatSettings));
        const QByteArray bytes = ReadAll(file);
        if (bytes != csv) {
            qWarning().noquote() << bytes;
            QCOMPARE(bytes, csv);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"formats.csv"});
    }

    // A store that pays 60 % of the list price less printing, 50 % below 9.99, and a format of
    // 1 + 280 * 0.012 = 4.36: at 8.71 the author loses 0.5 * 8.71 - 4.36 = -0.005, so 8.72; for
    // $3.00, 0.6 * 12.26 - 4.36 = 2.996 is short of it, so 12.27. The export says so exactly.
    void aStoresPricesAreThoseWorkedOutByHand()
    {
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("store.ini"));
        QVERIFY(WriteAll(
            store, "[General]\nBookCount=1\nService=Store\nDistributionRate=0.4\n"
                   "LowPriceBelow=9.99\nLowPriceDistributionRate=0.5\nAuthorShare=1\n"
                   "PagesInBasePrice=0\n[Book0]\nQuality=Paperback\nBasePrice=1\nPricePerPage=0.012\n"));
        QVERIFY(ReadMainCatalogue());
        TCompareModel model(main_, mainFile_);
        QVERIFY(model.AddCatalogue(store).isEmpty());
        model.SetInputs({280, 5.99, 3.0});
        const int row = RowOfService(model, QStringLiteral("Store"));
        QVERIFY(row >= 0);
        const auto cell = [&](int column) {
            return model.index(row, model.SectionOf(column)).data().toString();
        };
        QCOMPARE(cell(TCompareModel::BaseColumn), QStringLiteral("$04.36"));
        QCOMPARE(cell(TCompareModel::BreakEvenColumn), QStringLiteral("$08.72"));
        QCOMPARE(cell(TCompareModel::TargetColumn), QStringLiteral("$12.27"));
        // At $05.99, in the band: 0.5 * 5.99 - 4.36 = -1.365, exactly half a cent, which the
        // window may show either way.
        const QStringList lines =
            QString::fromUtf8(CompareCsv(model, FormatSettings)).split(QStringLiteral("\r\n"));
        const auto stores = lines.filter(QRegularExpression(QStringLiteral("^Store,")));
        QCOMPARE(stores,
                 QStringList{QStringLiteral("Store,0,Paperback,,,,,,$04.36,4.36,$03.00,2.995,$00.00,0,"
                                            "-$01.37,-1.365,$08.72,8.72,$12.27,12.27,,280,5.99,3,0,"
                                            "any cent,store.ini")});
    }

    // A service's name that a spreadsheet would take for a formula is guarded as the catalogue's
    // other texts are.
    void aServiceNameIsGuardedAsAFormula()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("formula.ini"));
        QVERIFY(WriteAll(file, "[General]\nBookCount=1\nService=@SUM(1)\n[Book0]\nQuality=Q\n"));
        QVERIFY(ReadMainCatalogue());
        TCompareModel model(main_, mainFile_);
        QVERIFY(model.AddCatalogue(file).isEmpty());
        model.SetInputs({100, 5.99, 1.0});
        const QString csv = QString::fromUtf8(CompareCsv(model, FormatSettings));
        QVERIFY2(csv.contains(QStringLiteral("\r\n'@SUM(1),0,Q,")), qPrintable(csv));
        QVERIFY2(CompareTsv(model, {RowOfService(model, QStringLiteral("@SUM(1)"))}, FormatSettings)
                     .contains(QStringLiteral("\n'@SUM(1)\t0\tQ\t")),
                 qPrintable(CompareTsv(model, {0}, FormatSettings)));

        // Shown alone, as Open Catalogue… shows it, the service titles its share column: the
        // export's and Copy's header guard that title too.
        main_ = ReadCatalogueFile(file, FormatSettings);
        QVERIFY(model.CatalogueReplaced(file).isEmpty());
        model.SetInputs({100, 5.99, 1.0});
        QCOMPARE(model.CatalogueCount(), 1);
        const QString alone = QString::fromUtf8(CompareCsv(model, FormatSettings));
        QVERIFY2(alone.contains(QStringLiteral(",'@SUM(1) Share,'@SUM(1) Share (value),")),
                 qPrintable(alone));
        const QString copied = CompareTsv(model, {0}, FormatSettings);
        QVERIFY2(copied.section(u'\n', 0, 0).contains(QStringLiteral("\t'@SUM(1) Share\t")),
                 qPrintable(copied));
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
