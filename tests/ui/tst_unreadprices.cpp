// The warning about a catalogue's prices that do not read: shown once after a file the user names
// is read, at start-up, by Open Catalogue…, Add Catalogue… and Compare with Catalogue…, and never
// for the catalogue beside the program (tst_unreadprices.ini, which holds such a price) or one
// whose prices all read.

#include "common/MainWindowFixture.h"
#include "common/ModalBoxCloser.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "platform/widgets/Application.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vopra;

namespace {

// Two formats, each with a price that does not read.
const QByteArray UnreadFormats = "[Book0]\nQuality=Thin\nBasePrice=1,234.50\nPricePerPage=0.012\n"
                                 "[Book1]\nQuality=Thick\nBasePrice=4.5\nPricePerPage=abc\n";
// BookCount agrees with the two sections in UnreadFormats, which stands apart so that the euro
// test can put a Currency line into [General] ahead of the same sections. UnreadFormats must stay
// defined above, as it is joined in here during static initialisation.
const QByteArray Unread = "[General]\nBookCount=2\n" + UnreadFormats;

const QString Sample = QStringLiteral(VOPRA_SOURCE_DIR "/data/ZozivEduvodiriz.ini");
const QString Example = QStringLiteral(VOPRA_SOURCE_DIR "/data/catalogues/classic-terms.ini");

// The full text expected for Unread, in the wording for several prices. The entries follow the
// file's order, and the prices that do read, 0.012 and 4.5, are not listed.
QString UnreadWarning(const QString& file)
{
    return QStringLiteral("The catalogue file ") + file
           + QStringLiteral(" has prices that do not read, each counted as 0: [Book0] BasePrice=1,234.50; "
                            "[Book1] PricePerPage=abc.");
}

} // namespace

// One object runs all the tests, so dir_ is shared between them and each file placed in it has a
// name of its own. The tests prove "once" by the length of closer_->seen, which grows by one for
// each box shown.
class TestUnreadPrices : public MainWindowFixture {
    Q_OBJECT

    TScratchDir dir_;

    // Makes the main window on `file` as the start-up does; the boxes its making shows are kept.
    void MakeMainWindow(const QString& file)
    {
        application_ = std::make_unique<TApplication>();
        // Must be in place before CreateForm, since the warning comes up while the form is being
        // made and a modal box would otherwise hold the test there.
        closer_ = std::make_unique<ModalBoxCloser>();
        application_->MainFormOnTaskBar = true;
        application_->CreateForm(MainForm, file);
    }
    // Gives null when no window appears or it is not exposed in time. QVERIFY cannot be used here
    // because it returns without a value, so callers check the pointer.
    TCompareForm* OpenCompare()
    {
        MainForm->findChild<QAction*>(QStringLiteral("CompareFormatsAction"))->trigger();
        auto* compare = Window<TCompareForm>();
        return compare && QTest::qWaitForWindowExposed(compare) ? compare : nullptr;
    }
    // `box` counts from 0 in the order shown. A failed check leaves only this helper, though the
    // test is still marked as failed.
    void ExpectWarning(int box, const QString& text)
    {
        QVERIFY(closer_->seen.size() > box);
        const SeenBox& seen = closer_->seen[box];
        QCOMPARE(seen.title, QStringLiteral("Warning"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.text, text);
    }

private Q_SLOTS:
    void init() { ResetProgram(); }
    // Qt Test calls this after a failed test too, so no window is carried into the next one.
    void cleanup() { Stop(); }

    void theCatalogueBesideTheProgramIsSilent()
    {
        MakeMainWindow(QString());
        QVERIFY(closer_->seen.isEmpty());
        // Shows that a price really failed to read, so the silence is not due to a catalogue
        // without such prices.
        QCOMPARE(Catalogue.UnreadPrices.size(), 1);
        QCOMPARE(Catalogue.Books.first().Quality, QStringLiteral("Beside"));
    }

    void aFileNamedAtStartUpIsReportedOnce()
    {
        const QString file = dir_.Place(QStringLiteral("named.ini"), Unread);
        MakeMainWindow(file);
        QCOMPARE(closer_->seen.size(), 1);
        ExpectWarning(0, UnreadWarning(file));
        // The start-up goes on with the file, each such price counted as 0.
        QCOMPARE(Catalogue.Books.size(), 2);
        // 1,234.50 gives 0, neither the 1 before the comma nor 1234.5.
        QCOMPARE(Catalogue.Books[0].BasePrice, 0.0);
        QCOMPARE(Catalogue.Books[1].PricePerPage, 0.0);
        QCOMPARE(MainForm->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Thin"));
    }

    void openCatalogueReportsOnceAndGoesOn()
    {
        QVERIFY(Start());
        const QString file = dir_.Place(QStringLiteral("open.ini"), Unread);
        // Supplies the path at once, so the whole opening runs inside trigger() and can be checked
        // on the next line.
        MainForm->AskCatalogueFileName = [file](QWidget*) { return file; };
        MainForm->findChild<QAction*>(QStringLiteral("OpenCatalogueAction"))->trigger();
        QCOMPARE(closer_->seen.size(), 1);
        ExpectWarning(0, UnreadWarning(file));
        QCOMPARE(MainForm->CatalogueFile(), file);
        QCOMPARE(MainForm->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("Thin"));

        // The sample catalogue's prices all read.
        MainForm->AskCatalogueFileName = [](QWidget*) { return Sample; };
        MainForm->findChild<QAction*>(QStringLiteral("OpenCatalogueAction"))->trigger();
        QCOMPARE(MainForm->CatalogueFile(), Sample);
        // Still the one box from the first file: seen keeps its entries throughout the test.
        QCOMPARE(closer_->seen.size(), 1);
    }

    void addCatalogueReportsOnce()
    {
        QVERIFY(Start());
        TCompareForm* compare = OpenCompare();
        QVERIFY(compare);
        const QString file = dir_.Place(QStringLiteral("added.ini"), Unread);
        compare->AskAddedCatalogueFileName = [file](QWidget*) { return file; };
        Click("AddCatalogueButton", compare);
        QCOMPARE(closer_->seen.size(), 1);
        ExpectWarning(0, UnreadWarning(file));
        // The count includes the catalogue already open, so 2 means the file was added in spite of
        // its warning.
        QCOMPARE(compare->Model()->CatalogueCount(), 2);

        compare->AskAddedCatalogueFileName = [](QWidget*) { return Example; };
        Click("AddCatalogueButton", compare);
        QCOMPARE(compare->Model()->CatalogueCount(), 3);
        QCOMPARE(closer_->seen.size(), 1);
    }

    void compareWithCatalogueReportsOnceWhenItIsTaken()
    {
        QVERIFY(Start());
        TCompareForm* compare = OpenCompare();
        QVERIFY(compare);
        // A single unread price brings out the singular wording. The keys left out of [Book0] are
        // not reported.
        const QString file =
            dir_.Place(QStringLiteral("compared.ini"), "[General]\nBookCount=1\n[Book0]\nBasePrice=x\n");
        compare->AskCatalogueFileName = [file](QWidget*) { return file; };
        Click("CompareCatalogueButton", compare);
        QCOMPARE(closer_->seen.size(), 1);
        ExpectWarning(
            0, QStringLiteral("The catalogue file ") + file
                   + QStringLiteral(" has a price that does not read, counted as 0: [Book0] BasePrice=x."));

        // A file refused for its currency is not taken, and its prices go unsaid.
        const QString euros =
            dir_.Place(QStringLiteral("euros.ini"), "[General]\nBookCount=2\nCurrency=€\n" + UnreadFormats);
        compare->AskCatalogueFileName = [euros](QWidget*) { return euros; };
        Click("CompareCatalogueButton", compare);
        // One box more than before, the refusal itself; a warning about the two unread prices
        // would have made it 3.
        QCOMPARE(closer_->seen.size(), 2);
        QCOMPARE(closer_->seen[1].icon, QMessageBox::Critical);
        QVERIFY2(closer_->seen[1].text.contains(QStringLiteral("amounts are not converted")),
                 qPrintable(closer_->seen[1].text));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestUnreadPrices)
#include "tst_unreadprices.moc"
