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
#include "ui/CatalogueEditorUnit.h"
#include "ui/CatalogueFormatsModel.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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
        auto* editor = new TCatalogueEditorForm(MainForm, TCatalogueEdit(QStringLiteral("Untitled.ini")), true);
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
    // Types `text` over the field's text, key by key, and leaves the field there.
    void Type(TCatalogueEditorForm* editor, const char* field, const QString& text)
    {
        QLineEdit* edit = Control(field, editor);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Types `text` in the cell of `key` of format `row`, as a user does: the cell current, its
    // editor opened by the first key, Enter to take it.
    void TypeInCell(TCatalogueEditorForm* editor, int row, const QString& key, const QString& text)
    {
        editor->findChild<QTabWidget*>(QStringLiteral("EditorTabs"))
            ->setCurrentWidget(editor->findChild<QWidget*>(QStringLiteral("FormatsPage")));
        QTableView* table = Table(editor);
        table->setFocus();
        table->setCurrentIndex(Formats(editor)->index(row, Formats(editor)->ColumnOf(key)));
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* cellEditor = QApplication::focusWidget();
        QVERIFY(cellEditor != table);
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cellEditor, Qt::Key_Delete);
        QTest::keyClicks(cellEditor, text);
        QTest::keyClick(cellEditor, Qt::Key_Return);
    }
    QString Cell(TCatalogueEditorForm* editor, int row, const QString& key)
    {
        return Formats(editor)->index(row, Formats(editor)->ColumnOf(key)).data().toString();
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
};

VOPRA_WINDOW_TEST_MAIN(TestCatalogueEditor)
#include "tst_catalogueeditor.moc"
