// The main window under a catalogue's terms: the share's caption, the pages the base price
// covers, the page range, the currency, the tax in the Book Price, and another catalogue opened
// with Ctrl+O or named at start-up. Each test writes the catalogues it reads.

#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/UnreadableFiles.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinEdit.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vopra;

namespace {

// Three formats priced as a fixed charge per copy and a price for every page, in euros after
// the amount, with 7 % tax, 40 % to distribution and all the rest to the author.
const QByteArray EuroCatalogue =
    "[General]\nBookCount=3\nPriceDate=2026\n"
    "Service=Libreria dei Libri Stampati su Richiesta\n"
    "Currency=€\nCurrencyAfter=1\nSalesTax=0.07\nDistributionRate=0.4\nAuthorShare=1\n"
    "PagesInBasePrice=0\nMinPages=24\nMaxPages=800\n"
    "[Book0]\nQuality=Tascabile\nStyle=Brossura\nBasePrice=1\nPricePerPage=0.012\n"
    "[Book1]\nQuality=Grande\nStyle=Rilegato\nBasePrice=5.5\nPricePerPage=0.02\n";

const QByteArray PlainCatalogue = "[General]\nBookCount=2\n"
                                  "[Book0]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n"
                                  "[Book1]\nQuality=Premium\nBasePrice=8.25\nPricePerPage=0.02\n";

} // namespace

class TestMainFormTerms : public MainWindowFixture {
    Q_OBJECT

    QStringList SplitTexts()
    {
        return {Text("Edit9"), Text("Edit11"), Text("Edit12"), Text("Edit13"), Text("Edit14")};
    }
    // Starts the program's windows on the catalogue `file`; false when the start-up halted.
    bool Start(const QString& file)
    {
        try {
            return MainWindowFixture::Start(file);
        } catch (const EHalt& halt) {
            exitCode_ = halt.ExitCode;
            return false;
        }
    }
    void OpenWithCtrlO(const QString& file)
    {
        MainForm->AskCatalogueFileName = [file](QWidget*) { return file; };
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
    }

    TScratchDir dir_;
    int exitCode_ = -1;

private Q_SLOTS:
    void init()
    {
        ResetProgram(Settings(u'.'));
        exitCode_ = -1;
    }
    void cleanup() { Stop(); }

    void theWindowFollowsTheTerms()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue)));
        QVERIFY(closer_->seen.isEmpty());

        // The service's long name is cut short before " Share", within the captions' column; the
        // whole of it in the tooltip and in the name a screen reader gives the amount.
        const QString whole = QStringLiteral("Libreria dei Libri Stampati su Richiesta Share");
        auto* share = Control<QLabel>("Label13");
        QVERIFY2(share->text().endsWith(QStringLiteral("\u2026 Share")), qPrintable(share->text()));
        // Its right edge where the layout puts it: 40 + 59 - 1.
        QCOMPARE(share->geometry().right(), 98);
        QVERIFY(share->x() >= Control<QLabel>("Label14")->x());
        QCOMPARE(share->toolTip(), whole);
        QCOMPARE(Control("Edit12")->accessibleName(), whole);
        QCOMPARE(Control<QLabel>("Label9")->text(), QStringLiteral("Price Per Page (> 0)"));

        // The page count keeps its start within 24 to 800, and clamps there.
        auto* pages = Control<TSpinEdit>("SpinEdit1");
        QCOMPARE(pages->Value(), 100);
        QCOMPARE(pages->MinValue, 24);
        QCOMPARE(pages->MaxValue, 800);

        // 12.99 / 1.07 = 12.14; 40 % of it 4.86; printing 1.00 + 100 * 0.012 = 2.20; the rest
        // 5.08 all the author's; the tax 0.85.
        TypePrice(QStringLiteral("12.99 €"));
        QCOMPARE(SplitTexts(), (QStringList{"02.20 €", "04.86 €", "00.00 €", "05.08 €", "12.99 €"}));
        QCOMPARE(Control("Edit14")->toolTip(), QStringLiteral("Includes a sales tax of 7 %: 00.85 €"));
        QCOMPARE(Text("Edit7"), QStringLiteral("1.00 €"));
        QCOMPARE(Text("Edit8"), QStringLiteral("0.012 €"));
        // A price typed with the dollar sign reads as well.
        TypePrice(QStringLiteral("$15"));
        QCOMPARE(Text("Edit14"), QStringLiteral("15.00 €"));

        pages->setFocus();
        pages->selectAll();
        QTest::keyClicks(pages, QStringLiteral("5"));
        Control("Edit14")->setFocus();
        QCOMPARE(pages->Value(), 24);
    }

    void copySplitAddsTheTaxAndTheWholeCaption()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        QVERIFY(Start(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue)));
        TypePrice(QStringLiteral("15"));
        QGuiApplication::clipboard()->clear();
        auto* copySplit = MainForm->findChild<QAction*>(QStringLiteral("CopySplitAction"));
        QVERIFY(copySplit);
        copySplit->trigger();
        // 15.00 / 1.07 = 14.0186916...; 40 % of it 5.6074766...; printing 2.20; the tax 0.98.
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("Base Price\t02.20 €\nDistribution Fees\t05.61 €\n"
                           "Libreria dei Libri Stampati su Richiesta Share\t00.00 €\nYour Make\t06.21 €\n"
                           "Book Price\t15.00 €\nSales Tax\t00.98 €\n"));
    }

    void aLongPageCountInTheBasePriceStaysInsideThePanel()
    {
        QVERIFY(
            Start(dir_.Place(QStringLiteral("pages.ini"), "[General]\nBookCount=1\nPagesInBasePrice=100000\n"
                                                          "MaxPages=100000\n")));
        auto* caption = Control<QLabel>("Label9");
        // Its right edge where the layout puts it, 13 + 109 - 1, and all of it inside the panel.
        QCOMPARE(caption->geometry().right(), 121);
        QVERIFY2(caption->x() > 0, qPrintable(QString::number(caption->x())));
        QVERIFY(caption->text().endsWith(QStringLiteral(" (> 100000)")));
        QCOMPARE(Control("Edit8")->accessibleName(), QStringLiteral("Price Per Page (> 100000)"));
    }

    void aShortNameAndAPageRangeThatClampsTheStart()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("short.ini"),
                                 "[General]\nBookCount=1\nService=Acme\nMinPages=200\n"
                                 "MaxPages=300\n[Book0]\nBasePrice=4.5\n"
                                 "PricePerPage=0.012\n")));
        QCOMPARE(Control<QLabel>("Label13")->text(), QStringLiteral("Acme Share"));
        QCOMPARE(Control<QLabel>("Label13")->toolTip(), QStringLiteral("Acme Share"));
        QCOMPARE(Control<TSpinEdit>("SpinEdit1")->Value(), 200);
        // 4.50 + 100 * 0.012 at the start's price of 5.99.
        QCOMPARE(Text("Edit9"), QStringLiteral("$05.70"));
        QVERIFY(Control("Edit14")->toolTip().isEmpty());
    }

    void openCatalogueReplacesTheCatalogueAndKeepsThePrice()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        QTest::mouseClick(Control<QPushButton>("Button2"), Qt::LeftButton);
        TypePrice(QStringLiteral("12.99"));
        MainForm->CompareFormatsClick(nullptr);
        auto* compare = MainForm->findChild<TCompareForm*>();
        QVERIFY(compare);
        const int columns = compare->Model()->columnCount();
        QCOMPARE(compare->Model()->SectionOf(TCompareModel::TaxColumn), -1);

        OpenWithCtrlO(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue));
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(Catalogue.BookIndex, 0);
        QCOMPARE(Text("Edit1"), QStringLiteral("Tascabile"));
        QCOMPARE(Text("Edit14"), QStringLiteral("12.99 €"));
        QCOMPARE(Control<QLabel>("Label9")->text(), QStringLiteral("Price Per Page (> 0)"));

        // The Compare window follows: Sales Tax after the Distribution Fees, the service's name.
        TCompareModel* model = compare->Model();
        QCOMPARE(model->columnCount(), columns + 1);
        const int taxSection = model->SectionOf(TCompareModel::DistColumn) + 1;
        QCOMPARE(model->ColumnAt(taxSection), int(TCompareModel::TaxColumn));
        QCOMPARE(model->headerData(taxSection, Qt::Horizontal).toString(), QStringLiteral("Sales Tax"));
        const int shareSection = model->SectionOf(TCompareModel::VopraColumn);
        QCOMPARE(model->headerData(shareSection, Qt::Horizontal).toString(),
                 QStringLiteral("Libreria dei Libri Stampati su Richiesta Share"));
        const int row = model->CurrentRow();
        QCOMPARE(model->data(model->index(row, model->SectionOf(TCompareModel::TaxColumn))).toString(),
                 QStringLiteral("00.85 €"));
        QCOMPARE(model->data(model->index(row, model->SectionOf(TCompareModel::YouColumn))).toString(),
                 Text("Edit13"));

        // Back to a catalogue without terms: as before, also the Compare window's columns.
        OpenWithCtrlO(dir_.filePath(QStringLiteral("plain.ini")));
        QCOMPARE(Control<QLabel>("Label13")->text(), QStringLiteral("Vopra Share"));
        QVERIFY(Control<QLabel>("Label13")->toolTip().isEmpty());
        QCOMPARE(Control<QLabel>("Label9")->text(), QStringLiteral("Price Per Page (> 100)"));
        QCOMPARE(Text("Edit14"), QStringLiteral("$12.99"));
        QCOMPARE(model->columnCount(), columns);
        QCOMPARE(model->SectionOf(TCompareModel::TaxColumn), -1);
        QCOMPARE(model->headerData(model->SectionOf(TCompareModel::VopraColumn), Qt::Horizontal).toString(),
                 QStringLiteral("Vopra Share"));
    }

    // A page count outside the new catalogue's range moves into it, and the open Compare window
    // shows the new catalogue's formats at that count.
    void theNewRangeClampsThePageCountWithTheCompareWindowOpen()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        auto* pages = Control<TSpinEdit>("SpinEdit1");
        pages->SetValue(450);
        MainForm->CompareFormatsClick(nullptr);
        auto* compare = MainForm->findChild<TCompareForm*>();
        QVERIFY(compare);
        // Both formats plotted: the plot reads both rows whenever the main window refreshes.
        compare->findChild<QTableView*>(QStringLiteral("FormatTable"))->selectAll();
        OpenWithCtrlO(dir_.Place(QStringLiteral("short.ini"), "[General]\nBookCount=1\nMaxPages=300\n"
                                                              "[Book0]\nQuality=Only\nBasePrice=2\n"
                                                              "PricePerPage=0.01\n"));
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(pages->Value(), 300);
        TCompareModel* model = compare->Model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->PageCount(), 300);
        // 2.00 + 200 × 0.01.
        QCOMPARE(model->data(model->index(0, model->SectionOf(TCompareModel::BaseColumn))).toString(),
                 QStringLiteral("$04.00"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$04.00"));
    }

    // Amounts are never converted: a comparison in dollars stops when the window's catalogue turns
    // to euros, and says so.
    void aComparisonInAnotherCurrencyStopsWithTheCatalogue()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        MainForm->CompareFormatsClick(nullptr);
        auto* compare = MainForm->findChild<TCompareForm*>();
        QVERIFY(compare);
        compare->AskCatalogueFileName = [this](QWidget*) {
            return dir_.filePath(QStringLiteral("plain.ini"));
        };
        compare->CompareCatalogueButtonClick(nullptr);
        QVERIFY(compare->Model()->HasOther());
        OpenWithCtrlO(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue));
        QVERIFY(!compare->Model()->HasOther());
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 QStringLiteral(
                     "The comparison with plain.ini has stopped: it prices in $, the catalogue now shown "
                     "in \u20ac, and amounts are not converted."));
        QCOMPARE(compare->findChild<QLineEdit*>(QStringLiteral("TargetEdit"))->text(),
                 QStringLiteral("01.00 €"));
    }

    // A file that cannot be used is reported, and the window shows what it showed.
    void openCatalogueRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty with no file: the file is missing
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("message"); // %1: the file
        QTest::newRow("vanished since it was chosen") << QByteArray() << true << "%1 no longer exists.";
        QTest::newRow("random bytes")
            << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << false
            << "%1 is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("empty") << QByteArray() << false
                               << "%1 is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("plain text") << QByteArray("Shopping list\nbread\nmilk\n") << false
                                    << "%1 is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("count unreadable")
            << QByteArray("[General]\nBookCount=abc\n") << false
            << "%1 is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("bad terms")
            << QByteArray("[General]\nBookCount=1\nAuthorShare=1.5\n") << false
            << "The catalogue file %1 has AuthorShare=1.5 in [General]: AuthorShare must be "
               "a decimal fraction above 0 up to and including 1.";
        QTest::newRow("negative count")
            << QByteArray("[General]\nBookCount=-1\n") << false << "Range check error.";
        QTest::newRow("a currency that turns the amounts around")
            << QByteArray("[General]\nBookCount=1\nCurrency=\u202E$\n") << false
            << "The catalogue file %1 has Currency=<U+202E>$ in [General]: Currency must be a symbol of 1 to "
               "8 "
               "characters with no digit, sign, full stop, comma, space or invisible format character (such "
               "as a direction mark).";
    }
    void openCatalogueRefusesWhatItCannotUse()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, missing);
        QFETCH(QString, message);
        QVERIFY(Start(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue)));
        QTest::mouseClick(Control<QPushButton>("Button2"), Qt::LeftButton);
        const QStringList before = SplitTexts();
        const QString file = missing ? dir_.filePath(QStringLiteral("nothing here.ini"))
                                     : dir_.Place(QStringLiteral("chosen.ini"), contents);
        OpenWithCtrlO(file);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message.arg(file));
        QCOMPARE(Catalogue.BookIndex, 1);
        QCOMPARE(Catalogue.Terms.Currency(), QStringLiteral("€"));
        QCOMPARE(SplitTexts(), before);
        QVERIFY(Control<QLabel>("Label13")->text().endsWith(QStringLiteral(" Share")));
        QCOMPARE(Control<TSpinEdit>("SpinEdit1")->MinValue, 24);
    }

    // A catalogue named at start-up that cannot be used ends the program with 1 after its message.
    void aChosenCatalogueThatCannotBeUsedEndsTheStart_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        QTest::newRow("no catalogue")
            << QByteArray("just text\n")
            << "%1 is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("bad terms")
            << QByteArray("[General]\nBookCount=1\nMinPages=500\nMaxPages=500\n")
            << "The catalogue file %1 has a page range from MinPages=500 to MaxPages=500 in "
               "[General]: MinPages must be below MaxPages (100 and 500 when not given).";
    }
    void aChosenCatalogueThatCannotBeUsedEndsTheStart()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        const QString file = dir_.Place(QStringLiteral("chosen.ini"), contents);
        QVERIFY(!Start(file));
        QCOMPARE(exitCode_, 1);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().title, QStringLiteral("Error"));
        QCOMPARE(closer_->seen.front().text, message.arg(file));
    }

    // A file that cannot be read says why, both named at start-up, which ends the program with 1,
    // and opened with Ctrl+O, which leaves the window as it was.
    void aNamedFileThatCannotBeReadIsToldWhy_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"folder", "named pipe", "device", "socket", "symbolic-link loop",
                                 "I/O error", "too large", "vanished"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void aNamedFileThatCannotBeReadIsToldWhy()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const TUnreadableFile file = PlaceUnreadable(folder.path(), kind);
        if (file.Path.isEmpty())
            QSKIP("this system cannot make such a file here");

        QVERIFY(!Start(file.Path));
        QCOMPARE(exitCode_, 1);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().title, QStringLiteral("Error"));
        // A name given at start-up was never chosen from what is there.
        QCOMPARE(closer_->seen.front().text,
                 kind == u"vanished"
                     ? QStringLiteral("Configuration file %1 could not be found.").arg(file.Path)
                     : file.Message.arg(file.Path));
        cleanup();
        init();

        QVERIFY(Start(dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue)));
        const QStringList before = SplitTexts();
        OpenWithCtrlO(file.Path);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, file.Message.arg(file.Path));
        QCOMPARE(Catalogue.Terms.Currency(), QStringLiteral("€"));
        QCOMPARE(SplitTexts(), before);
        QCOMPARE(MainForm->CatalogueFile(), dir_.filePath(QStringLiteral("euro.ini")));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainFormTerms)
#include "tst_mainform_terms.moc"
