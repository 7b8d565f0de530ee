// The Catalogue Editor window: a value the reader refuses marked as it is typed, with the reader's
// message, and a catalogue with one refused by Save; formats added and duplicated and the file's
// bytes after Save; Save As, then the saved file in the main and Compare windows; unsaved changes
// asked about on closing; Undo and Redo; a file the user may not write refused with Save As…
// offered; file names shown as they are; the controls' names and what screen readers are told.
//
// The catalogues are written by the test, but for the installed one, which CTest places in a
// folder that it makes read-only for this test (tests/read-only-folder.sh).

#include "catalogue/CatalogueEdit.h"
#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "platform/Exceptions.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/CatalogueFormatsModel.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>
#include <QtTest>

using namespace vopra;

namespace {

// A file as an author keeps it: a comment, a blank line, a key the program does not read.
const QByteArray KeptCatalogue = "; Shop's prices of March\n"
                                 "[General]\n"
                                 "BookCount=1\n"
                                 "Service=Shop\n"
                                 "Notes=kept as it is\n"
                                 "\n"
                                 "[Book0]\n"
                                 "Quality=Standard\n"
                                 "BasePrice=4.5\n"
                                 "PricePerPage=0.012\n";

} // namespace

class TestCatalogueEditor : public MainWindowFixture {
    Q_OBJECT

    TScratchDir dir_;

    // The editor of the file, opened as Edit Catalogue… opens it.
    TCatalogueEditorForm* Edit(const QString& file)
    {
        EditCatalogueFile(MainForm, file);
        return Editor();
    }
    // A new catalogue's editor, with nothing in it yet.
    TCatalogueEditorForm* New()
    {
        auto* editor =
            new TCatalogueEditorForm(MainForm, TCatalogueEdit(QStringLiteral("Untitled.ini")), true);
        editor->Open();
        return editor;
    }
    static TCatalogueEditorForm* Editor()
    {
        const QList<TCatalogueEditorForm*> editors = MainForm->findChildren<TCatalogueEditorForm*>();
        return editors.isEmpty() ? nullptr : editors.back();
    }
    QTableView* Table(TCatalogueEditorForm* editor) { return Control<QTableView>("FormatTable", editor); }
    TCatalogueFormatsModel* Formats(TCatalogueEditorForm* editor)
    {
        return static_cast<TCatalogueFormatsModel*>(Table(editor)->model());
    }
    // Types `text` into `widget` key by key, as a keyboard types each character.
    static void Keys(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Types `text` over the field's text and leaves the keyboard there.
    void Type(TCatalogueEditorForm* editor, const char* field, const QString& text)
    {
        QLineEdit* edit = Control(field, editor);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Keys(edit, text);
    }
    // Types `text` in the cell of `key` of format `row`, as a user does: the cell current, its
    // editor opened by the first key, Enter to take it.
    void TypeInCell(TCatalogueEditorForm* editor, int row, const QString& key, const QString& text)
    {
        const QPointer<QLineEdit> cellEditor = TypeInCellEditor(editor, row, key, text);
        QVERIFY(cellEditor);
        // The view takes the text and closes its editor once the key's event is done.
        QTest::keyClick(cellEditor, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return cellEditor.isNull(); }));
    }
    // The same, but the cell's editor left open with the text typed, not yet taken.
    QLineEdit* TypeInCellEditor(TCatalogueEditorForm* editor, int row, const QString& key,
                                const QString& text)
    {
        editor->findChild<QTabWidget*>(QStringLiteral("EditorTabs"))
            ->setCurrentWidget(editor->findChild<QWidget*>(QStringLiteral("FormatsPage")));
        QTableView* table = Table(editor);
        table->setFocus();
        table->setCurrentIndex(Formats(editor)->index(row, Formats(editor)->ColumnOf(key)));
        QTest::keyClick(table, Qt::Key_F2);
        auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!cellEditor || cellEditor->parentWidget() != table->viewport())
            return nullptr;
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cellEditor, Qt::Key_Delete);
        Keys(cellEditor, text);
        return cellEditor;
    }
    QString Cell(TCatalogueEditorForm* editor, int row, const QString& key)
    {
        return Formats(editor)->index(row, Formats(editor)->ColumnOf(key)).data().toString();
    }
    // The Print Cost column's cells, top to bottom.
    QStringList Costs(TCatalogueEditorForm* editor)
    {
        TCatalogueFormatsModel* formats = Formats(editor);
        QStringList costs;
        for (int column = 0; column < formats->columnCount(); ++column) {
            if (!formats->ColumnAt(column).Key) {
                for (int row = 0; row < formats->rowCount(); ++row)
                    costs << formats->index(row, column).data().toString();
            }
        }
        return costs;
    }
    // The title as the window system shows it, the mark for unsaved changes in place.
    static QString ShownTitle(QWidget* window) { return window->windowHandle()->title(); }
    // Whether the field shows that its text is refused: the warning icon at its end.
    static bool Marked(QLineEdit* edit)
    {
        const QList<QAction*> actions = edit->actions();
        return std::any_of(actions.begin(), actions.end(),
                           [](const QAction* action) { return action->objectName() == u"ProblemMark"; });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.Entered()); }
    void init()
    {
        ResetProgram(Settings(u'.'));
        QVERIFY(Start(dir_.Place(QStringLiteral("main.ini"), StandardCatalogue)));
    }
    void cleanup() { Stop(); }

    // A value the reader refuses is marked as it is typed, in a field or a cell, with the
    // reader's message; it stays as typed when the field is left; and Save refuses the catalogue,
    // with that message, the field or cell given the keyboard, the file as it was.
    void aRefusedValueIsMarkedAndNotSaved_data()
    {
        QTest::addColumn<QString>("field"); // the field typed in, or none for a format's cell
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // after "The catalogue file FILE has "
        QTest::newRow("a rate of 150 %")
            << "GeneralDistributionRateEdit"
            << "DistributionRate"
            << "1.5"
            << "DistributionRate=1.5 in [General]: DistributionRate must be a decimal fraction from 0 up to "
               "but not including 1.";
        QTest::newRow("a service's name too long")
            << "GeneralServiceEdit"
            << "Service" << QString(41, u'S')
            << "Service=" + QString(41, u'S')
                   + " in [General]: Service must be a name of 1 to 40 characters with no invisible format "
                     "character (such as a direction mark).";
        QTest::newRow("a format's page count below the catalogue's")
            << QString() << "MinPages"
            << "20"
            << "MinPages=20 in [Book0]: MinPages must be a whole number from 100 to 500, within the "
               "catalogue's page range.";
    }
    void aRefusedValueIsMarkedAndNotSaved()
    {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        const QString refusal =
            QStringLiteral("The catalogue file ") + file + QStringLiteral(" has ") + message;
        auto* problem = Control<QLabel>("ProblemLabel", editor);
        QCOMPARE(problem->text(), QString());

        if (!field.isEmpty()) {
            QLineEdit* edit = Control(qPrintable(field), editor);
            Type(editor, qPrintable(field), text);
            QVERIFY(Marked(edit));
            QCOMPARE(edit->accessibleDescription(), refusal);
            QCOMPARE(problem->text(), refusal);
            // Left, the field keeps the text for the user to mend.
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY(!edit->hasFocus());
            QCOMPARE(edit->text(), text);
            QVERIFY(Marked(edit));
        } else {
            TypeInCell(editor, 0, key, text);
            QCOMPARE(Cell(editor, 0, key), text);
            const QModelIndex cell = Formats(editor)->index(0, Formats(editor)->ColumnOf(key));
            QVERIFY(!cell.data(Qt::DecorationRole).isNull());
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), refusal);
            QCOMPARE(cell.data(Qt::AccessibleDescriptionRole).toString(), refusal);
            QCOMPARE(problem->text(), refusal);
            Control<QLineEdit>("PrintCostPagesEdit", editor)->setFocus();
        }
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - kept.ini*"));

        closer_->seen.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, refusal);
        QCOMPARE(closer_->seen.front().icon, QMessageBox::Critical);
        if (!field.isEmpty()) {
            QCOMPARE(editor->focusWidget(), Control<QWidget>(qPrintable(field), editor));
        } else {
            QCOMPARE(editor->focusWidget(), Table(editor));
            QCOMPARE(Table(editor)->currentIndex(),
                     Formats(editor)->index(0, Formats(editor)->ColumnOf(key)));
        }
        QCOMPARE(ReadAll(file), KeptCatalogue);
        QVERIFY(editor->IsModified());
    }
    // Formats added, typed in and duplicated: the rows and their count follow, a price typed with
    // either separator is priced at the page count above the table, and Save writes the file with
    // its comment, blank line and unknown key where they stood.
    void formatsAddedAndDuplicatedAreSaved()
    {
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        TCatalogueFormatsModel* formats = Formats(editor);
        auto* count = Control<QLabel>("FormatCountLabel", editor);
        QCOMPARE(count->text(), QStringLiteral("1 format"));

        Click("AddFormatButton", editor);
        QCOMPARE(formats->rowCount(), 2);
        QCOMPARE(count->text(), QStringLiteral("2 formats"));
        QCOMPARE(Table(editor)->currentIndex().row(), 1);
        TypeInCell(editor, 1, QStringLiteral("Quality"), QStringLiteral("Premium"));
        TypeInCell(editor, 1, QStringLiteral("BasePrice"), QStringLiteral("8,25"));
        TypeInCell(editor, 1, QStringLiteral("PricePerPage"), QStringLiteral("0.02"));
        Type(editor, "PrintCostPagesEdit", QStringLiteral("300"));
        QTest::keyClick(Control("PrintCostPagesEdit", editor), Qt::Key_Return);
        // 4.50 + 200 × 0.012 and 8.25 + 200 × 0.02.
        QCOMPARE(Costs(editor), (QStringList{"$06.90", "$12.25"}));
        // The bands' columns: those of the first band, until it is in use.
        QCOMPARE(formats->ShownBands(), 1);
        QCOMPARE(formats->ColumnOf(QStringLiteral("Band2From")), -1);
        TypeInCell(editor, 1, QStringLiteral("Band1From"), QStringLiteral("250"));
        TypeInCell(editor, 1, QStringLiteral("Band1BasePrice"), QStringLiteral("7.5"));
        QCOMPARE(formats->ShownBands(), 2);
        const int band2From = formats->ColumnOf(QStringLiteral("Band2From"));
        QVERIFY(band2From > 0);
        QCOMPARE(formats->headerData(band2From, Qt::Horizontal).toString(), QStringLiteral("Band 2 From"));
        // From 250 pages on, band 1's 7.50, with no price per page of its own.
        QCOMPARE(Costs(editor), (QStringList{"$06.90", "$07.50"}));

        Table(editor)->setCurrentIndex(formats->index(0, 0));
        Click("DuplicateFormatButton", editor);
        QCOMPARE(count->text(), QStringLiteral("3 formats"));
        QCOMPARE(Table(editor)->currentIndex().row(), 1);
        QCOMPARE(Cell(editor, 1, QStringLiteral("Quality")), QStringLiteral("Standard"));
        QCOMPARE(Cell(editor, 2, QStringLiteral("Quality")), QStringLiteral("Premium"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->IsModified());
        QCOMPARE(ReadAll(file), QByteArray("; Shop's prices of March\n"
                                           "[General]\n"
                                           "BookCount=3\n"
                                           "Service=Shop\n"
                                           "Notes=kept as it is\n"
                                           "\n"
                                           "[Book0]\n"
                                           "Quality=Standard\n"
                                           "BasePrice=4.5\n"
                                           "PricePerPage=0.012\n"
                                           "\n"
                                           "[Book1]\n"
                                           "Quality=Standard\n"
                                           "BasePrice=4.5\n"
                                           "PricePerPage=0.012\n"
                                           "\n"
                                           "[Book2]\n"
                                           "Quality=Premium\n"
                                           "BasePrice=8,25\n"
                                           "PricePerPage=0.02\n"
                                           "Band1From=250\n"
                                           "Band1BasePrice=7.5\n"));
    }
    // A new catalogue saved where the user names it, then shown by the main window and added to
    // the Compare window, which its buttons do only once it is saved with no change since.
    void aNewCatalogueSavedAsIsUsedAtOnce()
    {
        TCatalogueEditorForm* editor = New();
        QVERIFY(ActivateWindow(editor));
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - Untitled.ini*"));
        auto* use = Control<QPushButton>("UseInMainWindowButton", editor);
        auto* add = Control<QPushButton>("AddToCompareButton", editor);
        QVERIFY(!use->isEnabled() && !add->isEnabled());
        Type(editor, "GeneralServiceEdit", QStringLiteral("Press"));
        Click("AddFormatButton", editor);
        TypeInCell(editor, 0, QStringLiteral("Quality"), QStringLiteral("Pocket"));
        TypeInCell(editor, 0, QStringLiteral("BasePrice"), QStringLiteral("3.2"));

        QStringList asked;
        const QString file = dir_.filePath(QStringLiteral("press.ini"));
        editor->AskSaveFileName = [&](QWidget*, const QString& name) {
            asked << name;
            return file;
        };
        QSignalSpy saved(editor, &TCatalogueEditorForm::Saved);
        Click("SaveButton", editor);
        QCOMPARE(asked, QStringList{"catalogue.ini"});
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.front().front().toString(), file);
        QCOMPARE(ReadAll(file), QByteArray("[General]\n"
                                           "BookCount=1\n"
                                           "Service=Press\n"
                                           "\n"
                                           "[Book0]\n"
                                           "Quality=Pocket\n"
                                           "BasePrice=3.2\n"));
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - press.ini"));
        QCOMPARE(editor->FileName(), file);
        QVERIFY(use->isEnabled() && add->isEnabled());

        Click("AddToCompareButton", editor);
        auto* compare = Window<TCompareForm>();
        QVERIFY(compare);
        QCOMPARE(compare->Model()->CatalogueCount(), 2);
        QCOMPARE(compare->Model()->Sources().FileOf(1), file);
        QVERIFY(ActivateWindow(editor));
        Click("UseInMainWindowButton", editor);
        QCOMPARE(MainForm->CatalogueFile(), file);
        // Brought up, where the catalogue shows; a compositor decides that itself.
        if (WindowSystemActivates())
            QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == MainForm; }));
        QCOMPARE(Text("Edit1"), QStringLiteral("Pocket"));
        QCOMPARE(Text("Edit7"), QStringLiteral("$3.20"));

        // Changed again, the catalogue is not the file's until saved, to the same file; then the
        // main window shows it as saved.
        QVERIFY(ActivateWindow(editor));
        TypeInCell(editor, 0, QStringLiteral("BasePrice"), QStringLiteral("3.5"));
        QVERIFY(!use->isEnabled() && !add->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked.size(), 1);
        QVERIFY(use->isEnabled() && add->isEnabled());
        QCOMPARE(Text("Edit7"), QStringLiteral("$3.50"));
        QVERIFY(closer_->seen.isEmpty());
    }
    // Closing with unsaved changes asks, by Escape, the Close button or the window's own close
    // alike: Cancel keeps the window and its changes, Discard closes it with the file as it was,
    // Save writes the file and closes it. Closing the main window asks too, as it ends the program.
    void unsavedChangesAreAskedAboutOnClosing_data()
    {
        QTest::addColumn<QString>("closing"); // "Escape", "CloseButton", "window", "main window"
        QTest::addColumn<QString>("answer");
        QTest::newRow("Escape, Cancel") << "Escape"
                                        << "Cancel";
        QTest::newRow("Close, Discard") << "CloseButton"
                                        << "Discard";
        QTest::newRow("the window closed, Save") << "window"
                                                 << "Save";
        QTest::newRow("the main window closed, Cancel") << "main window"
                                                        << "Cancel";
    }
    void unsavedChangesAreAskedAboutOnClosing()
    {
        QFETCH(QString, closing);
        QFETCH(QString, answer);
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        const QPointer<TCatalogueEditorForm> editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        Type(editor, "GeneralServiceEdit", QStringLiteral("Shop Two"));

        closer_->answer = answer;
        if (closing == u"Escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (closing == u"CloseButton")
            Click("CloseButton", editor);
        else if (closing == u"window")
            editor->close();
        else
            MainForm->close();
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, QStringLiteral("Save the changes to kept.ini before closing?"));
        QStringList buttons = closer_->seen.front().buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Save"}));
        QCOMPARE(closer_->seen.front().owner, editor.data());
        if (answer == u"Cancel") {
            QVERIFY(editor && editor->isVisible());
            QVERIFY(MainForm->isVisible());
            QCOMPARE(Text("GeneralServiceEdit", editor), QStringLiteral("Shop Two"));
            QVERIFY(editor->IsModified());
            QCOMPARE(ReadAll(file), KeptCatalogue);
        } else {
            // Closed, the window is gone.
            QVERIFY(QTest::qWaitFor([&] { return editor.isNull(); }));
            QCOMPARE(ReadAll(file), answer == u"Save"
                                        ? QByteArray(KeptCatalogue).replace("=Shop\n", "=Shop Two\n")
                                        : KeptCatalogue);
        }
    }
    // Open… edits any file in an editor of its own, also one the reader refuses: the editor
    // opens on the refused value with the reader's message, for the user to mend it.
    void openEditsARefusedFileOnItsRefusedValue()
    {
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        const QString refused =
            dir_.Place(QStringLiteral("refused.ini"),
                       QByteArray(KeptCatalogue).replace("Notes=", "DistributionRate=60\nNotes="));
        QStringList asked;
        editor->AskCatalogueFileName = [&](QWidget* parent) {
            asked << parent->objectName();
            return refused;
        };
        // A button's mnemonic clicks it a moment later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return !asked.isEmpty(); }));
        QCOMPARE(asked, QStringList{editor->objectName()});
        TCatalogueEditorForm* opened = Editor();
        QVERIFY(opened && opened != editor);
        QCOMPARE(opened->FileName(), refused);
        QVERIFY(ActivateWindow(opened));
        QCOMPARE(opened->focusWidget(), Control("GeneralDistributionRateEdit", opened));
        QCOMPARE(Text("GeneralDistributionRateEdit", opened), QStringLiteral("60"));
        QVERIFY(Marked(Control("GeneralDistributionRateEdit", opened)));
        QCOMPARE(Control<QLabel>("ProblemLabel", opened)->text(),
                 QStringLiteral(
                     "The catalogue file %1 has DistributionRate=60 in [General]: DistributionRate must be "
                     "a decimal fraction from 0 up to but not including 1.")
                     .arg(refused));
        QVERIFY(!opened->IsModified());
        QCOMPARE(ReadAll(file), KeptCatalogue);
    }
    // A count of formats far above the sections the file holds: the rows are the count, the
    // formats without a section empty, a band in use in the last one shown with the one more.
    void aHugeFormatCountShowsItsFewSections()
    {
        const QByteArray huge = "[General]\nBookCount=20000000\n"
                                "[Book0]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n"
                                "[Book19999999]\nQuality=Premium\nBasePrice=6\nPricePerPage=0.02\n"
                                "Band1From=300\nBand1BasePrice=5\nBand1PricePerPage=0.01\n";
        TCatalogueEditorForm* editor = Edit(dir_.Place(QStringLiteral("huge.ini"), huge));
        QVERIFY(editor);
        QCOMPARE(Formats(editor)->rowCount(), 20000000);
        QCOMPARE(Formats(editor)->ShownBands(), 2);
        QCOMPARE(Cell(editor, 0, QStringLiteral("BasePrice")), QStringLiteral("4.5"));
        QCOMPARE(Cell(editor, 1, QStringLiteral("BasePrice")), QString());
        QCOMPARE(Cell(editor, 19999999, QStringLiteral("Quality")), QStringLiteral("Premium"));
        QCOMPARE(Cell(editor, 19999999, QStringLiteral("Band1From")), QStringLiteral("300"));
        QVERIFY(ActivateWindow(editor));
        TypeInCell(editor, 19999999, QStringLiteral("Band2From"), QStringLiteral("400"));
        QCOMPARE(Formats(editor)->ShownBands(), 3);
        QCOMPARE(Cell(editor, 19999999, QStringLiteral("Band2From")), QStringLiteral("400"));
    }
    // One editor a file, after Save As too: saving onto the file another editor holds brings
    // that one up and is refused; a file changed since it was read is overwritten only when the
    // user says so.
    void aFileIsSavedByOneEditorAsItWasRead()
    {
        const QString store = dir_.Place(QStringLiteral("store.ini"), KeptCatalogue);
        const QString other = dir_.Place(QStringLiteral("other.ini"), KeptCatalogue);
        TCatalogueEditorForm* storeEditor = Edit(store);
        TCatalogueEditorForm* editor = Edit(other);
        QVERIFY(storeEditor && editor && storeEditor != editor);
        QVERIFY(ActivateWindow(editor));
        editor->AskSaveFileName = [&](QWidget*, const QString&) { return store; };
        Click("SaveAsButton", editor);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 store
                     + QStringLiteral(" is open in another Catalogue Editor, shown now. Save it there, or "
                                      "close that editor first."));
        QCOMPARE(editor->FileName(), other);
        QCOMPARE(ReadAll(store), KeptCatalogue);

        // Changed by another program meanwhile.
        const QByteArray changed = QByteArray(KeptCatalogue).replace("=Shop\n", "=Shop of April\n");
        dir_.Place(QStringLiteral("store.ini"), changed);
        QFile touched(store);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(
            touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        touched.close();
        QVERIFY(ActivateWindow(storeEditor));
        Type(storeEditor, "GeneralServiceEdit", QStringLiteral("Mine"));
        closer_->seen.clear();
        closer_->answer = QStringLiteral("Cancel");
        QTest::keyClick(Control("GeneralServiceEdit", storeEditor), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 store + QStringLiteral(" has changed since it was read. Overwrite it with this catalogue?"));
        QCOMPARE(ReadAll(store), changed);
        QVERIFY(storeEditor->IsModified());
        closer_->answer = QStringLiteral("Overwrite");
        QVERIFY(ActivateWindow(storeEditor));
        QTest::keyClick(Control("GeneralServiceEdit", storeEditor), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadAll(store), QByteArray(KeptCatalogue).replace("=Shop\n", "=Mine\n"));
        // Saved, it is the file as read again.
        closer_->seen.clear();
        QVERIFY(ActivateWindow(storeEditor));
        Type(storeEditor, "GeneralServiceEdit", QStringLiteral("Mine Two"));
        QTest::keyClick(Control("GeneralServiceEdit", storeEditor), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(ReadAll(store), QByteArray(KeptCatalogue).replace("=Shop\n", "=Mine Two\n"));
    }
    // Add Channel puts the keyboard on the new channel's name, scrolled into view.
    void aNewChannelIsScrolledIntoView()
    {
        TCatalogueEditorForm* editor = Edit(dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue));
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        editor->resize(editor->width(), 360);
        auto* area = editor->findChild<QScrollArea*>(QStringLiteral("TermsScrollArea"));
        QVERIFY(QTest::qWaitFor([&] { return area->verticalScrollBar()->maximum() > 0; }));
        area->verticalScrollBar()->setValue(0);
        Click("AddChannelButton", editor);
        QLineEdit* name = Control("Channel1NameEdit", editor);
        const auto shown = [&] {
            return editor->focusWidget() == name
                   && area->viewport()->rect().contains(
                       QRect(name->mapTo(area->viewport(), QPoint(0, 0)), name->size()));
        };
        QVERIFY(QTest::qWaitFor(shown));
    }
    // A cell's text typed and not yet taken is taken before the catalogue is saved or the
    // window closed: Ctrl+S saves it, closing asks about it; while the cell is edited, a change
    // of the catalogue elsewhere leaves the text typed as it is.
    void aCellStillTypedInIsTakenFirst_data()
    {
        QTest::addColumn<QString>("then"); // "Ctrl+S", or the closing
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("the window closed, Save") << "window";
        QTest::newRow("Close, Save") << "CloseButton";
        QTest::newRow("the main window closed, Cancel") << "main window";
    }
    void aCellStillTypedInIsTakenFirst()
    {
        QFETCH(QString, then);
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        const QPointer<TCatalogueEditorForm> editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        const QPointer<QLineEdit> cell =
            TypeInCellEditor(editor, 0, QStringLiteral("BasePrice"), QStringLiteral("3,25"));
        QVERIFY(cell);
        QVERIFY(!editor->IsModified());
        const QByteArray saved = QByteArray(KeptCatalogue).replace("BasePrice=4.5", "BasePrice=3,25");
        closer_->answer = then == u"main window" ? QStringLiteral("Cancel") : QStringLiteral("Save");
        if (then == u"Ctrl+S") {
            QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(closer_->seen.isEmpty());
            QCOMPARE(ReadAll(file), saved);
            QCOMPARE(Cell(editor, 0, QStringLiteral("BasePrice")), QStringLiteral("3,25"));
            QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - kept.ini"));
            return;
        }
        if (then == u"window")
            editor->close();
        else if (then == u"main window")
            MainForm->close();
        else
            Click("CloseButton", editor);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, QStringLiteral("Save the changes to kept.ini before closing?"));
        if (then == u"main window") {
            // Cancelled, both windows stay, the text taken into the catalogue as a change.
            QVERIFY(MainForm->isVisible() && editor && editor->IsModified());
            QCOMPARE(Cell(editor, 0, QStringLiteral("BasePrice")), QStringLiteral("3,25"));
            QCOMPARE(ReadAll(file), KeptCatalogue);
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return editor.isNull(); }));
        QCOMPARE(ReadAll(file), saved);
    }
    void aCellBeingTypedInKeepsItsTextThroughOtherChanges()
    {
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        const QPointer<QLineEdit> cell =
            TypeInCellEditor(editor, 0, QStringLiteral("BasePrice"), QStringLiteral("7,77"));
        QVERIFY(cell);
        // A change made while the cell is edited: the model tells the view of every cell again.
        editor->ShowDocument(
            TCatalogueEdit(file, QByteArray(KeptCatalogue).replace("=Shop\n", "=Shop Two\n")).Document());
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("7,77"));
    }
    // Undo and Redo over every change, the keys pressed in a field too, whose own undo they are
    // not: the typing in one field until it is left is one step, a cell's text one, a format added
    // one; the fields, the table and the title's mark follow, the mark gone where the catalogue is
    // as opened or saved.
    void undoAndRedoRestoreFieldsTableAndMark()
    {
        const QString file = dir_.Place(QStringLiteral("kept.ini"), KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        const auto state = [&] {
            return QStringList{Text("GeneralServiceEdit", editor),
                               QString::number(Formats(editor)->rowCount()),
                               Cell(editor, 0, QStringLiteral("BasePrice")), ShownTitle(editor)};
        };
        const QStringList opened{"Shop", "1", "4.5", "Catalogue Editor - kept.ini"};
        QCOMPARE(state(), opened);
        Type(editor, "GeneralServiceEdit", QStringLiteral("Shop Two"));
        QTest::keyClick(Control("GeneralServiceEdit", editor), Qt::Key_Tab);
        TypeInCell(editor, 0, QStringLiteral("BasePrice"), QStringLiteral("5"));
        Click("AddFormatButton", editor);
        const QStringList changed{"Shop Two", "2", "5", "Catalogue Editor - kept.ini*"};
        QCOMPARE(state(), changed);

        // In the Print Cost page count too, which is no part of the catalogue.
        QLineEdit* pages = Control("PrintCostPagesEdit", editor);
        pages->setFocus();
        QTest::keyClick(pages, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state(), (QStringList{"Shop Two", "1", "5", "Catalogue Editor - kept.ini*"}));
        QTest::keyClick(pages, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(state(), changed);

        // In a field, whose own undo would only change its text.
        QLineEdit* date = Control("GeneralPriceDateEdit", editor);
        date->setFocus();
        const auto press = [&](QKeyCombination key) {
            QTest::keyClick(date, key.key(), key.keyboardModifiers());
        };
        press(Qt::ControlModifier | Qt::Key_Z);
        QCOMPARE(state(), (QStringList{"Shop Two", "1", "5", "Catalogue Editor - kept.ini*"}));
        press(Qt::ControlModifier | Qt::Key_Z);
        QCOMPARE(state(), (QStringList{"Shop Two", "1", "4.5", "Catalogue Editor - kept.ini*"}));
        press(Qt::ControlModifier | Qt::Key_Z);
        QCOMPARE(state(), opened);
        QVERIFY(!Marked(Control("GeneralServiceEdit", editor)));
        press(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
        QCOMPARE(state(), (QStringList{"Shop Two", "1", "4.5", "Catalogue Editor - kept.ini*"}));
        press(Qt::ControlModifier | Qt::Key_Y);
        press(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
        QCOMPARE(state(), changed);
        QCOMPARE(date->text(), QString());

        // Saved, then undone: changed again from the file.
        press(Qt::ControlModifier | Qt::Key_S);
        QCOMPARE(state().back(), QStringLiteral("Catalogue Editor - kept.ini"));
        const QByteArray saved = ReadAll(file);
        press(Qt::ControlModifier | Qt::Key_Z);
        QCOMPARE(state(), (QStringList{"Shop Two", "1", "5", "Catalogue Editor - kept.ini*"}));
        QCOMPARE(ReadAll(file), saved);
    }
    // The installed catalogue, which the user may not write: Save refuses it with the system's
    // reason and offers Save As…, which saves it where the user chooses, the installed file as
    // it was; Cancel writes nothing. A file that may be written in a folder that takes no new file
    // beside it, which saving needs, is refused alike, naming the folder.
    void aFileTheUserMayNotWriteIsRefusedWithSaveAsOffered_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("folderOnly");
        QTest::newRow("Save As…") << QStringLiteral("Save As\u2026") << false;
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << false;
        QTest::newRow("a folder that takes no new file") << QStringLiteral("Cancel") << true;
    }
    void aFileTheUserMayNotWriteIsRefusedWithSaveAsOffered()
    {
        QFETCH(QString, answer);
        QFETCH(bool, folderOnly);
        const QString installed =
            folderOnly ? QStringLiteral(VOPRA_WRITABLE_CATALOGUE) : QStringLiteral(VOPRA_INSTALLED_CATALOGUE);
        const QByteArray bytes = ReadAll(installed);
        QCOMPARE(bytes, StandardCatalogue);
        // Truly not to be written, for root too; or only in place.
        QCOMPARE(QFile(installed).open(QIODevice::ReadWrite), folderOnly);
        TCatalogueEditorForm* editor = Edit(installed);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        Type(editor, "GeneralServiceEdit", QStringLiteral("Mine"));
        const QString mine = dir_.filePath(QStringLiteral("mine.ini"));
        QFile::remove(mine);
        QStringList asked;
        editor->AskSaveFileName = [&](QWidget*, const QString& name) {
            asked << name;
            return mine;
        };

        closer_->answer = answer;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(closer_->seen.size(), 1);
        const QString refused = folderOnly ? QStringLiteral("You may not write a new file in %1")
                                                 .arg(QFileInfo(installed).absolutePath())
                                           : QStringLiteral("You may not write %1").arg(installed);
        QCOMPARE(closer_->seen.front().text,
                 refused + QStringLiteral(": Read-only file system.\n\nSave the catalogue as another file?"));
        QStringList buttons = closer_->seen.front().buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Save As\u2026"}));
        QCOMPARE(ReadAll(installed), bytes);
        if (answer == u"Cancel") {
            QVERIFY(asked.isEmpty());
            QVERIFY(editor->IsModified());
            QVERIFY(!QFileInfo::exists(mine));
            return;
        }
        QCOMPARE(asked, QStringList{"ZozivEduvodiriz.ini"});
        QCOMPARE(ReadAll(mine), QByteArray("[General]\n"
                                           "BookCount=1\n"
                                           "Service=Mine\n"
                                           "[Book0]\n"
                                           "Quality=Standard\n"
                                           "BasePrice=4.5\n"
                                           "PricePerPage=0.012\n"));
        QCOMPARE(editor->FileName(), mine);
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - mine.ini"));
    }

    // A file that cannot be read is refused as the main window refuses it, in the same words,
    // and no editor opens.
    void aFileThatCannotBeReadIsRefusedAsOpenRefusesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << QStringLiteral("folder.ini")
                                  << QStringLiteral("%1 is a folder, not a catalogue file.");
        QTest::newRow("gone") << QStringLiteral("gone.ini") << QStringLiteral("%1 no longer exists.");
        // Named as the reader names it, a control character too.
        QTest::newRow("gone, a tab in its name")
            << QStringLiteral("gone\t.ini") << QStringLiteral("%1 no longer exists.");
    }
    void aFileThatCannotBeReadIsRefusedAsOpenRefusesIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString file = dir_.filePath(name);
        if (name == u"folder.ini")
            QVERIFY(QDir().mkpath(file));
        try {
            Edit(file);
            QFAIL("opened");
        } catch (const Exception& e) {
            QCOMPARE(e.Message, message.arg(file));
        }
        QVERIFY(!Editor());
    }

    // A file's name is shown as it stands, in the title (where Qt takes "[*]" for the place of
    // the mark for unsaved changes) and in the labels, markup too; so is a message naming it.
    void aFileNameIsShownAsItStands()
    {
        const QString name = QStringLiteral("a[*] <b>bold [*][*].ini");
        const QString file = dir_.Place(name, KeptCatalogue);
        TCatalogueEditorForm* editor = Edit(file);
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - ") + name);
        auto* label = Control<QLabel>("FileLabel", editor);
        QCOMPARE(label->text(), file);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        Type(editor, "GeneralDistributionRateEdit", QStringLiteral("2"));
        QCOMPARE(ShownTitle(editor), QStringLiteral("Catalogue Editor - ") + name + u'*');
        auto* problem = Control<QLabel>("ProblemLabel", editor);
        QVERIFY(problem->text().startsWith(QStringLiteral("The catalogue file ") + file
                                           + QStringLiteral(" has ")));
        QCOMPARE(problem->textFormat(), Qt::PlainText);
        // The tooltip escapes what Qt would take for markup.
        QCOMPARE(Control("GeneralDistributionRateEdit", editor)->toolTip(),
                 QStringLiteral("<p style=\"white-space:pre\">") + problem->text().toHtmlEscaped()
                     + QStringLiteral("</p>"));
        Type(editor, "GeneralDistributionRateEdit", QStringLiteral("0.4"));

        // So does a cell's editor, once, about the text typed there rather than the cell's.
        TypeInCell(editor, 0, QStringLiteral("PricePerPage"), QStringLiteral("x"));
        QLineEdit* cell = TypeInCellEditor(editor, 0, QStringLiteral("PricePerPage"), QStringLiteral("y"));
        QVERIFY(cell);
        QVERIFY(problem->text().startsWith(QStringLiteral("The catalogue file ") + file));
        QCOMPARE(cell->toolTip(), QStringLiteral("<p style=\"white-space:pre\">")
                                      + problem->text().toHtmlEscaped() + QStringLiteral("</p>"));
        QTest::keyClick(cell, Qt::Key_Backspace);
        Keys(cell, QStringLiteral("0.02"));
        QCOMPARE(cell->toolTip(),
                 QStringLiteral("Price Per Page: the price of each page more; when empty: 0"));
    }
    // The terms form follows the table of keys: a field for each key of [General] but the
    // formats' count, named after it, in the table's order for Tab, then the channels' fields;
    // each is spoken with its caption, the allowed values its hint and what it is its tooltip;
    // a cell is spoken with its column's caption and its format. The window fits a screen of
    // 1366 × 768 at scale 2, its form scrolled within it.
    void theFormAndTheTableAreNamedAndSpoken()
    {
        TCatalogueEditorForm* editor =
            Edit(dir_.Place(QStringLiteral("kept.ini"),
                            QByteArray(KeptCatalogue) + "[Channel1]\nName=Club\nDistributionRate=0.3\n"));
        QVERIFY(editor);
        QVERIFY(ActivateWindow(editor));
        QCOMPARE(editor->objectName(), QStringLiteral("CatalogueEditorForm"));
        const auto spoken = [](QObject* object) {
            return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        };

        QStringList tabbed;
        QWidget* field = Control("GeneralPriceDateEdit", editor);
        field->setFocus();
        while (qobject_cast<QLineEdit*>(field)) {
            tabbed << field->objectName();
            QTest::keyClick(field, Qt::Key_Tab);
            field = QApplication::focusWidget();
        }
        QCOMPARE(tabbed, (QStringList{"GeneralPriceDateEdit",      "GeneralServiceEdit",
                                      "GeneralCurrencyEdit",       "GeneralCurrencyAfterEdit",
                                      "GeneralSalesTaxEdit",       "GeneralDistributionRateEdit",
                                      "GeneralLowPriceBelowEdit",  "GeneralLowPriceDistributionRateEdit",
                                      "GeneralAuthorShareEdit",    "GeneralPagesInBasePriceEdit",
                                      "GeneralMinPagesEdit",       "GeneralMaxPagesEdit",
                                      "GeneralChannelNameEdit",    "GeneralPageThicknessEdit",
                                      "GeneralSpineExtraEdit",     "GeneralBleedEdit",
                                      "Channel1NameEdit",          "Channel1DistributionRateEdit",
                                      "Channel1LowPriceBelowEdit", "Channel1LowPriceDistributionRateEdit"}));
        QCOMPARE(field, Control<QWidget>("AddChannelButton", editor));

        struct TSpokenField {
            const char* name;
            QString caption;
            QString hint;
            QString tip;
        };
        for (const TSpokenField& expected :
             {TSpokenField{"GeneralDistributionRateEdit", "Distribution Rate",
                           "a decimal fraction from 0 up to but not including 1",
                           "distribution's share of the net price; when empty: 0.5"},
              TSpokenField{"GeneralMinPagesEdit", "Fewest Pages", "a whole number from 1 to 100000",
                           "the fewest pages of the Number of Pages field; when empty: 100"},
              // What an empty field counts as, where that is no value.
              TSpokenField{
                  "GeneralSalesTaxEdit", "Sales Tax",
                  "a decimal fraction from 0 up to but not including 1, such as 0.07 for a tax of 7 %",
                  "the rate of a sales tax that the sale price includes; when empty: no tax"},
              TSpokenField{"Channel1LowPriceDistributionRateEdit", "Channel 1: Low-Price Distribution Rate",
                           "a decimal fraction from the distribution rate 0.3 up to but not including 1",
                           "the channel's distribution's share of a net price below LowPriceBelow; "
                           "when empty: no low-price band, whatever [General] states"}}) {
            QLineEdit* edit = Control(expected.name, editor);
            QCOMPARE(spoken(edit), expected.caption);
            QCOMPARE(edit->placeholderText(), expected.hint);
            QCOMPARE(edit->toolTip(), expected.tip);
        }
        QCOMPARE(Control<QLabel>("GeneralMinPagesLabel", editor)->buddy(),
                 Control<QWidget>("GeneralMinPagesEdit", editor));

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table(editor));
        QVERIFY(table && table->tableInterface());
        const QModelIndex price =
            Formats(editor)->index(0, Formats(editor)->ColumnOf(QStringLiteral("BasePrice")));
        QCOMPARE(table->tableInterface()->cellAt(price.row(), price.column())->text(QAccessible::Name),
                 QStringLiteral("Base Price, format 0: 4.5"));
        QCOMPARE(Formats(editor)->headerData(price.column(), Qt::Horizontal).toString(),
                 QStringLiteral("Base Price"));

        for (const char* name :
             {"SaveButton", "SaveAsButton", "UseInMainWindowButton", "AddToCompareButton", "CloseButton",
              "AddFormatButton", "DuplicateFormatButton", "RemoveFormatButton", "MoveFormatUpButton",
              "MoveFormatDownButton", "AddChannelButton", "RemoveChannelButton"})
            QVERIFY2(editor->findChild<QPushButton*>(QString::fromLatin1(name)), name);
        QVERIFY(editor->findChild<QLineEdit*>(QStringLiteral("PrintCostPagesEdit")));
        QVERIFY(editor->findChild<QLabel*>(QStringLiteral("ProblemLabel")));

        // Less the frame and title bar of a window manager's decorations.
        QVERIFY2(editor->minimumSizeHint().width() <= 1366 / 2 - 20
                     && editor->minimumSizeHint().height() <= 768 / 2 - 50,
                 qPrintable(QStringLiteral("%1 × %2")
                                .arg(editor->minimumSizeHint().width())
                                .arg(editor->minimumSizeHint().height())));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestCatalogueEditor)
#include "tst_catalogueeditor.moc"
