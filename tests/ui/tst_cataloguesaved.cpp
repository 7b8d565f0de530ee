// A catalogue file written anew while the windows show it: the main window's catalogue and the
// Compare window's added and compared-with ones read again and shown, the format, the channel and
// the price kept where they still exist; a file that can no longer be used reported, the windows
// left as they were. The Catalogue Editor opened by Edit <Service> on a Compare row, on that
// row's file, and what it saves shown at once. And the two ways in that the editor shares with
// the menus: a file opened as Open Catalogue… opens it, and added to the Compare window as its Add
// Catalogue… adds it.

#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ProgramWindows.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/CatalogueFormatsModel.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace vopra;

namespace {

// Two formats under the program's own terms, neither charging per page, so that at $15.00 the
// split is simple: distribution takes 7.50, and the author makes 80 % of 7.50 less the print
// cost.
QByteArray CatalogueFile(const QByteArray& general, const QList<double>& basePrices)
{
    CatalogueText text;
    text.General(general);
    for (const double price : basePrices)
        text.Format("Quality=Format\nPricePerPage=0\nBasePrice=" + QByteArray::number(price));
    return text;
}

enum class TShownAs { Main, Added, ComparedWith };

} // namespace

Q_DECLARE_METATYPE(TShownAs)

class TestCatalogueSaved : public MainWindowFixture {
    Q_OBJECT

    TCompareForm* Compare() { return Window<TCompareForm>(); }
    TCompareModel* Model() { return Compare()->Model(); }
    QStringList Column(int column)
    {
        QStringList cells;
        for (int row = 0; row < Model()->rowCount(); ++row)
            cells << Model()->index(row, Model()->SectionOf(column)).data().toString();
        return cells;
    }
    // The main window's Base Price, Your Make and Book Price.
    QStringList MainFigures() { return {Text("Edit7"), Text("Edit13"), Text("Edit14")}; }
    QStringList Messages()
    {
        QStringList texts;
        // The scratch folder left out of the files they name.
        for (const SeenBox& box : closer_->seen)
            texts << QString(box.text).remove(dir_.path() + u'/');
        return texts;
    }

    TScratchDir dir_;
    QString main_;
    QString shop_;

private Q_SLOTS:
    void init()
    {
        ResetProgram(Settings(u'.'));
        main_ = dir_.Place(QStringLiteral("main.ini"), CatalogueFile({}, {4.5, 5}));
        shop_ = dir_.Place(QStringLiteral("shop.ini"), CatalogueFile("Service=Shop", {5}));
        QVERIFY(Start(main_));
        TypePrice(QStringLiteral("15"));
        MainForm->ShowFormat(1);
        QVERIFY(OpenWindow<TCompareForm>(Qt::Key_F3));
    }
    void cleanup() { Stop(); }

    // Each catalogue shown from the file saved takes its new figures, wherever it is shown; the
    // others stay. Your Make at $15.00 is 0.8 × (7.50 − base): 3.60 for 4.50, 2.00 for 5.00,
    // 1.20 for 6.00, 0.80 for 6.50.
    void aSavedCatalogueIsShownAgain_data()
    {
        QTest::addColumn<TShownAs>("shownAs");
        QTest::addColumn<bool>("savedIsMain");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QStringList>("mainFigures");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("cells");

        // The format shown stays, and with it the price.
        QTest::newRow("main") << TShownAs::Main << true << CatalogueFile({}, {4, 6.5})
                              << QStringList{"$6.50", "$00.80", "$15.00"} << int(TCompareModel::BaseColumn)
                              << QStringList{"$04.00", "$06.50"};
        // One format less: the first is shown.
        QTest::newRow("main, the format shown gone")
            << TShownAs::Main << true << CatalogueFile({}, {6}) << QStringList{"$6.00", "$01.20", "$15.00"}
            << int(TCompareModel::BaseColumn) << QStringList{"$06.00"};
        QTest::newRow("added") << TShownAs::Added << false << CatalogueFile("Service=Shop", {6, 6.5})
                               << QStringList{"$5.00", "$02.00", "$15.00"} << int(TCompareModel::BaseColumn)
                               << QStringList{"$04.50", "$05.00", "$06.00", "$06.50"};
        QTest::newRow("compared with")
            << TShownAs::ComparedWith << false << CatalogueFile("Service=Shop", {6, 6.5})
            << QStringList{"$5.00", "$02.00", "$15.00"} << int(TCompareModel::OtherYouColumn)
            << QStringList{"$01.20", "$00.80"};
        // Saved while it is both the main catalogue and the one compared with.
        QTest::newRow("main and compared with")
            << TShownAs::ComparedWith << true << CatalogueFile({}, {4, 6.5})
            << QStringList{"$6.50", "$00.80", "$15.00"} << int(TCompareModel::OtherYouColumn)
            << QStringList{"$02.80", "$00.80"};
    }
    void aSavedCatalogueIsShownAgain()
    {
        QFETCH(TShownAs, shownAs);
        QFETCH(bool, savedIsMain);
        QFETCH(QByteArray, saved);
        QFETCH(int, column);
        const QString other = savedIsMain ? main_ : shop_;
        if (shownAs == TShownAs::Added)
            Compare()->AddCatalogueFile(other);
        if (shownAs == TShownAs::ComparedWith) {
            Compare()->AskCatalogueFileName = [other](QWidget*) { return other; };
            Compare()->CompareCatalogueButtonClick(nullptr);
        }
        const QString file = dir_.Place(QFileInfo(other).fileName(), saved);
        // Named otherwise than it was read, the same file.
        MainForm->CatalogueSaved(dir_.path() + QStringLiteral("/./") + QFileInfo(file).fileName());
        QTEST(MainFigures(), "mainFigures");
        QTEST(Column(column), "cells");
        QCOMPARE(Messages(), QStringList());
    }

    // The Compare table's current row and selection stay on their catalogue's format.
    void theCompareRowStaysWhereItWas()
    {
        Compare()->AddCatalogueFile(shop_);
        auto* table = Compare()->findChild<QTableView*>(QStringLiteral("FormatTable"));
        int row = 0;
        while (row < Model()->rowCount() && Model()->CatalogueAt(row) != 1)
            ++row;
        QVERIFY(row < Model()->rowCount());
        table->setCurrentIndex(Model()->index(row, Model()->SectionOf(TCompareModel::FormatColumn)));
        table->selectRow(row);
        // Cheaper than the main catalogue's formats, the shop's row moves up.
        MainForm->CatalogueSaved(dir_.Place(QStringLiteral("shop.ini"), CatalogueFile("Service=Shop", {3})));
        QCOMPARE(Column(TCompareModel::BaseColumn).count(QStringLiteral("$03.00")), 1);
        const QModelIndex current = table->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(Model()->CatalogueAt(current.row()), 1);
        QCOMPARE(
            Model()->index(current.row(), Model()->SectionOf(TCompareModel::BaseColumn)).data().toString(),
            QStringLiteral("$03.00"));
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().row(), current.row());
    }
    // The sales channel priced under stays while the catalogue has it: Your Make through a
    // distribution of 60 % at $15.00 is 0.8 × (15 − 9 − 4) = 1.60.
    void theChannelStaysWhereItStillExists()
    {
        const QByteArray channel = "[Channel1]\nName=Expanded\nDistributionRate=0.6\n";
        MainForm->CatalogueSaved(
            dir_.Place(QStringLiteral("main.ini"), CatalogueFile({}, {4.5, 5}) + channel));
        MainForm->ChooseSalesChannel(1);
        MainForm->CatalogueSaved(
            dir_.Place(QStringLiteral("main.ini"), CatalogueFile({}, {4.5, 4}) + channel));
        QCOMPARE(MainForm->SalesChannel(), 1);
        QCOMPARE(MainFigures(), (QStringList{"$4.00", "$01.60", "$15.00"}));
        MainForm->CatalogueSaved(dir_.Place(QStringLiteral("main.ini"), CatalogueFile({}, {4.5, 4})));
        QCOMPARE(MainForm->SalesChannel(), 0);
        QCOMPARE(MainFigures(), (QStringList{"$4.00", "$02.80", "$15.00"}));
        QCOMPARE(Messages(), QStringList());
    }

    // Edit <Service> on a row opens the editor on the file of the row's catalogue, or of the one
    // compared with; a price typed there and saved with Ctrl+S is what the windows show next.
    void editServiceOpensTheRowsFile_data()
    {
        QTest::addColumn<TShownAs>("shownAs");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("mainFigures");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");

        // The format the main window shows: both windows follow.
        QTest::newRow("the main catalogue") << TShownAs::Main << "&Edit Vopra"
                                            << "main.ini" << 1 << QStringList{"$6.00", "$01.20", "$15.00"}
                                            << int(TCompareModel::BaseColumn) << "$06.00";
        QTest::newRow("an added one") << TShownAs::Added << "&Edit Shop"
                                      << "shop.ini" << 0 << QStringList{"$5.00", "$02.00", "$15.00"}
                                      << int(TCompareModel::BaseColumn) << "$06.00";
        // The second entry of its kind, by another letter.
        QTest::newRow("the one compared with") << TShownAs::ComparedWith << "E&dit Shop"
                                               << "shop.ini" << 0 << QStringList{"$5.00", "$02.00", "$15.00"}
                                               << int(TCompareModel::OtherYouColumn) << "$01.20";
    }
    void editServiceOpensTheRowsFile()
    {
        QFETCH(TShownAs, shownAs);
        QFETCH(QString, entry);
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(int, column);
        if (shownAs == TShownAs::Added)
            Compare()->AddCatalogueFile(shop_);
        if (shownAs == TShownAs::ComparedWith) {
            Compare()->AskCatalogueFileName = [this](QWidget*) { return shop_; };
            Compare()->CompareCatalogueButtonClick(nullptr);
        }
        // On the row of the format to edit, of the catalogue read from the file.
        auto* table = Compare()->findChild<QTableView*>(QStringLiteral("FormatTable"));
        int row = 0;
        const int catalogue = shownAs == TShownAs::Added ? 1 : 0;
        while (row < Model()->rowCount()
               && (Model()->CatalogueAt(row) != catalogue
                   || Model()->FormatAt(row) != (shownAs == TShownAs::Added ? -1 : format)))
            ++row;
        QVERIFY(row < Model()->rowCount());
        const QModelIndex at = Model()->index(row, Model()->SectionOf(TCompareModel::FormatColumn));
        bool chosen = false;
        QVERIFY(UseContextMenu(table->viewport(), table->visualRect(at).center(), [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    chosen = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        }));
        QVERIFY(chosen);
        auto* editor = MainForm->findChild<TCatalogueEditorForm*>();
        QVERIFY(QTest::qWaitFor([&] { return editor && editor->isVisible(); }, 2000));
        QCOMPARE(editor->FileName(), dir_.filePath(file));
        QVERIFY(QTest::qWaitForWindowActive(editor));

        // The format's base price typed in its cell, as a user types it, and saved.
        editor->findChild<QTabWidget*>(QStringLiteral("EditorTabs"))
            ->setCurrentWidget(editor->findChild<QWidget*>(QStringLiteral("FormatsPage")));
        auto* formats = editor->findChild<QTableView*>(QStringLiteral("FormatTable"));
        const auto* model = static_cast<const TCatalogueFormatsModel*>(formats->model());
        formats->setFocus();
        formats->setCurrentIndex(model->index(format, model->ColumnOf(QStringLiteral("BasePrice"))));
        QTest::keyClick(formats, Qt::Key_F2);
        QWidget* cell = QApplication::focusWidget();
        QVERIFY(cell != formats);
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cell, QStringLiteral("6"));
        QTest::keyClick(cell, Qt::Key_Return);
        // The view takes the cell's text once the key has gone.
        QVERIFY(QTest::qWaitFor([&] { return editor->IsModified(); }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->IsModified());

        QTEST(MainFigures(), "mainFigures");
        QTEST(Model()->index(row, Model()->SectionOf(column)).data().toString(), "cell");
        QCOMPARE(Messages(), QStringList());
    }

    // A file that cannot be used now, or no longer beside the main catalogue, is reported, and
    // the windows stay as they were; a file shown nowhere is not read.
    void aFileThatCannotBeUsedLeavesTheWindows_data()
    {
        QTest::addColumn<bool>("savedIsMain");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("main, a bad rate")
            << true << CatalogueFile("DistributionRate=2", {6})
            << QStringList{
                   "The catalogue file main.ini has DistributionRate=2 in [General]: DistributionRate "
                   "must be a decimal fraction from 0 up to but not including 1."};
        QTest::newRow("added, now in euros")
            << false << CatalogueFile("Service=Shop\nCurrency=\u20ac", {6})
            << QStringList{
                   "shop.ini prices in \u20ac and the catalogue shown in $: amounts are not converted, "
                   "so the two cannot be compared."};
    }
    void aFileThatCannotBeUsedLeavesTheWindows()
    {
        QFETCH(bool, savedIsMain);
        QFETCH(QByteArray, saved);
        Compare()->AddCatalogueFile(shop_);
        const QStringList mainBefore = MainFigures();
        const QStringList compareBefore = Column(TCompareModel::BaseColumn);
        const QString file =
            dir_.Place(savedIsMain ? QStringLiteral("main.ini") : QStringLiteral("shop.ini"), saved);
        MainForm->CatalogueSaved(file);
        QTEST(Messages(), "messages");
        QCOMPARE(MainFigures(), mainBefore);
        QCOMPARE(MainForm->CurrentFormat(), 1);
        QCOMPARE(Column(TCompareModel::BaseColumn), compareBefore);
    }
    void aFileShownNowhereIsNotRead()
    {
        const QStringList before = MainFigures();
        MainForm->CatalogueSaved(dir_.filePath(QStringLiteral("absent.ini")));
        QCOMPARE(Messages(), QStringList());
        QCOMPARE(MainFigures(), before);
    }

    // Opened as Open Catalogue… opens it: from its first format, the price kept; added as Add
    // Catalogue… adds it, opening the Compare window where it was closed.
    void aFileIsOpenedAndAddedAsTheMenusDo()
    {
        MainForm->OpenCatalogueFile(shop_);
        QCOMPARE(MainForm->CatalogueFile(), shop_);
        QCOMPARE(MainFigures(), (QStringList{"$5.00", "$02.00", "$15.00"}));
        QCOMPARE(MainForm->CurrentFormat(), 0);
        Compare()->close();
        MainForm->AddCatalogueToCompare(main_);
        QVERIFY(Compare()->isVisible());
        QCOMPARE(Column(TCompareModel::BaseColumn), (QStringList{"$05.00", "$04.50", "$05.00"}));
        // A file that is no catalogue is reported and changes nothing.
        MainForm->OpenCatalogueFile(dir_.filePath(QStringLiteral("absent.ini")));
        QCOMPARE(Messages().size(), 1);
        QCOMPARE(MainForm->CatalogueFile(), shop_);
    }
};

VOPRA_WINDOW_TEST_MAIN(TestCatalogueSaved)
#include "tst_cataloguesaved.moc"
