// The Compare Formats window, opened from the real main window and driven through its controls:
// how its controls, table, plot, file dialogs and long work are wired to the main window and to
// its model. What the model computes and sorts on its own is tst_comparemodel's, the plot's
// pixels tst_compareplot's, the CSV text tst_comparecsv's. The main window reads
// tst_compareform.ini beside this executable: formats 0, 1 and 3 have sections (format 1's style
// holds a comma and quotes), formats 2, 4 and 5 have none.

#include "common/Catalogues.h"
#include "common/FileBytes.h"
#include "common/MainWindowFixture.h"
#include "common/ProgramWindows.h"
#include "common/ProgressWatcher.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ProgressDialog.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/WindowPlacement.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"
#include "ui/ComparePlot.h"
#include "ui/CompareUnit.h"
#include "ui/FrozenColumnTable.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <cmath>

using namespace vopra;

namespace {

// A repeat timer the test fires by hand, so that an arrow is held without waiting.
class TManualTimer : public TRepeatTimer {
public:
    // The interval is dropped on purpose: nothing here waits for a clock, so a held arrow makes
    // exactly as many steps as the test calls Fire, on a slow machine as on a fast one.
    void Start(int /*msec*/) override { active = true; }
    void SetInterval(int /*msec*/) override {}
    void Stop() override { active = false; }
    // One tick of the clock. It is passed on only between Start and Stop, and only once a handler
    // is set, so a tick fired after the arrow is released changes nothing.
    void Fire()
    {
        if (active && OnTimer)
            OnTimer();
    }
    bool active = false;
};

} // namespace

// Each test gets a main window of its own from init() and mostly opens the Compare window from it
// with Open(). Controls are found by object name and columns by their TCompareColumn, so a test
// does not depend on which columns are shown or where they stand. `closer_->seen` holds the
// message boxes that came up, with text, title and owner; the many checks that it is empty say
// that the steps before them raised no message.
class TestCompareForm : public MainWindowFixture {
    Q_OBJECT

    template <class T = QWidget>
    T* CompareControl(const char* name)
    {
        // The search starts at the Compare window, where a bare Control() is used for the main
        // window's own fields and buttons. The window must have been opened first.
        return Control<T>(name, Compare());
    }
    // Looked up anew at each call and null until the window is first asked for, which
    // theWindowIsBuiltWhenFirstAskedFor relies on. Model(), Table() and the helpers built on them
    // go straight through this pointer, so they need Open() to have succeeded.
    TCompareForm* Compare() { return Window<TCompareForm>(); }
    TCompareModel* Model() { return Compare()->Model(); }
    QTableView* Table() { return CompareControl<QTableView>("FormatTable"); }
    // The cell of a TCompareColumn, wherever the columns shown put it.
    QModelIndex CellIndex(int row, int column) { return Model()->index(row, Model()->SectionOf(column)); }
    // The text as the user sees it, rounded to cents and with its currency sign. Value() reads the
    // unrounded number behind the same cell: -1.204 there is "-$01.20" here.
    QString Cell(int row, int column) { return CellIndex(row, column).data().toString(); }
    // The texts of one column from the top row down, so that one comparison checks both what the
    // cells say and the order the rows are sorted in.
    QStringList Column(int column)
    {
        QStringList cells;
        for (int row = 0; row < Model()->rowCount(); ++row)
            cells << CellIndex(row, column).data().toString();
        return cells;
    }
    // The titles by the model's sections, read from the model and not from the header view. A
    // column the view merely hides is therefore listed too, and one the model does not have at
    // present is not.
    QStringList Titles()
    {
        QStringList titles;
        for (int section = 0; section < Model()->columnCount(); ++section)
            titles << Model()->headerData(section, Qt::Horizontal).toString();
        return titles;
    }
    // The row of the nth row of a service, counted from 0 and from the top, or -1 when there are
    // fewer. `nth` is counted down only on a row of that service, because && stops at a name that
    // differs: with Vopra, Store, Vopra and nth 1 the first Vopra takes it to 0 and row 2 is the
    // answer.
    int RowOfService(const QString& service, int nth = 0)
    {
        const QStringList services = Column(TCompareModel::ServiceColumn);
        for (int row = 0; row < services.size(); ++row) {
            if (services[row] == service && nth-- == 0)
                return row;
        }
        return -1;
    }
    // Adds the catalogue file through Add Catalogue….
    void AddCatalogue(const QString& file)
    {
        // The answer has to be in place before the click, which asks for the file name at once.
        // The name is captured by value because the handler stays set on the window after this
        // function has returned.
        Compare()->AskAddedCatalogueFileName = [file](QWidget*) { return file; };
        Click("AddCatalogueButton", Compare());
    }
    // The number behind a cell, for checks that two rounded texts could not tell apart.
    QVariant Value(int row, int column) { return CellIndex(row, column).data(TCompareModel::ValueRole); }
    // The row of a format of the main catalogue, or -1. Formats without a section share one row,
    // which answers to the first of them alone: with formats 2, 4 and 5 it is found as 2, and
    // asking for 4 finds nothing. Tests that need that row for format 4 take the last row instead.
    int RowOf(qint32 format)
    {
        for (int row = 0; row < Model()->rowCount(); ++row) {
            if (Model()->FormatAt(row) == format)
                return row;
        }
        return -1;
    }
    // The formats from the top row down, the short way to check an order. A row that exists only
    // in the other catalogue stands in it as -1.
    QList<qint32> FormatOrder()
    {
        QList<qint32> formats;
        for (int row = 0; row < Model()->rowCount(); ++row)
            formats << Model()->FormatAt(row);
        return formats;
    }
    // Exports through the button, as a user would, and reads back what landed on disk. The folder
    // goes when the function returns, so the contents are returned and not the path; the handler
    // refers to the local name and serves this one click. An empty result means that no file could
    // be opened.
    QByteArray ExportedCsv()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("formats.csv"));
        Compare()->AskExportFileName = [&](QWidget*) { return file; };
        QTest::mouseClick(CompareControl("ExportButton"), Qt::LeftButton);
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    // Sets the index directly and then has the main window refresh itself, which is what brings
    // its fields and an open Compare window to the new format. This goes round the Previous and
    // Next buttons, so a test can jump to any format, with or without a section.
    void ShowFormat(qint32 format)
    {
        Catalogue.BookIndex = format;
        MainForm->RefreshBook();
    }
    // A catalogue of `count` formats "q0", "q1", …, each a dollar dearer than the one before,
    // the first current.
    void ShowLadder(qint32 count)
    {
        // The base prices run 1.00, 2.00, 3.00 and so on, so no two formats cost the same to
        // print. Filling the catalogue before ShowFormat matters: the refresh has to read the new
        // formats, not the ones the program started with.
        CatalogueMaker ladder;
        for (qint32 i = 0; i < count; ++i)
            ladder.Format(Format(QStringLiteral("q%1").arg(i), 1.0 + i, 0.01));
        Catalogue = ladder;
        ShowFormat(0);
    }
    // Opens the window with F3, the user's own way, and tells whether it came up. What changed on
    // the main window before this call is already in the table it shows.
    bool Open() { return OpenWindow<TCompareForm>(Qt::Key_F3); }
    // A click on the title of the TCompareColumn `column`, shown first where it is hidden (the
    // names are, at first) and scrolled into sight.
    void ClickHeader(int column)
    {
        // The model says where the column stands now; that section is used for the view and its
        // header alike. The column has to be one the model has at the moment, so the comparison's
        // columns can be clicked only while another catalogue is compared.
        const int section = Model()->SectionOf(column);
        if (Table()->isColumnHidden(section))
            Compare()->ShowColumn(column, true);
        // The view scrolls to a cell, not to a title, so row 0 stands in for the column and the
        // table needs at least one row. The scrolling has to come before the position below is
        // read, since a section's viewport position moves with it.
        Table()->scrollTo(Model()->index(0, section));
        QHeaderView* header = Table()->horizontalHeader();
        // The middle of the title keeps the click away from the section's edges, where a header
        // takes a press as the start of resizing the column. A second click on the same title
        // turns the order round, which the tests use to sort highest first.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    TComparePlot* Plot() { return CompareControl<TComparePlot>("Chart"); }
    // What the plot shows at this moment, so it is asked for again after each change. An empty
    // catalogue still counts as shown, with no lines in it; the assertion is about a plot that has
    // been given nothing yet.
    const TPlot& Plotted()
    {
        Q_ASSERT(Plot()->Shown());
        return *Plot()->Shown();
    }
    // Whether every title of the table has the room its header asks for: its text, the header's
    // margins and the sort indicator.
    bool HeadersReadable()
    {
        // A hidden section has size 0 and would fail the comparison with its size hint, so hidden
        // ones are left out. The first title that is too narrow is written to the log with both
        // widths, because the bare false in QVERIFY would not say which one it was.
        QHeaderView* header = Table()->horizontalHeader();
        for (int section = 0; section < header->count(); ++section) {
            if (!header->isSectionHidden(section)
                && header->sectionSize(section) < header->sectionSizeHint(section)) {
                qWarning() << Model()->headerData(section, Qt::Horizontal).toString()
                           << header->sectionSize(section) << "<" << header->sectionSizeHint(section);
                return false;
            }
        }
        return true;
    }
    // The lines in the order the plot keeps them, which is the order its names are compared in.
    // With nothing selected this is the current format, and with a comparison its line from the
    // other catalogue after it.
    QStringList PlottedNames()
    {
        QStringList names;
        for (const TPlotLine& line : Plotted().Lines)
            names << line.Name;
        return names;
    }

    // Opens the context menu of `widget` at `position` and returns its items with their
    // shortcuts; chooses the item `item` when asked to.
    QStringList ContextMenu(QWidget* widget, QPoint position, bool choose,
                            const QString& item = QStringLiteral("Compare Formats\u2026"))
    {
        // The items are gathered inside the callback, while the menu is open, and returned when it
        // has closed. Text and shortcut are joined by a tab, so an item without a shortcut ends in
        // a bare tab, as "Copy Split\t" does; separators are left out.
        QStringList items;
        const bool shown = UseContextMenu(widget, position, [&](QMenu* menu) {
            QAction* compare = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                items << action->text() + u'\t' + action->shortcut().toString();
                if (action->text() == item)
                    compare = action;
            }
            // Both branches end the menu, without which the call that opened it would not come
            // back. Choosing goes through the active action and Return, the keyboard's way. If the
            // item asked for is not there, the menu is just closed, and the returned list shows
            // what was in it.
            if (choose && compare) {
                menu->setActiveAction(compare);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        // A marker in place of an empty list, so that a failed comparison says that no menu came
        // up at all.
        if (!shown)
            items << QStringLiteral("no menu");
        return items;
    }

    // A catalogue file of `count` formats "q0", "q1", …, each a dollar dearer than the one before.
    static QByteArray LadderFile(int count, const QByteArray& service)
    {
        // The same formats as ShowLadder makes, this time as the text of a file, with names and
        // prices alike. The two tables then differ in their service alone, which is why rows of
        // both have to be told apart by their catalogue.
        CatalogueText ini;
        ini.General("Service=" + service);
        for (int i = 0; i < count; ++i)
            ini.Format("Quality=q" + QByteArray::number(i) + "\nBasePrice=" + QByteArray::number(1 + i)
                       + "\nPricePerPage=0.01");
        return ini;
    }
    // What a long piece of work could change: the table's rows, columns, order, indicator,
    // selection and keyboard place, its inputs line, and the main window's catalogue.
    QStringList WindowState()
    {
        // Everything is turned into text, so one comparison covers it and a failure points at the
        // first entry that differs. Titles are those of the model: that ClickHeader unhides the
        // Quality column to click it is not counted as a change.
        QStringList state = Titles();
        // The catalogue's number goes with the name, since two ladders side by side both have a
        // "q0" and a swap between them would otherwise go unseen.
        for (int row = 0; row < Model()->rowCount(); ++row)
            state << QStringLiteral("%1 %2").arg(Model()->CatalogueAt(row)).arg(Model()->RowName(row));
        const QHeaderView* header = Table()->horizontalHeader();
        // The words' header, over the frozen column, shows the indicator too.
        const QHeaderView* words =
            Control<TFrozenColumnTable>("FormatTable", Compare())->FrozenView()->horizontalHeader();
        state << QStringLiteral("sorted by %1, %2; indicator on %3, %4 and on %5, %6")
                     .arg(Model()->SortColumn())
                     .arg(Model()->SortOrder())
                     .arg(header->sortIndicatorSection())
                     .arg(header->sortIndicatorOrder())
                     .arg(words->sortIndicatorSection())
                     .arg(words->sortIndicatorOrder());
        QStringList selected;
        // The selection model lists the selected rows in an order of its own, so the names are
        // sorted: the same rows selected count as the same state, however their ranges were put
        // together.
        for (const QModelIndex& index : Table()->selectionModel()->selectedRows())
            selected << QStringLiteral("selected ") + Model()->RowName(index.row());
        selected.sort();
        state << selected << QStringLiteral("current ") + Model()->RowName(Table()->currentIndex().row())
              << CompareControl<QLabel>("InputsLabel")->text() << MainForm->CatalogueFile()
              << QString::number(Catalogue.Books.size());
        return state;
    }
    // Starts one of the long pieces of work on `file`: Add Catalogue…, Compare with Catalogue…,
    // Open Catalogue… or Export, or a sort by Quality, or by Your Make from the table's menu.
    void StartLongWork(const QString& work, const QString& file)
    {
        // `work` is one of the names in the data tables below. "sort" and "sort several" both come
        // to the last branch; they differ in what PrepareLongWork has set up. The calls return
        // when the work is finished or cancelled, so the caller can check the outcome directly
        // afterwards.
        if (work == u"add") {
            AddCatalogue(file);
        } else if (work == u"compare") {
            Compare()->AskCatalogueFileName = [file](QWidget*) { return file; };
            Click("CompareCatalogueButton", Compare());
        } else if (work == u"open") {
            MainForm->AskCatalogueFileName = [file](QWidget*) { return file; };
            MainForm->findChild<QAction*>(QStringLiteral("OpenCatalogueAction"))->trigger();
        } else if (work == u"export") {
            Compare()->AskExportFileName = [file](QWidget*) { return file; };
            Click("ExportButton", Compare());
        } else if (work == u"sort from the menu") {
            // The keyboard's place on Your Make, its row kept; the menu by the keyboard there:
            // Columns (L), Sort Ascending (A).
            const QModelIndex you = CellIndex(Table()->currentIndex().row(), TCompareModel::YouColumn);
            // NoUpdate moves the keyboard's place without touching the selection. The selection
            // must stay, since finding its rows is part of the work a sort shows progress for, and
            // it is part of the state a cancel has to keep.
            Table()->selectionModel()->setCurrentIndex(you, QItemSelectionModel::NoUpdate);
            // QVERIFY in a helper returns from the helper alone and the test goes on, but the test
            // is marked as failed all the same.
            QVERIFY(TypeInContextMenus(Table(), Table()->visualRect(you).center(), QStringLiteral("la")));
        } else {
            ClickHeader(TCompareModel::QualityColumn);
        }
    }
    // A table of 200 formats, with a second catalogue of 200 beside it for `work` "sort
    // several", and 50 rows selected; the file to read, or to export to, in `folder`.
    QString PrepareLongWork(const QString& work, const QTemporaryDir& folder)
    {
        // The ladder is set before the window opens, so the table is built with its 200 rows at
        // once. An empty name is returned on failure, which the tests check before they go on.
        ShowLadder(200);
        if (!Open())
            return {};
        // For an export the file is only named, not created: the tests look afterwards whether it
        // is there. For the rest it is a catalogue that has to exist before it can be chosen.
        const QString file =
            folder.filePath(work == u"export" ? QStringLiteral("formats.csv") : QStringLiteral("store.ini"));
        if (work != u"export" && !WriteAll(file, LadderFile(200, "Store")))
            return {};
        // The second catalogue is added before the caller sets the progress dialog to appear at
        // once and begins to watch, so the reading does not mix with the sort under test.
        if (work == u"sort several")
            AddCatalogue(file);
        // Rows 10 to 59 are the 50 rows. Naming cells of column 0 is enough, because the Rows flag
        // widens the selection to whole rows.
        Table()->selectionModel()->select(QItemSelection(Model()->index(10, 0), Model()->index(59, 0)),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The keyboard's place is put on row 20, inside the selection, without changing it.
        // WindowState records both, so a cancel that moved one of the two is noticed.
        Table()->selectionModel()->setCurrentIndex(Model()->index(20, 1), QItemSelectionModel::NoUpdate);
        return file;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Where Qt would keep a settings file, were one written.
        QVERIFY(configHome_.isValid());
        // Set once, before init() starts the first window, because Qt takes the place of its
        // settings from this variable when they are first needed. theFileDialogWritesNothing later
        // looks for anything written into this folder.
        qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
    }

    void init()
    {
        // The reset comes before the start, so that the window is built from the starting state
        // and not from what the test before it left behind.
        ResetProgram();
        QVERIFY(Start());
    }
    void cleanup()
    {
        // The minimum duration is static and outlives the window, and some tests set it to 0. It
        // is put back here and not at their ends, because cleanup() also runs when a check has
        // ended a test early.
        TProgressDialog::MinimumDuration = 500;
        Stop();
    }

    // Each row is a small command: the way of opening, then after a space the object name of the
    // control it is done on. The rows on a caption, a panel and a button show that the window's
    // menu is reached through the controls lying on it as well.
    void openedByF3AndFromTheContextMenu_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("F3") << "F3";
        QTest::newRow("F3 in the price field") << "F3 Edit14";
        QTest::newRow("menu on the background") << "menu MainForm";
        QTest::newRow("menu on a caption") << "menu Label15";
        QTest::newRow("menu on a panel") << "menu Panel3";
        QTest::newRow("menu on a button") << "menu Button1";
    }
    void openedByF3AndFromTheContextMenu()
    {
        QFETCH(QString, where);
        const QStringList parts = where.split(u' ');
        if (parts[0] == QStringLiteral("F3")) {
            // With the focus in the price field the key goes to that field first, so this row
            // shows that an edit control does not swallow F3.
            if (parts.size() > 1)
                Control<QWidget>(qPrintable(parts[1]))->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        } else {
            QWidget* target =
                parts[1] == QStringLiteral("MainForm") ? MainForm : Control<QWidget>(qPrintable(parts[1]));
            // On the window itself, a spot of background above the panels.
            const QPoint at = target == MainForm ? QPoint(200, 12) : QPoint(2, 2);
            // The whole menu is compared, in order, so an item added, renamed or given another
            // shortcut has to be entered here too. Choosing the first one is what opens the window
            // for the checks below.
            QCOMPARE(
                ContextMenu(target, at, true),
                (QStringList{QStringLiteral("Compare Formats\u2026\tF3"),
                             QStringLiteral("Author Copies\u2026\tF4"), QStringLiteral("Book Size\u2026\tF5"),
                             QStringLiteral("Copy Split\t"), QStringLiteral("Open Catalogue\u2026\tCtrl+O"),
                             QStringLiteral("New Catalogue\u2026\tCtrl+N"),
                             QStringLiteral("Edit Catalogue\u2026\tCtrl+E")}));
        }
        QVERIFY(Compare());
        QVERIFY(QTest::qWaitForWindowExposed(Compare()));
        QCOMPARE(Compare()->windowTitle(), QStringLiteral("Compare Formats"));
        QCOMPARE(Compare()->parentWidget(), MainForm);
        QVERIFY(Compare()->isWindow());
        // How a compositor learns which window it belongs to, where the program cannot place it.
        QCOMPARE(Compare()->windowHandle()->transientParent(), MainForm->windowHandle());
        // The main window has to stay usable while this one is open: followsTheMainWindowLive
        // types into it with the table beside it.
        QCOMPARE(Compare()->windowModality(), Qt::NonModal);
        QVERIFY(closer_->seen.isEmpty());
        // Opening again brings the same window back.
        TCompareForm* first = Compare();
        // The second F3 has to be pressed in the main window, so it is brought to the front first.
        // One child of this type and the same pointer together show that the window was reused and
        // not built a second time.
        QVERIFY(ActivateWindow(MainForm));
        QTest::keyClick(MainForm, Qt::Key_F3);
        QCOMPARE(MainForm->findChildren<TCompareForm*>().size(), 1);
        QCOMPARE(Compare(), first);
    }

    void theWindowIsBuiltWhenFirstAskedFor()
    {
        // Nothing is built while the main window starts and idles.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QVERIFY(!Compare());

        // What changed before it opens is what it shows.
        TypePrice(QStringLiteral("12.34"));
        QVERIFY(Open());
        QCOMPARE(MainForm->findChildren<TCompareForm*>().size(), 1);
        const int row = RowOf(0);
        QCOMPARE(Cell(row, TCompareModel::YouColumn), Text("Edit13"));
        QCOMPARE(Cell(row, TCompareModel::DistColumn), Text("Edit11"));
        QCOMPARE(Compare()->findChild<QLabel*>(QStringLiteral("InputsLabel"))->text(),
                 QStringLiteral("At 100 pages and a Book Price of $12.34"));
        QCOMPARE(Plotted().Price, 12.34);
    }

    // Every title whole, and the current format's Your Make in sight however narrow the window.
    void everyTitleIsReadable()
    {
        // The first check goes over the titles of the columns shown. The ones after it ask that
        // Your Make is not scrolled out to the left, its position at least 0, nor cut off at the
        // right, its end within the viewport's width.
        QVERIFY(Open());
        QVERIFY(HeadersReadable());
        QHeaderView* header = Table()->horizontalHeader();
        const int you = Model()->SectionOf(TCompareModel::YouColumn);
        QVERIFY(header->sectionViewportPosition(you) >= 0);
        QVERIFY(header->sectionViewportPosition(you) + header->sectionSize(you)
                <= header->viewport()->width());
    }

    void theEditFieldsKeepTheirOwnMenus()
    {
        // An edit field has a menu of its own for its text, which must not be replaced by the
        // window's. The items are compared by their beginning because ContextMenu puts a tab and
        // the shortcut after the text.
        const QStringList items = ContextMenu(Control("Edit13"), QPoint(2, 2), false);
        QVERIFY(!items.isEmpty());
        QVERIFY(!items.contains(QStringLiteral("no menu")));
        for (const QString& item : items)
            QVERIFY2(!item.startsWith(QStringLiteral("Compare Formats")), qPrintable(item));
        QVERIFY(!Compare() || !Compare()->isVisible());
    }

    void opensBesideTheMainWindowAndTakesTheKeyboard()
    {
        SKIP_WHERE_THE_COMPOSITOR_PLACES_AND_ACTIVATES(
            "where a window goes and which one takes the keyboard");
        QVERIFY(Open());
        const QRect frame = Compare()->frameGeometry();
        const QRect inside = Compare()->geometry();
        // The room the frame takes on each side, as outer rectangle against inner one. QRect's
        // right and bottom lie one less than left plus width and top plus height, but in both
        // rectangles alike, so the differences come out right.
        const QMargins decorations(inside.left() - frame.left(), inside.top() - frame.top(),
                                   frame.right() - inside.right(), frame.bottom() - inside.bottom());
        const QRect area = MainForm->screen()->availableGeometry();
        QCOMPARE(frame, BesideGeometry(MainForm->frameGeometry(), Compare()->size(), area, decorations));
        QVERIFY(area.contains(frame));

        QVERIFY(QTest::qWaitForWindowActive(Compare()));
        QCOMPARE(QApplication::focusWidget(), Table());
        // The walk starts at the first field. The name is noted before each Tab, so eleven rounds
        // give eleven names, and the eleventh Tab leaves the last button without being recorded.
        CompareControl("PagesEdit")->setFocus();
        QStringList order;
        for (int i = 0; i < 11; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Stop Comparing is off while no other catalogue is compared. The plot is reached, to be
        // read in words.
        QCOMPARE(order, (QStringList{"PagesEdit", "PriceEdit", "TargetEdit", "CostsEdit", "EndingBox",
                                     "FormatTable", "Chart", "AddCatalogueButton", "CompareCatalogueButton",
                                     "ExportButton", "CloseButton"}));
        // Escape pressed in the table hides this window alone; the main window it belongs to stays
        // open.
        QTest::keyClick(Table(), Qt::Key_Escape);
        QVERIFY(!Compare()->isVisible());
        QVERIFY(MainForm->isVisible());
    }

    // The rows mix page counts, separators and signs. 2000.01 is there because its half, 1000.005,
    // lies midway between two cents: which cent is shown hangs on the last digits of the number
    // type, so table and main window agree only if both compute with the same precision.
    void aRowReadsAsTheMainWindowDoes_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("price");
        QTest::newRow("100 pages, $5.99") << QChar(u'.') << "100"
                                          << "5.99";
        QTest::newRow("250 pages, $19.99") << QChar(u'.') << "250"
                                           << "19.99";
        QTest::newRow("comma, 333 pages, $24,99") << QChar(u',') << "333"
                                                  << "24,99";
        QTest::newRow("7 pages while typing, $0") << QChar(u'.') << "7"
                                                  << "0";
        QTest::newRow("comma, 500 pages, -$3") << QChar(u',') << "500"
                                               << "-3";
        QTest::newRow("18 digits decide: half of 2000.01") << QChar(u'.') << "100"
                                                           << "2000.01";
    }
    void aRowReadsAsTheMainWindowDoes()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, pages);
        QFETCH(QString, price);
        // Set before anything is typed, because both reading the price and showing the amounts go
        // by this separator.
        FormatSettings.DecimalSeparator = separator;
        QVERIFY(Open());
        Control("SpinEdit1")->setText(pages);
        TypePrice(price);
        QVERIFY(closer_->seen.isEmpty());
        // Formats 0, 1 and 3 have rows of their own. 2 and 4 fall to the shared last row, which is
        // the current one for both of them; 4 shows that this holds beyond the first format of the
        // group.
        for (const qint32 format : {0, 1, 3, 2, 4}) {
            ShowFormat(format);
            const int row = format == 2 || format == 4 ? Model()->rowCount() - 1 : RowOf(format);
            QVERIFY(row >= 0);
            QCOMPARE(Model()->CurrentRow(), row);
            const QStringList shown{
                Cell(row, TCompareModel::BaseColumn), Cell(row, TCompareModel::DistColumn),
                Cell(row, TCompareModel::VopraColumn), Cell(row, TCompareModel::YouColumn)};
            // Compared as texts against the four fields of the main window, so rounding, padding,
            // sign and separator have to match too, and not only the amounts.
            QCOMPARE(shown, (QStringList{Text("Edit9"), Text("Edit11"), Text("Edit12"), Text("Edit13")}));
            QStringList names;
            for (const TColumnDescription& description : ColumnDescriptions()) {
                // The columns with a name in their description are the ones holding the six parts
                // of a format's name, in the order of the fields Edit1 to Edit6.
                if (description.Name != nullptr)
                    names << Cell(row, description.Column);
            }
            // The shared row has no single index to show, and its first name cell says how many
            // formats it stands for: 2, 4 and 5 make three.
            if (format == 2 || format == 4) {
                QCOMPARE(Cell(row, TCompareModel::IndexColumn), QString());
                QCOMPARE(names.first(), QStringLiteral("3 formats without a section"));
            } else {
                QCOMPARE(Cell(row, TCompareModel::IndexColumn), Text("Edit10"));
                QCOMPARE(names, (QStringList{Text("Edit1"), Text("Edit2"), Text("Edit3"), Text("Edit4"),
                                             Text("Edit5"), Text("Edit6")}));
            }
            // The values behind the texts are the main window's split.
            const TBook* book = CurrentBook(Catalogue);
            // The expected number comes from the same split the main window's amounts come from,
            // with default terms. Comparing the unrounded value catches a table that merely rounds
            // to the same cents.
            const TPriceSplit split =
                SplitPrice(Control<TSpinEdit>("SpinEdit1")->Value(), *book, CurrentTotal, TTerms());
            QCOMPARE(Value(row, TCompareModel::YouColumn).toDouble(), split.NewYou);
        }
    }

    void followsTheMainWindowLive()
    {
        QVERIFY(Open());
        QVERIFY(ActivateWindow(MainForm));
        // Both lambdas ask for the current row again at each call, so they stay right when the
        // current format changes in the middle of the test.
        const auto currentYou = [this] { return Cell(Model()->CurrentRow(), TCompareModel::YouColumn); };
        const auto currentBase = [this] { return Cell(Model()->CurrentRow(), TCompareModel::BaseColumn); };
        auto* label = CompareControl<QLabel>("InputsLabel");

        // Typing a page count: every keystroke.
        Control("Edit10")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QList<qint32> seenPages;
        for (const char key : {'2', '5', '0'}) {
            QTest::keyClick(Control("SpinEdit1"), key);
            seenPages << Model()->PageCount();
            QCOMPARE(currentBase(), Text("Edit9"));
        }
        QCOMPARE(seenPages, (QList<qint32>{2, 25, 250}));
        QCOMPARE(label->text(), QStringLiteral("At 250 pages and a Book Price of $05.99"));

        // The price arrows, clicked and held.
        QTest::mouseClick(Control<TSpinButton>("SpinButton1")->UpButton(), Qt::LeftButton);
        // One cent up from $5.99.
        QCOMPARE(Model()->Price(), 6.0);
        QCOMPARE(currentYou(), Text("Edit13"));
        TTimerSpeedButton* up = Control<TSpinButton>("SpinButton1")->UpButton();
        // The timer is handed over to the button, which owns it from then on; the plain pointer is
        // kept to fire it. It has to be replaced before the press, as the press is what starts it.
        auto timer = std::make_unique<TManualTimer>();
        TManualTimer* clock = timer.get();
        up->SetRepeatTimer(std::move(timer));
        QTest::mousePress(up, Qt::LeftButton);
        // After each tick the table is compared at once, so it has to follow during the hold and
        // not just when the arrow is released.
        for (int i = 0; i < 3; ++i) {
            clock->Fire();
            QCOMPARE(Model()->Price(), CurrentTotal);
            QCOMPARE(currentYou(), Text("Edit13"));
        }
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(Model()->Price(), CurrentTotal);
        // Pressing and releasing makes one step and the three ticks three more: 6.00 + 4 * 0.01 =
        // 6.04. The comparison leaves a small margin because adding cents in binary does not land
        // exactly on the number written here.
        QVERIFY(std::fabs(CurrentTotal - 6.04) < 1e-9);

        // Calculate.
        TypePrice(QStringLiteral("12.5"));
        QCOMPARE(Model()->Price(), 12.5);
        QCOMPARE(currentYou(), Text("Edit13"));
        QCOMPARE(label->text(), QStringLiteral("At 250 pages and a Book Price of $12.50"));

        // Previous and Next move the mark, and the plot follows the current format.
        Click("Button2");
        // The mark of the current format is a bold index and a picture in the Format column. Both
        // are checked on the new row and found missing on the old one, so a mark that is set but
        // not taken away would fail.
        const int row = Model()->CurrentRow();
        QCOMPARE(Model()->FormatAt(row), 1);
        QVERIFY(CellIndex(row, TCompareModel::IndexColumn).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!CellIndex(row, TCompareModel::FormatColumn).data(Qt::DecorationRole).isNull());
        QVERIFY(CellIndex(RowOf(0), TCompareModel::IndexColumn).data(Qt::FontRole).isNull());
        QVERIFY(CellIndex(RowOf(0), TCompareModel::FormatColumn).data(Qt::DecorationRole).isNull());
        QCOMPARE(PlottedNames(), QStringList{QStringLiteral(
                                     "1: Premium, Coil, \"Wire-O\", Full Color, Cream, 70#, 8.5 x 11")});
        // The plot in words says the same as the main window, and the table's keyboard place
        // moves to the new current format without selecting it.
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Plot());
        QCOMPARE(chart->role(), QAccessible::Chart);
        const QString words = chart->text(QAccessible::Description);
        QVERIFY2(words.contains(QStringLiteral("8.5 x 11: break-even price $")), qPrintable(words));
        QVERIFY2(
            words.contains(QStringLiteral("Your Make ") + Text("Edit13") + QStringLiteral(" at $12.50.")),
            qPrintable(words));
        // That nothing gets selected matters for the plot: a selection would decide what is drawn,
        // and the plot would stop following the current format when Next is clicked again.
        QCOMPARE(Table()->currentIndex().row(), row);
        QVERIFY(!Table()->selectionModel()->hasSelection());
        Click("Button1");
        QCOMPARE(Model()->FormatAt(Model()->CurrentRow()), 0);
        QVERIFY(closer_->seen.isEmpty());
    }

    void activatingARowMakesItCurrent_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("quality");
        QTest::newRow("double-click") << false << 3 << "Standard";
        QTest::newRow("Enter") << true << 1 << "Premium";
        QTest::newRow("formats without a section: the first of them") << true << 2 << "";
    }
    void activatingARowMakesItCurrent()
    {
        QFETCH(bool, byEnter);
        QFETCH(int, format);
        QFETCH(QString, quality);
        QVERIFY(Open());
        // Format 2 stands for the formats without a section, whose row is the last one while the
        // table is in its first order. Activating it has to choose one format out of three, and
        // the lowest, 2, is expected; its Quality is empty.
        const int row = format == 2 ? Model()->rowCount() - 1 : RowOf(format);
        // A Base Price cell, because activating a cell in the two price columns would also change
        // the Book Price, which is the next test's matter.
        const QModelIndex index = CellIndex(row, TCompareModel::BaseColumn);
        if (byEnter) {
            Table()->setFocus();
            Table()->setCurrentIndex(index);
            QTest::keyClick(Table(), Qt::Key_Return);
        } else {
            // A double-click as the system delivers it: press, release, double-click, release.
            const QPoint at = Table()->visualRect(index).center();
            QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(Catalogue.BookIndex, format);
        QCOMPARE(Text("Edit10"), QString::number(format));
        QCOMPARE(Text("Edit1"), quality);
        QCOMPARE(Model()->CurrentRow(), row);
        QVERIFY(closer_->seen.isEmpty());
    }

    // Format 1 at 100 pages: 0.8 × (16.50 / 2 - 8.25) = 0 loses nothing, a cent less loses 0.004;
    // 0.8 × (19.00 / 2 - 8.25) = 1 is the target of $01.00, a cent less 0.996.
    void aPriceFromTheTableBecomesTheBookPrice_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("price");
        QTest::newRow("break-even, double-click") << int(TCompareModel::BreakEvenColumn) << false << "$16.50";
        QTest::newRow("target, Enter") << int(TCompareModel::TargetColumn) << true << "$19.00";
    }
    void aPriceFromTheTableBecomesTheBookPrice()
    {
        QFETCH(int, column);
        QFETCH(bool, byEnter);
        QFETCH(QString, price);
        QVERIFY(Open());
        // The price is read from the cell before it is used, so the test first makes sure that the
        // table offers the amount worked out above.
        const QModelIndex index = Model()->index(RowOf(1), Model()->SectionOf(column));
        QCOMPARE(index.data().toString(), price);
        QCOMPARE(index.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Double-click or press Enter: %1 becomes the Book Price, with this format")
                     .arg(price));
        if (byEnter) {
            Table()->setFocus();
            Table()->setCurrentIndex(index);
            QTest::keyClick(Table(), Qt::Key_Return);
        } else {
            const QPoint at = Table()->visualRect(index).center();
            QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(Catalogue.BookIndex, 1);
        QCOMPARE(Text("Edit14"), price);
        // The typed-in price has gone the whole way round: from the table to the main window's
        // field and total, and back to the table's model.
        QCOMPARE(Model()->Price(), CurrentTotal);
        // At the break-even price the table shows no loss for the format: -0.004 shows without a sign.
        QCOMPARE(Cell(RowOf(1), TCompareModel::YouColumn), column == TCompareModel::BreakEvenColumn
                                                               ? QStringLiteral("$00.00")
                                                               : QStringLiteral("$01.00"));
        // Another cell of the row only makes its format current.
        ShowFormat(0);
        QTest::mouseClick(Control<QWidget>("Button5"), Qt::LeftButton);
        const QModelIndex name = Model()->index(RowOf(1), Model()->SectionOf(TCompareModel::QualityColumn));
        // Without a tip the cell promises no price. Enter on it still makes its format current,
        // while the Book Price keeps the amount taken before.
        QVERIFY(name.data(Qt::ToolTipRole).toString().isEmpty());
        Table()->setFocus();
        Table()->setCurrentIndex(name);
        QTest::keyClick(Table(), Qt::Key_Return);
        QCOMPARE(Catalogue.BookIndex, 1);
        QCOMPARE(Text("Edit14"), price);
        QVERIFY(closer_->seen.isEmpty());
    }

    // No formats at all, set before the window opens. Next and the price arrow are then tried as
    // well: neither may raise a message, the price still steps from 5.99 to 6.00, and with no
    // format there is no break-even tip on the main window.
    void anEmptyCatalogueShowsAnEmptyTable()
    {
        ShowFormat(0);
        Catalogue = TCatalogue{};
        MainForm->RefreshBook();
        QVERIFY(Open());
        QCOMPARE(Model()->rowCount(), 0);
        // No row can be the current one, so -1 is expected, and the plot is shown without lines.
        QCOMPARE(Model()->CurrentRow(), -1);
        QVERIFY(Plotted().Lines.isEmpty());
        Click("Button2");
        QTest::mouseClick(Control<TSpinButton>("SpinButton1")->UpButton(), Qt::LeftButton);
        QCOMPARE(Model()->Price(), 6.0);
        QCOMPARE(Control("Edit13")->toolTip(), QString());
        QVERIFY(closer_->seen.isEmpty());
    }

    // The rows cover a dollar sign typed along, a decimal comma, a negative target, and the two
    // ways of finishing an entry. The expected text shows that the field is rewritten in the
    // standard form, "3" as "$03.00".
    void theTargetIsTakenAsAPrice_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byTab");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("price"); // format 0's price for the target at 100 pages
        // Your Make is 0.8 * (price / 2 - 4.50): 2.5 at $15.25, 2.496 a cent below; 3 at $16.50;
        // -1 at $06.50, -1.004 a cent below.
        QTest::newRow("dollars allowed") << QChar(u'.') << "$2.50" << false << 2.5 << "$02.50"
                                         << "$15.25";
        QTest::newRow("comma") << QChar(u',') << "2,5" << false << 2.5 << "$02,50"
                               << "$15,25";
        QTest::newRow("leaving the field") << QChar(u'.') << "3" << true << 3.0 << "$03.00"
                                           << "$16.50";
        QTest::newRow("negative") << QChar(u'.') << "-1" << false << -1.0 << "-$01.00"
                                  << "$06.50";
    }
    void theTargetIsTakenAsAPrice()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, typed);
        QFETCH(bool, byTab);
        QFETCH(double, target);
        QFETCH(QString, shown);
        QFETCH(QString, price);
        FormatSettings.DecimalSeparator = separator;
        QVERIFY(Open());
        auto* field = CompareControl<QLineEdit>("TargetEdit");
        // The target a new window starts with, already written with the separator set above.
        QCOMPARE(field->text(), QStringLiteral("$01") + separator + QStringLiteral("00"));
        QCOMPARE(Compare()->Target(), 1.0);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        // Enter takes the amount with the focus still in the field, Tab by leaving it. Both have
        // to end in the same state, which the checks below do not tell apart.
        QTest::keyClick(field, byTab ? Qt::Key_Tab : Qt::Key_Return);
        QCOMPARE(Compare()->Target(), target);
        QCOMPARE(field->text(), shown);
        QCOMPARE(Cell(RowOf(0), TCompareModel::TargetColumn), price);
        QVERIFY(closer_->seen.isEmpty());
    }

    // The dollar sign is taken off before the number is read, which is why a lone "$" is reported
    // as ''. The costs have limits on top of being a number: -1 lies below the range and
    // 1000000000.01 one cent above its end.
    void aBadAmountIsReportedAndKeepsTheLastOne_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("target, not a number") << "TargetEdit"
                                              << "abc"
                                              << "'abc' is not a valid floating point value.";
        QTest::newRow("target, only dollars") << "TargetEdit"
                                              << "$"
                                              << "'' is not a valid floating point value.";
        QTest::newRow("target beyond a double") << "TargetEdit"
                                                << "1e400"
                                                << "Floating point overflow.";
        QTest::newRow("costs, not a number") << "CostsEdit"
                                             << "abc"
                                             << "'abc' is not a valid floating point value.";
        QTest::newRow("negative costs") << "CostsEdit"
                                        << "-1"
                                        << "Costs to Recover must be from $0.00 to $1000000000.00.";
        QTest::newRow("costs above the most") << "CostsEdit"
                                              << "1000000000.01"
                                              << "Costs to Recover must be from $0.00 to $1000000000.00.";
    }
    void aBadAmountIsReportedAndKeepsTheLastOne()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QVERIFY(Open());
        const bool target = field == QStringLiteral("TargetEdit");
        // Each field has a column that depends on it: the target the Price for Target, the costs
        // the Copies to Recover. The cell is read before and after, so a bad amount that slipped
        // through to the model would show.
        const int column = target ? TCompareModel::TargetColumn : TCompareModel::CopiesColumn;
        const QString before = Cell(RowOf(0), column);
        auto* edit = CompareControl<QLineEdit>(qPrintable(field));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message);
        QCOMPARE(closer_->seen.front().title, application_->Title);
        // The amounts in use are still the ones the window started with, a target of 1 and no
        // costs, while the field keeps the bad text so that it can be corrected.
        QCOMPARE(target ? Compare()->Target() : Compare()->Costs(), target ? 1.0 : 0.0);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(Cell(RowOf(0), column), before);
        // Leaving the field does not report the same text again.
        Table()->setFocus();
        QCOMPARE(closer_->seen.size(), 1);
    }

    void aReplacedCatalogueIsShownAtOnce()
    {
        QVERIFY(Open());
        // Sorted by Quality and with a row selected, so the test shows what a replacement does to
        // both. The order by Quality holds for the new formats, "alpha" before "zeta", hence 1
        // before 0; the selection is dropped, so the plot is back on the current format.
        ClickHeader(TCompareModel::QualityColumn);
        Table()->selectionModel()->select(Model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const TCatalogue formats = CatalogueMaker().Formats(
            {Format(QStringLiteral("zeta"), 4.5, 0.012), Format(QStringLiteral("alpha"), 8.25, 0.02)});
        MainForm->ReplaceFormats(formats);
        QCOMPARE(FormatOrder(), (QList<qint32>{1, 0}));
        QCOMPARE(Cell(0, TCompareModel::QualityColumn), QStringLiteral("alpha"));
        QCOMPARE(Cell(1, TCompareModel::BaseColumn), QStringLiteral("$04.50"));
        QCOMPARE(Model()->FormatAt(Model()->CurrentRow()), Catalogue.BookIndex);
        QCOMPARE(PlottedNames(), QStringList{QStringLiteral("0: zeta")});
        QVERIFY(closer_->seen.isEmpty());
    }

    void thePlotShowsTheSelectedFormatsOrTheCurrentOne()
    {
        QVERIFY(Open());
        const QString format0 = QStringLiteral("0: Standard, Paperback, Black & White, White, 50#, 6 x 9");
        QCOMPARE(PlottedNames(), QStringList{format0});
        // Whole-cent prices, each with the real split, over a range holding the price and the
        // break-even price ($09.00: at $08.99 Your Make is -0.004, at $09.00 0).
        const QList<QPointF> points = Plotted().Lines.front().Points;
        // More than a handful of points, so that the checks in the loop have something to work on;
        // a plot with a single point would pass them too easily.
        QVERIFY(points.size() > 10);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const double price = points[i].x();
            // The price is taken to whole cents and back. If it comes out unchanged it was a
            // whole-cent price, so the line has no points at prices nobody can ask for.
            QCOMPARE(CentPrice(std::llround(price * 100)), price);
            QCOMPARE(points[i].y(), SplitPrice(100, TPrintCharges{4.5, 0.012, 100}, price, TTerms()).NewYou);
            // Strictly rising prices, so no cent is plotted twice and the line does not turn back.
            QVERIFY(i == 0 || points[i - 1].x() < price);
        }
        QVERIFY(points.front().x() < 5.99 && points.back().x() > 8.99);
        QCOMPARE(Plotted().Lines.front().BreakEven, QPointF(CentPrice(900), 0.0));
        QCOMPARE(Plotted().Price, 5.99);
        // The line of no gain and no loss lies strictly inside the range, so the place where a
        // format starts to earn is in sight.
        QVERIFY(Plotted().Y.Min < 0 && 0 < Plotted().Y.Max);

        QItemSelection selection;
        // Selected as 3 and then 1, but expected as 1 and then 3: the lines follow the order of
        // the table and not the order of selecting.
        for (const qint32 format : {3, 1}) {
            const QModelIndex index = Model()->index(RowOf(format), 0);
            selection.select(index, index);
        }
        Table()->selectionModel()->select(selection,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(
            PlottedNames(),
            (QStringList{QStringLiteral("1: Premium, Coil, \"Wire-O\", Full Color, Cream, 70#, 8.5 x 11"),
                         QStringLiteral("3: Standard, Hardcover, Black & White, White, 60#, 5.5 x 8.5")}));
        for (const TPlotLine& line : Plotted().Lines)
            QVERIFY(line.BreakEven);
        Table()->selectionModel()->clearSelection();
        QCOMPARE(PlottedNames(), QStringList{format0});
    }

    // More formats selected than the plot draws: the hint under the table says so.
    void aSelectionBeyondEightFormatsIsSaidToBeCut()
    {
        ShowLadder(12);
        QVERIFY(Open());
        auto* hint = CompareControl<QLabel>("HintLabel");
        // The hint's own text is kept to check that it comes back once the selection fits the plot
        // again.
        const QString designed = hint->text();
        Table()->selectAll();
        QCOMPARE(Plotted().Lines.size(), 8);
        QCOMPARE(hint->text(), QStringLiteral("Plotting the first 8 of 12 selected formats."));
        // Overlapping ranges count each row once.
        QItemSelection overlapping;
        // Rows 0 to 6 and 4 to 9 are 7 + 6 = 13 entries, of which 4, 5 and 6 appear twice. The
        // hint has to say 10.
        overlapping.select(Model()->index(0, 0), Model()->index(6, 0));
        overlapping.select(Model()->index(4, 0), Model()->index(9, 0));
        Table()->selectionModel()->select(overlapping,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(hint->text(), QStringLiteral("Plotting the first 8 of 10 selected formats."));
        Table()->selectionModel()->select(Model()->index(2, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(hint->text(), designed);
    }

    void theTooltipGivesThePriceAndEachLinesMake()
    {
        QVERIFY(Open());
        // Near the break-even price, where the pointer's pixel holds a cent or two.
        const QPoint at = Plot()->ToPixel(*Plotted().Lines.front().BreakEven).toPoint();
        QHelpEvent help(QEvent::ToolTip, at, Plot()->mapToGlobal(at));
        QCoreApplication::sendEvent(Plot(), &help);
        const QStringList tip = QToolTip::text().split(u'\n');
        // The text is read first, since hiding the tip takes it away.
        QToolTip::hideText();
        QCOMPARE(tip.size(), 2);
        QVERIFY2(tip[0].startsWith(QStringLiteral("Sale price $")), qPrintable(tip[0]));
        const QString price = tip[0].mid(QStringLiteral("Sale price ").size());
        // A pixel covers more than one cent, so the price under the pointer may lie a little to
        // either side. 0.025 leaves room for two cents and not for three.
        QVERIFY2(std::abs(TakeTypedPrice(price, TTerms(), FormatSettings) - 8.99) < 0.025, qPrintable(price));
        // What the main window shows at that price.
        TypePrice(price);
        QCOMPARE(tip[1],
                 QStringLiteral("0: Standard, Paperback, Black & White, White, 50#, 6 x 9: Your Make ")
                     + Text("Edit13"));
    }

    void breakEvenTipsOnTheMainWindow()
    {
        // At $08.99 Your Make is 0.8 * (4.495 - 4.5) = -0.004, shown $00.00 but a loss; at $09.00 0.
        QCOMPARE(Control("Edit12")->toolTip(), QStringLiteral("Break-even price at 100 pages: $09.00"));
        QCOMPARE(Control("Edit13")->toolTip(), QStringLiteral("Break-even price at 100 pages: $09.00"));
        // 4.50 + 150 * 0.012 = 6.30, met at twice that.
        Control("SpinEdit1")->setText(QStringLiteral("250"));
        QCOMPARE(Control("Edit13")->toolTip(), QStringLiteral("Break-even price at 250 pages: $12.60"));
        QCOMPARE(Text("Edit13"), QStringLiteral("-$02.64"));
    }

    // At $9.73 the standard format shows Your Make $00.29 (0.8 * (4.865 - 4.5) = 0.292): $29.00
    // of costs take exactly 100 copies, which a binary product 100 * 0.29 would miss.
    void copiesToRecoverFollowTheCostsAndThePrice()
    {
        QVERIFY(Open());
        TypePrice(QStringLiteral("9.73"));
        // The three formats with sections and then the shared row. RowOf is asked at each call,
        // but the last row is the shared one only until the table is sorted, so the lambda is not
        // used after the click on the title below.
        const auto copies = [this] {
            return QStringList{Cell(RowOf(0), TCompareModel::CopiesColumn),
                               Cell(RowOf(1), TCompareModel::CopiesColumn),
                               Cell(RowOf(3), TCompareModel::CopiesColumn),
                               Cell(Model()->rowCount() - 1, TCompareModel::CopiesColumn)};
        };
        // Without costs there is nothing to recover, and the cells stay empty even where a format
        // loses on every copy.
        QCOMPARE(copies(), (QStringList{"", "", "", ""}));
        auto* field = CompareControl<QLineEdit>("CostsEdit");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("29"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("$29.00"));
        // The formats without a section make $03.89 (0.8 * 4.865 = 3.892): 8 copies.
        QCOMPARE(copies(), (QStringList{"100", "never", "never", "8"}));
        QCOMPARE(Value(RowOf(0), TCompareModel::CopiesColumn).toDouble(), 100.0);
        // Leaving the field after typing takes it too; a price step follows at once.
        field->setFocus();
        field->selectAll();
        // One cent more than 100 copies bring in, so the 101st is needed. This time the amount is
        // taken by moving the focus to the table and not by Enter.
        QTest::keyClicks(field, QStringLiteral("$29.01"));
        Table()->setFocus();
        QCOMPARE(copies(), (QStringList{"101", "never", "never", "8"}));
        QTest::mouseClick(Control<TSpinButton>("SpinButton1")->UpButton(), Qt::LeftButton);
        // At $9.74: (4.87 - 4.5) * 0.8 = 0.296, shown $00.30; 29.01 / 0.30 = 96.7.
        QCOMPARE(copies(), (QStringList{"97", "never", "never", "8"}));
        ClickHeader(TCompareModel::CopiesColumn);
        // Eight copies come before 97, and the two formats that do not get there at all come after
        // the numbers.
        QCOMPARE(FormatOrder(), (QList<qint32>{2, 0, 3, 1}));
        QVERIFY(closer_->seen.isEmpty());
    }

    // The any-cent answers at 100 pages and $5.99 are in tst_comparecsv's export of this catalogue.
    void pricesEndAsChosen_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("prices");
        QTest::newRow("any cent") << 0
                                  << QStringList{"$09.00", "$11.50", "$16.50", "$19.00", "$00.00", "$02.50"};
        QTest::newRow(".99") << 1 << QStringList{"$09.99", "$11.99", "$16.99", "$19.99", "$00.99", "$02.99"};
        QTest::newRow(".49 and .99") << 2 << QStringList{"$09.49", "$11.99", "$16.99",
                                                         "$19.49", "$00.49", "$02.99"};
    }
    void pricesEndAsChosen()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, prices);
        QVERIFY(Open());
        auto* box = CompareControl<QComboBox>("EndingBox");
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->count(), 3);
        box->setCurrentIndex(choice);
        // Screen readers read the box as its choice, captioned by its label.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        // The name of the data row doubles as the expected text of the choice, so a row cannot be
        // renamed without changing the box as well.
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromLatin1(QTest::currentDataTag()));
        const auto captions = accessible->relations(QAccessible::Label);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.front().first->text(QAccessible::Name), QStringLiteral("Prices end in"));
        QStringList shown;
        for (const int row : {RowOf(0), RowOf(1), Model()->rowCount() - 1}) {
            shown << Cell(row, TCompareModel::BreakEvenColumn) << Cell(row, TCompareModel::TargetColumn);
        }
        QCOMPARE(shown, prices);
        // The plot keeps the exact break-even.
        QCOMPARE(Plotted().Lines.front().BreakEven->x(), 9.0);
        QVERIFY(closer_->seen.isEmpty());
    }

    // The other catalogue: format 0 dearer by a dollar, format 1 gone, format 3 as it was, a new
    // format 2 with a section; formats 4 and 5 have none, as before.
    void anotherCatalogueIsComparedFormatByFormat()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("new prices.ini"));
        // The formats stand in another order on purpose: the file's format 2 is the main
        // catalogue's 0 and its 1 is the main one's 3, so a comparison by number would pair the
        // wrong ones. With a count of 6 and three sections, formats 3 to 5 have none.
        QVERIFY(WriteAll(file,
                         "[General]\nBookCount=6\n"
                         "[Book0]\nQuality=New\nStyle=Format\nBasePrice=1\nPricePerPage=0\n"
                         "[Book1]\nQuality=Standard\nStyle=Hardcover\nColor=Black & White\nPaperColor=White\n"
                         "PaperWeight=60#\nPaperSize=5.5 x 8.5\nBasePrice=6\nPricePerPage=0.015\n"
                         "[Book2]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\nPaperColor=White\n"
                         "PaperWeight=50#\nPaperSize=6 x 9\nBasePrice=5.5\nPricePerPage=0.012\n"));
        QVERIFY(Open());
        // Before a comparison the model does not have these columns at all, which is more than
        // hiding them; -1 is its answer for a column it lacks.
        for (const int column : {TCompareModel::OtherYouColumn, TCompareModel::OtherBreakEvenColumn,
                                 TCompareModel::ChangeColumn})
            QCOMPARE(Model()->SectionOf(column), -1);
        const int columnsBefore = Model()->columnCount();
        Compare()->AskCatalogueFileName = [&](QWidget*) { return file; };
        Click("CompareCatalogueButton", Compare());
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(Model()->columnCount(), columnsBefore + 3);
        for (const int column : {TCompareModel::OtherYouColumn, TCompareModel::OtherBreakEvenColumn,
                                 TCompareModel::ChangeColumn})
            QVERIFY(Model()->SectionOf(column) >= 0);
        QVERIFY(CompareControl<QPushButton>("StopComparingButton")->isEnabled());
        // The three new columns are in sight, their titles whole.
        QVERIFY(HeadersReadable());
        QHeaderView* header = Table()->horizontalHeader();
        const int change = Model()->SectionOf(TCompareModel::ChangeColumn);
        // The same two checks as for Your Make, here from the left edge of the first new column to
        // the right edge of the last, so all three are in sight together.
        QVERIFY(header->sectionViewportPosition(Model()->SectionOf(TCompareModel::OtherYouColumn)) >= 0);
        QVERIFY(header->sectionViewportPosition(change) + header->sectionSize(change)
                <= header->viewport()->width());
        QVERIFY(CompareControl<QLabel>("InputsLabel")
                    ->text()
                    .endsWith(QStringLiteral("; compared with new prices.ini")));
        const auto other = [this](int row) {
            return QStringList{Cell(row, TCompareModel::OtherYouColumn),
                               Cell(row, TCompareModel::OtherBreakEvenColumn),
                               Cell(row, TCompareModel::ChangeColumn)};
        };
        // At $5.99: Your Make 0.8 * (2.995 - 5.5) = -2.004 against -1.204 before; nothing lost
        // from twice the print cost on.
        QCOMPARE(other(RowOf(0)), (QStringList{"-$02.00", "$11.00", "-$00.80"}));
        // A loss in the colour of Your Make, as in the main window.
        QCOMPARE(
            CellIndex(RowOf(0), TCompareModel::ChangeColumn).data(Qt::ForegroundRole).value<QBrush>().color(),
            MainForm->AmountColour(TMainForm::TAmount::YourMake));
        QCOMPARE(other(RowOf(1)), (QStringList{"", "", ""}));
        QCOMPARE(CellIndex(RowOf(1), TCompareModel::ChangeColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Not in the other catalogue"));
        // 0.8 * (2.995 - 6) = -2.404 in both; nothing lost from $12.00 on.
        QCOMPARE(other(RowOf(3)), (QStringList{"-$02.40", "$12.00", "$00.00"}));
        // The formats without a section in both, and the new format at the end.
        const int last = Model()->rowCount() - 1;
        // The four rows from before, with format 1 kept although the other catalogue does not have
        // it, and one more for the format only the other one has.
        QCOMPARE(Model()->rowCount(), 5);
        QCOMPARE(other(last - 1), (QStringList{"$02.40", "$00.00", "$00.00"}));
        QCOMPARE(Cell(last, TCompareModel::QualityColumn), QStringLiteral("New"));
        QCOMPARE(Cell(last, TCompareModel::IndexColumn), QString());
        QCOMPARE(Cell(last, TCompareModel::YouColumn), QString());
        // 0.8 * (2.995 - 1) = 1.596; at $1.99, 0.8 * (0.995 - 1) = -0.004 shows $00.00 but loses.
        QCOMPARE(other(last), (QStringList{"$01.60", "$02.00", ""}));
        QCOMPARE(CellIndex(last, TCompareModel::QualityColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Only in the other catalogue, as format 0"));
        // There is no format of the main catalogue behind this row, so it has no number there.
        // FormatOrder shows it as -1 below for the same reason.
        QCOMPARE(Model()->FormatAt(last), -1);

        // The new columns sort like the others, follow the price, and go into the CSV.
        // Rising Your Make is falling print cost there (6, 5.5, 1, 0), the format not there last.
        ClickHeader(TCompareModel::OtherYouColumn);
        QCOMPARE(FormatOrder(), (QList<qint32>{3, 0, -1, 2, 1}));
        // Nothing is selected, so the plot shows the current format, once under each catalogue.
        // The second line bears the same name with a note and is flagged as the other's, so that
        // it can be drawn apart.
        QCOMPARE(PlottedNames(),
                 (QStringList{QStringLiteral("0: Standard, Paperback, Black & White, White, 50#, 6 x 9"),
                              QStringLiteral("0: Standard, Paperback, Black & White, White, 50#, 6 x 9 "
                                             "(other catalogue)")}));
        QVERIFY(Plotted().Lines[1].Other);
        const QString csv = QString::fromUtf8(ExportedCsv());
        // The first line still ends in a carriage return because the text is split at the line
        // feed alone and the file's lines end in both.
        QVERIFY2(csv.startsWith(QStringLiteral("Index,Quality"))
                     && csv.section(u'\n', 0, 0)
                            .endsWith(QStringLiteral(
                                "Other Your Make,Other Your Make (value),Other Break-even Price,"
                                "Other Break-even Price (value),Change in Your Make,Change in Your Make "
                                "(value),Page Count,Book Price,Target,Costs to Recover,Price Ending,"
                                "Catalogue File,Other Catalogue File\r")),
                 qPrintable(csv.section(u'\n', 0, 0)));
        // Format 0's row: each amount stands as shown and then as a plain number, -$02.00 beside
        // -2.004. The inputs follow, and last the two files, without which the numbers could not
        // be traced back.
        QVERIFY2(csv.contains(QStringLiteral(",-$02.00,-2.004,$11.00,11,-$00.80,-0.8,"
                                             "100,5.99,1,0,any cent,tst_compareform.ini,new prices.ini\r\n")),
                 qPrintable(csv));

        // Stop Comparing: the one-catalogue table, sorted as before the new columns.
        Click("StopComparingButton", Compare());
        // The columns are gone from the model again, and with them the row that was only in the
        // other catalogue, so the table is back to four rows.
        for (const int column : {TCompareModel::OtherYouColumn, TCompareModel::OtherBreakEvenColumn,
                                 TCompareModel::ChangeColumn})
            QCOMPARE(Model()->SectionOf(column), -1);
        QCOMPARE(Model()->columnCount(), columnsBefore);
        QCOMPARE(Model()->rowCount(), 4);
        QVERIFY(!CompareControl<QPushButton>("StopComparingButton")->isEnabled());
        QVERIFY(closer_->seen.isEmpty());
    }

    // Compares with a catalogue that swaps the prices per page of formats 0 and 1 and sorts by
    // the change, which is then the order 0, 1, 3, 2; at 300 pages it becomes 0, 3, 2, 1.
    bool CompareSwappedByTheChange(const QTemporaryDir& folder, int resortDelay)
    {
        // The prices of formats 0 and 1 part only beyond the 100 pages included in the base price.
        // At 100 pages no format changes. At 300 pages the 200 extra ones cost 0.008 more or less
        // each, 1.60 in all, so format 0 loses 0.8 * 1.60 = 1.28, format 1 gains as much and the
        // others stay at 0, which gives the order 0, 3, 2, 1.
        const QString file = folder.filePath(QStringLiteral("swapped.ini"));
        QFile own(QFINDTESTDATA("tst_compareform.ini"));
        if (!own.open(QIODevice::ReadOnly))
            return false;
        QByteArray ini = own.readAll();
        // The swap needs a stand-alone mark in the middle. Replacing 0.012 by 0.02 straight away
        // would make both prices alike, and the next step would turn both into 0.012.
        ini.replace("PricePerPage=0.012", "PricePerPage=x")
            .replace("PricePerPage=0.02", "PricePerPage=0.012");
        ini.replace("PricePerPage=x", "PricePerPage=0.02");
        if (!WriteAll(file, ini) || !Open())
            return false;
        // Set before the sort, so that the first change of the inputs already waits for the delay
        // the test asked for.
        Model()->SetResortDelay(resortDelay);
        Compare()->AskCatalogueFileName = [file](QWidget*) { return file; };
        Click("CompareCatalogueButton", Compare());
        ClickHeader(TCompareModel::ChangeColumn);
        // The starting order is part of the result: if it is not as expected, the calling test
        // stops here and not at a later check that would be harder to read.
        return FormatOrder() == QList<qint32>{0, 1, 3, 2};
    }

    void theIndicatorFollowsTheSortedColumnWithoutSorting_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("sortedBy");
        // Adding a catalogue ends the comparison, so in the first two rows the sorted column
        // disappears. In the third Your Make remains, but the Service column that comes in front
        // pushes it one place to the right.
        QTest::newRow("Stop Comparing") << "stop" << int(TCompareModel::ChangeColumn);
        QTest::newRow("Add Catalogue") << "add" << int(TCompareModel::ChangeColumn);
        QTest::newRow("Add Catalogue, sorted by Your Make") << "add" << int(TCompareModel::YouColumn);
    }
    // The column sorted by moves or goes, and the indicator with it; moved so, the header tells
    // no one, so that only the user's click sorts (through the progress dialog).
    void theIndicatorFollowsTheSortedColumnWithoutSorting()
    {
        QFETCH(QString, work);
        QFETCH(int, sortedBy);
        QTemporaryDir folder;
        QVERIFY(CompareSwappedByTheChange(folder, 0));
        if (sortedBy != TCompareModel::ChangeColumn)
            ClickHeader(sortedBy);
        QHeaderView* header = Table()->horizontalHeader();
        const int before = header->sortIndicatorSection();
        // The spy is set up after the clicks that sorted the table, so it counts just the signals
        // of the work below. Not one is expected, although the indicator does move.
        const QSignalSpy moved(header, &QHeaderView::sortIndicatorChanged);
        if (work == u"stop")
            Click("StopComparingButton", Compare());
        else
            AddCatalogue(folder.filePath(QStringLiteral("swapped.ini")));
        QCOMPARE(moved.count(), 0);
        QVERIFY(header->sortIndicatorSection() != before);
        QCOMPARE(header->sortIndicatorSection(), Model()->SectionOf(Model()->SortColumn()));
        // When the column sorted by has gone, the model is sorted by none, which it calls -1. When
        // it has only moved, it is still the one sorted by.
        QCOMPARE(Model()->SortColumn(), sortedBy == TCompareModel::ChangeColumn ? -1 : sortedBy);
    }

    void aCancelKeepsTheResortWaiting_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<double>("cancelAt");
        // `cancelAt` is the part of the way to the bar's end at which Cancel is pressed. The later
        // values catch the work in its second stage, where more has been prepared that must be
        // dropped again.
        QTest::newRow("sort") << "sort" << 0.0;
        QTest::newRow("sort, in the new order") << "sort" << 0.75;
        QTest::newRow("export") << "export" << 0.0;
        QTest::newRow("export, while it writes") << "export" << 0.6;
    }
    // While the order by the change waits for the inputs to rest, a cancelled sort or export
    // leaves the rows in the order shown, and the order follows the inputs once they rest.
    void aCancelKeepsTheResortWaiting()
    {
        QFETCH(QString, work);
        QFETCH(double, cancelAt);
        QTemporaryDir folder;
        // A delay of an hour, far longer than the test runs, so the new order is certain to be
        // still waiting when the work is cancelled.
        QVERIFY(CompareSwappedByTheChange(folder, 3600 * 1000));
        Control("SpinEdit1")->setText(QStringLiteral("300"));
        // With the rows selected a sort has their places to find, before and after, which gives it
        // steps at which it can be cancelled.
        Table()->selectAll();
        const QList<qint32> shown{0, 1, 3, 2};
        // The page count has changed but the rows have not moved: the order by the change is now
        // out of date and due to be made anew.
        QCOMPARE(FormatOrder(), shown);
        const QString file = folder.filePath(QStringLiteral("formats.csv"));
        TProgressDialog::MinimumDuration = 0;
        {
            // The watcher lives in a block of its own, so it is gone before the test waits for the
            // order below.
            ProgressWatcher watcher(cancelAt);
            StartLongWork(work, file);
            QVERIFY(watcher.cancelPressed);
            QVERIFY(watcher.furthest < watcher.maximum);
        }
        QVERIFY(closer_->seen.isEmpty());
        // For the export the file must not be there, not even in part. For the sort this holds
        // anyway, as no file is written.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(FormatOrder(), shown);
        QCOMPARE(Model()->SortColumn(), int(TCompareModel::ChangeColumn));
        // The waiting timer restarted with the delay; had it been dropped, nothing would come.
        Model()->SetResortDelay(0);
        const QList<qint32> resorted{0, 3, 2, 1};
        // The wait ends as soon as the order is right. If it does not come in time, the comparison
        // is made once more just so that the failure prints both orders.
        if (!QTest::qWaitFor([&] { return FormatOrder() == resorted; }))
            QCOMPARE(FormatOrder(), resorted);
    }

    void aBadOtherCatalogueIsReportedAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        const QString notACatalogue =
            QStringLiteral("%1 is not a catalogue: it has no [General] section with a "
                           "BookCount.");
        QTest::newRow("vanished since it was chosen") << QByteArray() << "%1 no longer exists.";
        // The length is given because the bytes contain zeros, at which a plain literal would end.
        // In the rows above and below it is the difference between a null array and an empty one
        // that counts: null stands for a file that does not exist, "" for one that exists and is
        // empty.
        QTest::newRow("random bytes")
            << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << notACatalogue;
        QTest::newRow("an empty file") << QByteArray("") << notACatalogue;
        QTest::newRow("plain text") << QByteArray("Shopping list\nbread\nmilk\n") << notACatalogue;
        QTest::newRow("a count that is no number")
            << QByteArray("[General]\nBookCount=abc\n") << notACatalogue;
        QTest::newRow("a negative count")
            << QByteArray("[General]\nBookCount=-1\n") << "%1: Range check error.";
        QTest::newRow("a price beyond a double")
            << QByteArray("[General]\nBookCount=1\n[Book0]\nBasePrice=1e400\n")
            << "%1: Floating point overflow.";
        QTest::newRow("terms out of range") << QByteArray("[General]\nBookCount=1\nAuthorShare=2\n")
                                            << "The catalogue file %1 has AuthorShare=2 in [General]: "
                                               "AuthorShare must be a decimal fraction above 0 "
                                               "up to and including 1.";
        // The terms can be read, but amounts in two currencies must not stand side by side. The
        // message names the file without its folder, so it has no place for the path.
        QTest::newRow("another currency") << QByteArray("[General]\nBookCount=1\nCurrency=\xe2\x82\xac\n")
                                          << "other.ini prices in \u20ac and the catalogue shown in $: "
                                             "amounts are not converted, so the two "
                                             "cannot be compared.";
    }
    void aBadOtherCatalogueIsReportedAndChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("other.ini"));
        // Null and not merely empty, so that the row with the empty file still writes one.
        const bool missing = contents.isNull();
        if (!missing)
            QVERIFY(WriteAll(file, contents));
        QVERIFY(Open());
        const QList<qint32> before = FormatOrder();
        const int columns = Model()->columnCount();
        Compare()->AskCatalogueFileName = [&](QWidget*) { return file; };
        // The main window active, as it may be when the file dialog has closed: the box is over
        // the Compare window all the same.
        QVERIFY(ActivateWindow(MainForm));
        Click("CompareCatalogueButton", Compare());
        QCOMPARE(closer_->seen.size(), 1);
        // The path is put in only where the message has a place for it; arg() on a text without a
        // marker would log a warning.
        QCOMPARE(closer_->seen.front().text,
                 message.contains(QStringLiteral("%1")) ? message.arg(file) : message);
        QCOMPARE(closer_->seen.front().owner.data(), static_cast<QWidget*>(Compare()));
        for (const int column : {TCompareModel::OtherYouColumn, TCompareModel::OtherBreakEvenColumn,
                                 TCompareModel::ChangeColumn})
            QCOMPARE(Model()->SectionOf(column), -1);
        QCOMPARE(Model()->columnCount(), columns);
        QCOMPARE(FormatOrder(), before);
        QVERIFY(!CompareControl<QPushButton>("StopComparingButton")->isEnabled());
        // Reading leaves the folder as it was. In particular a file that has vanished is not
        // created again by the attempt to read it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 missing ? QStringList() : QStringList{"other.ini"});
    }

    // Two more services beside the main catalogue, at 100 pages and $5.99. Store: distribution
    // 40 %, the author all the rest; Short Runs prints 24 to 90 pages only.
    void servicesAreRankedSideBySide()
    {
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("store.ini"));
        const QString shortRuns = folder.filePath(QStringLiteral("short.ini"));
        // Store's terms are its own, and its first format costs as much to print as the main
        // catalogue's format 0. What sets the two apart in the ranking is therefore the terms
        // alone.
        QVERIFY(WriteAll(store,
                         "[General]\nBookCount=2\nService=Store\nDistributionRate=0.4\nAuthorShare=1\n"
                         "[Book0]\nQuality=Standard\nStyle=Paperback\nBasePrice=4.5\nPricePerPage=0.012\n"
                         "[Book1]\nQuality=Pocket\nBasePrice=1\nPricePerPage=0\n"));
        QVERIFY(WriteAll(shortRuns, "[General]\nBookCount=1\nService=Short Runs\nMinPages=24\nMaxPages=90\n"
                                    "[Book0]\nQuality=Short\nBasePrice=2\nPricePerPage=0\n"));
        QVERIFY(Open());
        AddCatalogue(store);
        AddCatalogue(shortRuns);
        QVERIFY(closer_->seen.isEmpty());
        // Three formats with sections and the shared row, then Store's two and the one of Short
        // Runs.
        QCOMPARE(Model()->rowCount(), 4 + 2 + 1);
        // The keyboard's place is back on the current format, where the table is read next.
        QVERIFY(Model()->CurrentRow() >= 0);
        QCOMPARE(Table()->currentIndex().row(), Model()->CurrentRow());
        QCOMPARE(Titles().mid(0, 3), (QStringList{"Service", "Index", "Quality"}));
        QVERIFY(Titles().contains(QStringLiteral("Service Share")));
        QVERIFY(HeadersReadable());
        QCOMPARE(CompareControl<QLabel>("InputsLabel")->text(),
                 QStringLiteral("At 100 pages and a Book Price of $05.99; catalogues: Vopra "
                                "(tst_compareform.ini), Store (store.ini), Short Runs (short.ini)"));

        // By Your Make, highest first, each under its own terms. Store: 5.99 - 2.396 - 1 = 2.594
        // and, for the first format, - 4.50 = -0.906; here 0.8 * (2.995 - print cost): 2.396 for
        // the formats without a section, -1.204, -2.404 and -4.204. Short Runs' 0.8 * 0.995 = 0.796
        // goes last: it does not print 100 pages.
        ClickHeader(TCompareModel::YouColumn);
        // The first click sorts upwards and the second turns the order round. The indicator is
        // checked as well, since a lost click would leave the table sorted the other way.
        ClickHeader(TCompareModel::YouColumn);
        QCOMPARE(Table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Column(TCompareModel::ServiceColumn),
                 (QStringList{"Store", "Vopra", "Store", "Vopra", "Vopra", "Vopra", "Short Runs"}));
        QCOMPARE(Column(TCompareModel::YouColumn),
                 (QStringList{"$02.59", "$02.40", "-$00.91", "-$01.20", "-$02.40", "-$04.20", "$00.80"}));
        // A price step moves the services apart: at $25.99 Store's first format (25.99 - 10.396
        // - 4.5 = 11.094) passes the formats without a section here (0.8 * 12.995 = 10.396).
        TypePrice(QStringLiteral("25.99"));
        // Store's pocket book makes 25.99 - 10.396 - 1 = 14.594 and stays first. The rows change
        // places with the price without another click on the title.
        QCOMPARE(Column(TCompareModel::YouColumn).mid(0, 3), (QStringList{"$14.59", "$11.09", "$10.40"}));

        // The rows out of range say why, to the eye and to a screen reader.
        const QString outOfRange =
            QStringLiteral("Short Runs does not print 100 pages: its books have 24 to 90.");
        const int shortRow = RowOfService(QStringLiteral("Short Runs"));
        QCOMPARE(CellIndex(shortRow, TCompareModel::BaseColumn).data(Qt::ToolTipRole).toString(), outOfRange);
        // A price cell already has a tip of its own. The reason comes first and the tip follows on
        // the next line, so neither hides the other.
        QVERIFY(CellIndex(shortRow, TCompareModel::BreakEvenColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(outOfRange + u'\n'));
        QCOMPARE(
            CellIndex(shortRow, TCompareModel::QualityColumn).data(Qt::AccessibleDescriptionRole).toString(),
            outOfRange);
        QVERIFY(!CellIndex(RowOfService(QStringLiteral("Store")), TCompareModel::BaseColumn)
                     .data(Qt::AccessibleDescriptionRole)
                     .isValid());

        // Copy and the CSV file carry the service of each row: what Copy puts on the clipboard, read
        // from there where a clipboard keeps it.
        const int storeRow = RowOfService(QStringLiteral("Store"));
        Table()->selectionModel()->select(Model()->index(storeRow, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Where no clipboard can be read the expected text is made directly from the model, so the
        // rows' contents are still checked; the action is triggered in both cases.
        const bool noClipboard = ClipboardNeedsASeat();
        Table()->findChild<QAction*>(QStringLiteral("CopyAction"))->trigger();
        const QStringList copied = (noClipboard ? CompareTsv(*Model(), {storeRow}, FormatSettings)
                                                : QGuiApplication::clipboard()->text())
                                       .split(u'\n');
        QVERIFY2(copied[0].startsWith(QStringLiteral("Service\tIndex\tQuality\t")), qPrintable(copied[0]));
        // The first row of Store after the sort is its pocket book, format 1 of its file. The
        // index in an added catalogue's rows counts within that file.
        QVERIFY2(copied[1].startsWith(QStringLiteral("Store\t1\tPocket\t")), qPrintable(copied[1]));
        const QString csv = QString::fromUtf8(ExportedCsv());
        QVERIFY2(csv.startsWith(QStringLiteral("Service,Index,Quality,")), qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral("\r\nShort Runs,0,Short,")), qPrintable(csv));

        // The plot names the service of each line; the line's style tells its catalogue.
        Table()->selectionModel()->select(Model()->index(shortRow, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCOMPARE(PlottedNames(), (QStringList{"Store 1: Pocket", "Short Runs 0: Short"}));
        QCOMPARE(Plotted().Lines[0].Catalogue, 1);
        QCOMPARE(Plotted().Lines[1].Catalogue, 2);
        QCOMPARE(TComparePlot::CataloguePen(0, Qt::black).style(), Qt::SolidLine);
        QVERIFY(TComparePlot::CataloguePen(1, Qt::black).dashPattern()
                != TComparePlot::CataloguePen(2, Qt::black).dashPattern());
        // Each break-even point under its own terms: Store's 0.6 * price - 1 at $1.66 is -0.004,
        // which shows as $00.00 but loses, and at $1.67 0.002.
        QCOMPARE(std::llround(Plotted().Lines[0].BreakEven->x() * 100), 167LL);

        // A price from an added catalogue's row is taken alone: the format stays.
        const QModelIndex breakEven = CellIndex(storeRow, TCompareModel::BreakEvenColumn);
        QCOMPARE(breakEven.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Double-click or press Enter: $01.67 becomes the Book Price, the format "
                                "stays as it is"));
        // A format other than the first is made current, so that a change to 0 or 1 by mistake
        // would be noticed at the end.
        ShowFormat(3);
        Table()->setFocus();
        Table()->setCurrentIndex(breakEven);
        QTest::keyClick(Table(), Qt::Key_Return);
        QCOMPARE(Text("Edit14"), QStringLiteral("$01.67"));
        QCOMPARE(Catalogue.BookIndex, 3);

        // Remove <Service> on a row of an added catalogue; none on the main catalogue's rows, which
        // are edited as the others are.
        const int mainRow = RowOfService(QStringLiteral("Vopra"));
        QCOMPARE(ContextMenu(Table()->viewport(),
                             Table()->visualRect(CellIndex(mainRow, TCompareModel::YouColumn)).center(),
                             false),
                 (QStringList{QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("&Add Catalogue\u2026\t"),
                              QStringLiteral("&Edit Vopra\t"), QStringLiteral("Co&lumns\t")}));
        const QStringList items = ContextMenu(
            Table()->viewport(),
            Table()
                ->visualRect(CellIndex(RowOfService(QStringLiteral("Store")), TCompareModel::YouColumn))
                .center(),
            true, QStringLiteral("&Remove Store"));
        // The list was gathered before the item was chosen, so it still shows the menu with Remove
        // Store in it. The row count below shows that choosing it took Store's two rows away and
        // left those of Short Runs.
        QCOMPARE(items,
                 (QStringList{QStringLiteral("&Copy\tCtrl+C"), QStringLiteral("&Add Catalogue\u2026\t"),
                              QStringLiteral("&Edit Store\t"), QStringLiteral("&Remove Store\t"),
                              QStringLiteral("Co&lumns\t")}));
        QCOMPARE(Model()->rowCount(), 4 + 1);
        QCOMPARE(Column(TCompareModel::ServiceColumn).count(QStringLiteral("Store")), 0);
        // With the main catalogue alone, the table is as it always was.
        ContextMenu(
            Table()->viewport(),
            Table()
                ->visualRect(CellIndex(RowOfService(QStringLiteral("Short Runs")), TCompareModel::YouColumn))
                .center(),
            true, QStringLiteral("&Remove Short Runs"));
        // With one service left there is nothing to tell apart, so the Service column goes and the
        // share is titled with the service's name again.
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), -1);
        QCOMPARE(Titles().front(), QStringLiteral("Index"));
        QVERIFY(Titles().contains(QStringLiteral("Vopra Share")));
        QCOMPARE(CompareControl<QLabel>("InputsLabel")->text(),
                 QStringLiteral("At 100 pages and a Book Price of $01.67"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Each channel of the main catalogue is a service of its own, ranked with the others, the
    // current format's row the one of the main window's channel. All to the author after
    // distribution and printing, at 100 pages and $15.00: Printer's paperback prints for 1 +
    // 100 * 0.012 = 2.20 and makes 15 - 6 - 2.20 = 6.80 through its store (40 %) and 15 - 9 -
    // 2.20 = 3.80 through its expanded distribution (60 %); its hardcover, 5.5 + 100 * 0.02 =
    // 7.50, makes 1.50 and -1.50; Shop's pocket book, 2 + 100 * 0.01 = 3.00, makes 15 - 7.50 - 3
    // = 4.50.
    void channelsAreServicesOfTheirOwn()
    {
        TTerms terms;
        terms.SetService(QStringLiteral("Printer"));
        terms.SetAuthorShare(TDecimal::Parse(u"1"));
        terms.SetPagesInBasePrice(0);
        terms.SetDistributionRate(TDecimal::Parse(u"0.4"));
        // FirstChannel names the channel that goes by the 40 % of the terms themselves, and
        // Channel adds a second with 60 %. With no pages in the base price, each of the 100 pages
        // is paid for.
        const TCatalogue printer = CatalogueMaker()
                                       .Terms(terms)
                                       .Formats({Format(QStringLiteral("Paperback"), 1, 0.012),
                                                 Format(QStringLiteral("Hardcover"), 5.5, 0.02)})
                                       .FirstChannel(QStringLiteral("Store"))
                                       .Channel(QStringLiteral("Expanded"), u"0.6");
        MainForm->ReplaceFormats(printer);
        TypePrice(QStringLiteral("15"));
        QVERIFY(Open());
        // Two formats through two channels make four rows out of a single file.
        QCOMPARE(Model()->rowCount(), 4);
        QCOMPARE(Titles().mid(0, 3), (QStringList{"Service", "Index", "Quality"}));
        // One service still, which titles its share.
        QVERIFY(Titles().contains(QStringLiteral("Printer Share")));
        QCOMPARE(CompareControl<QLabel>("InputsLabel")->text(),
                 QStringLiteral(
                     "At 100 pages and a Book Price of $15.00 through Store; catalogues: Printer: Store "
                     "(tst_compareform.ini), Printer: Expanded (tst_compareform.ini)"));
        QTemporaryDir folder;
        const QString shop = folder.filePath(QStringLiteral("shop.ini"));
        QVERIFY(WriteAll(shop,
                         "[General]\nBookCount=1\nService=Shop\nDistributionRate=0.5\nAuthorShare=1\n"
                         "PagesInBasePrice=0\n[Book0]\nQuality=Pocket\nBasePrice=2\nPricePerPage=0.01\n"));
        AddCatalogue(shop);
        QVERIFY(closer_->seen.isEmpty());
        ClickHeader(TCompareModel::YouColumn);
        ClickHeader(TCompareModel::YouColumn);
        QStringList rows;
        for (int row = 0; row < Model()->rowCount(); ++row)
            rows << CellIndex(row, TCompareModel::ServiceColumn).data().toString() + u' '
                        + CellIndex(row, TCompareModel::QualityColumn).data().toString() + u' '
                        + CellIndex(row, TCompareModel::YouColumn).data().toString();
        // The order mixes the channels and the shop by what they earn: the same paperback comes
        // first through one channel and third through the other.
        QCOMPARE(rows, (QStringList{"Printer: Store Paperback $06.80", "Shop Pocket $04.50",
                                    "Printer: Expanded Paperback $03.80", "Printer: Store Hardcover $01.50",
                                    "Printer: Expanded Hardcover -$01.50"}));
        QCOMPARE(CompareControl<QLabel>("InputsLabel")->text(),
                 QStringLiteral(
                     "At 100 pages and a Book Price of $15.00 through Store; catalogues: Printer: Store "
                     "(tst_compareform.ini), Printer: Expanded (tst_compareform.ini), Shop (shop.ini)"));

        // The current format's row is its channel's, and follows the main window's choice.
        QCOMPARE(Model()->CurrentRow(), 0);
        // The choice on the main window moves the mark to the same format in the other channel's
        // row. The rows themselves stay where they are, since each is reckoned under its own
        // channel anyway.
        MainForm->ChooseSalesChannel(1);
        QCOMPARE(Model()->CurrentRow(), 2);
        // Section 1 is the Index column here, because Service stands in front of it while several
        // are shown.
        QVERIFY(Model()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!Model()->index(0, 1).data(Qt::FontRole).isValid());
        QVERIFY(CompareControl<QLabel>("InputsLabel")
                    ->text()
                    .contains(QStringLiteral("$15.00 through Expanded;")));
        // A price from a row of a main catalogue's channel brings the format and the channel: the
        // store's hardcover breaks even at 7.50 / 0.6 = 12.50.
        const QModelIndex breakEven = CellIndex(3, TCompareModel::BreakEvenColumn);
        QCOMPARE(
            breakEven.data(Qt::ToolTipRole).toString(),
            QStringLiteral("Double-click or press Enter: $12.50 becomes the Book Price, with this format and "
                           "sales channel"));
        Table()->setFocus();
        Table()->setCurrentIndex(breakEven);
        QTest::keyClick(Table(), Qt::Key_Return);
        // The main window was on the paperback through the expanded channel; one Enter has changed
        // the format, the channel and the price together. All three are needed for Your Make to
        // come out at 0.
        QCOMPARE(Catalogue.BookIndex, 1);
        QCOMPARE(MainForm->SalesChannel(), 0);
        QCOMPARE(Text("Edit14"), QStringLiteral("$12.50"));
        QCOMPARE(Text("Edit13"), QStringLiteral("$00.00"));
        QCOMPARE(Model()->SourceAt(Model()->CurrentRow()), (TSource{0, 0}));

        // Compared with another catalogue: the main window's channel alone, against the other's
        // first. Through the expanded distribution at $15.00 the paperback makes 3.80; under the
        // new prices (50 %) 15 - 7.50 - 2.20 = 5.30, 1.50 more.
        const QString newer = folder.filePath(QStringLiteral("new.ini"));
        QVERIFY(WriteAll(
            newer, "[General]\nBookCount=1\nService=Printer\nDistributionRate=0.5\nAuthorShare=1\n"
                   "PagesInBasePrice=0\n[Book0]\nQuality=Paperback\nBasePrice=1\nPricePerPage=0.012\n"));
        // Back to the price and the channel the numbers above are worked out for, as the step
        // before has changed both.
        TypePrice(QStringLiteral("15"));
        MainForm->ChooseSalesChannel(1);
        MainForm->ShowFormat(0);
        Compare()->AskCatalogueFileName = [&](QWidget*) { return newer; };
        Click("CompareCatalogueButton", Compare());
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 QStringLiteral(
                     "The catalogues added are no longer shown (Shop): the table compares the formats of "
                     "one catalogue with new.ini instead."));
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), -1);
        // The two formats of one catalogue through one channel; the second channel's rows are gone
        // along with the shop's.
        QCOMPARE(Model()->rowCount(), 2);
        QCOMPARE(CompareControl<QLabel>("InputsLabel")->text(),
                 QStringLiteral(
                     "At 100 pages and a Book Price of $15.00 through Expanded; compared with new.ini"));
        const int paperback = RowOf(0);
        QCOMPARE(CellIndex(paperback, TCompareModel::YouColumn).data().toString(), QStringLiteral("$03.80"));
        QCOMPARE(CellIndex(paperback, TCompareModel::OtherYouColumn).data().toString(),
                 QStringLiteral("$05.30"));
        QCOMPARE(CellIndex(paperback, TCompareModel::ChangeColumn).data().toString(),
                 QStringLiteral("$01.50"));
        // Through the store instead: 6.80, and 1.50 less under the new prices.
        MainForm->ChooseSalesChannel(0);
        QCOMPARE(CellIndex(RowOf(0), TCompareModel::YouColumn).data().toString(), QStringLiteral("$06.80"));
        QCOMPARE(CellIndex(RowOf(0), TCompareModel::ChangeColumn).data().toString(),
                 QStringLiteral("-$01.50"));
        QCOMPARE(Model()->CurrentRow(), RowOf(0));
        QVERIFY(Model()->HasOther());
        // Changing the channel keeps the comparison and adds no message to the one from its start.
        QCOMPARE(closer_->seen.size(), 1);
    }

    void aRefusedCatalogueChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        // The null contents stand for the main catalogue's own file, whose path is known only once
        // the window runs and so cannot be written into this table.
        QTest::newRow("the main catalogue again") << QByteArray() << "tst_compareform.ini is already shown.";
        QTest::newRow("another currency") << QByteArray("[General]\nBookCount=1\nCurrency=\xe2\x82\xac\n")
                                          << "added.ini prices in \u20ac and the catalogue shown in $: "
                                             "amounts are not converted, so the two "
                                             "cannot be compared.";
        QTest::newRow("not a catalogue")
            << QByteArray("bread\nmilk\n")
            << "%1 is not a catalogue: it has no [General] section with a BookCount.";
    }
    void aRefusedCatalogueChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QString file = folder.filePath(QStringLiteral("added.ini"));
        if (contents.isNull())
            file = MainForm->CatalogueFile();
        else
            QVERIFY(WriteAll(file, contents));
        QVERIFY(Open());
        // Taken before the attempt and compared afterwards. The missing Service column shows too
        // that the table still counts a single catalogue.
        const QList<qint32> before = FormatOrder();
        AddCatalogue(file);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 message.contains(QStringLiteral("%1")) ? message.arg(file) : message);
        QCOMPARE(closer_->seen.front().owner.data(), static_cast<QWidget*>(Compare()));
        QCOMPARE(FormatOrder(), before);
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), -1);
    }

    // Added catalogues and a comparison with another price list are not shown at once: choosing
    // one ends the other, and the window says so.
    void addingAndComparingEndEachOther()
    {
        QTemporaryDir folder;
        const QString added = folder.filePath(QStringLiteral("store.ini"));
        const QString prices = folder.filePath(QStringLiteral("new prices.ini"));
        QVERIFY(WriteAll(added, "[General]\nBookCount=1\nService=Store\n[Book0]\nQuality=S\n"));
        QVERIFY(WriteAll(prices, "[General]\nBookCount=1\n[Book0]\nQuality=Standard\nBasePrice=4\n"));
        QVERIFY(Open());
        Compare()->AskCatalogueFileName = [&](QWidget*) { return prices; };
        Click("CompareCatalogueButton", Compare());
        // The comparison has to be running first, otherwise the message about its end would have
        // nothing to report.
        QVERIFY(Model()->HasOther());
        AddCatalogue(added);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 QStringLiteral("The comparison with new prices.ini has stopped: the table shows the formats "
                                "of several catalogues side by side instead."));
        QVERIFY(!Model()->HasOther());
        QCOMPARE(Model()->SectionOf(TCompareModel::OtherYouColumn), -1);
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), 0);
        QVERIFY(!CompareControl<QPushButton>("StopComparingButton")->isEnabled());
        QVERIFY(!CompareControl<QLabel>("InputsLabel")->text().contains(QStringLiteral("compared with")));

        // The handler set above still answers with the new price list, so a click is enough to go
        // the other way round.
        Click("CompareCatalogueButton", Compare());
        QCOMPARE(closer_->seen.size(), 2);
        QCOMPARE(closer_->seen.back().text,
                 QStringLiteral("The catalogues added are no longer shown (Store): the table compares the "
                                "formats of one catalogue with new prices.ini instead."));
        QVERIFY(Model()->HasOther());
        // The main catalogue is counted, so 1 means that no added one is left.
        QCOMPARE(Model()->CatalogueCount(), 1);
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), -1);
        // The four rows, and the format only in the new prices.
        QCOMPARE(Model()->rowCount(), 5);
    }

    // Open Catalogue… puts the new catalogue first; an added one in another currency goes, said.
    void openCatalogueKeepsTheAddedOnesOfItsCurrency()
    {
        QTemporaryDir folder;
        const QString dollars = folder.filePath(QStringLiteral("dollars.ini"));
        const QString euros = folder.filePath(QStringLiteral("euros.ini"));
        const QString euroMain = folder.filePath(QStringLiteral("euro main.ini"));
        QVERIFY(WriteAll(dollars, "[General]\nBookCount=1\nService=Dollars\n[Book0]\nQuality=D\n"));
        QVERIFY(WriteAll(
            euros, "[General]\nBookCount=1\nService=Euros\nCurrency=\xe2\x82\xac\n[Book0]\nQuality=E\n"));
        QVERIFY(WriteAll(
            euroMain, "[General]\nBookCount=1\nService=Main\nCurrency=\xe2\x82\xac\n[Book0]\nQuality=M\n"));
        QVERIFY(Open());
        // Added while the main catalogue still prices in dollars, so it is accepted without a
        // message; it is the change of the main one that makes it unfit.
        AddCatalogue(dollars);
        QCOMPARE(Model()->CatalogueCount(), 2);
        MainForm->AskCatalogueFileName = [&](QWidget*) { return euroMain; };
        MainForm->OpenCatalogueClick(nullptr);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text,
                 QStringLiteral("dollars.ini is no longer shown: it prices in $, the catalogue now shown in "
                                "\u20ac, and amounts are not converted."));
        QCOMPARE(Model()->CatalogueCount(), 1);
        QCOMPARE(Model()->SectionOf(TCompareModel::ServiceColumn), -1);
        AddCatalogue(euros);
        // Still the one message from before: a catalogue in the currency now shown is added in
        // silence.
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(Column(TCompareModel::ServiceColumn), (QStringList{"Main", "Euros"}));
        QCOMPARE(Titles().at(Model()->SectionOf(TCompareModel::VopraColumn)),
                 QStringLiteral("Service Share"));
    }

    void copyPutsRowsOnTheClipboard()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        QVERIFY(Open());
        // The inputs stand at the end of every line, so that a row pasted elsewhere still tells
        // what it was worked out for. In the rows below the two tabs in a row are the empty Copies
        // to Recover, as no costs are set.
        const QString header = QStringLiteral(
            "Index\tQuality\tStyle\tColor\tPaper Color\tPaper Weight\tPaper Size\t"
            "Base Price\tDistribution Fees\tVopra Share\tYour Make\t"
            "Break-even Price\tPrice for Target\tCopies to Recover\t"
            "Page Count\tBook Price\tTarget\tCosts to Recover\tPrice Ending\tCatalogue File\n");
        const QString row0 = QStringLiteral(
            "0\tStandard\tPaperback\tBlack & White\tWhite\t50#\t6 x 9\t$04.50\t$03.00\t"
            "-$00.30\t-$01.20\t$09.00\t$11.50\t\t100\t5.99\t1\t0\tany cent\ttst_compareform.ini\n");
        const QString row3 =
            QStringLiteral("3\tStandard\tHardcover\tBlack & White\tWhite\t60#\t5.5 x 8.5\t$06.00\t"
                           "$03.00\t-$00.60\t-$02.40\t$12.00\t$14.50\t\t100\t5.99\t1\t0\tany cent\t"
                           "tst_compareform.ini\n");
        // Nothing selected: the current row.
        Table()->setFocus();
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), header + row0);
        // Two rows selected, from the table's menu, in table order.
        Table()->selectionModel()->select(Model()->index(RowOf(3), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Table()->selectionModel()->select(Model()->index(RowOf(0), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto* copy = Table()->findChild<QAction*>(QStringLiteral("CopyAction"));
        QVERIFY(copy && Table()->actions().contains(copy));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), header + row0 + row3);
        QVERIFY(closer_->seen.isEmpty());
    }

    void copySplitPutsTheFiveAmountsOnTheClipboard()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        // The menu is opened just to see that it offers the item; the action itself is then
        // triggered directly. The five amounts are those of format 0 at 100 pages and $5.99, each
        // with its caption, one to a line.
        QStringList items = ContextMenu(MainForm, QPoint(5, 5), false);
        QVERIFY2(items.contains(QStringLiteral("Copy Split\t")), qPrintable(items.join(u'|')));
        auto* copy = MainForm->findChild<QAction*>(QStringLiteral("CopySplitAction"));
        QVERIFY(copy);
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Base Price\t$04.50\nDistribution Fees\t$03.00\nVopra Share\t-$00.30\n"
                                "Your Make\t-$01.20\nBook Price\t$05.99\n"));
    }

    void aCancelledExportIsNoError()
    {
        QVERIFY(Open());
        // Without this flag the test would also pass if the button did nothing at all. An empty
        // name is how the question tells that the user has cancelled.
        bool asked = false;
        Compare()->AskExportFileName = [&](QWidget*) {
            asked = true;
            return QString();
        };
        QTest::mouseClick(CompareControl("ExportButton"), Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(closer_->seen.isEmpty());
    }

    void aFailedExportLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        // Three ways for the writing to fail: there is no folder to write into, the name belongs
        // to a folder, or the name holds a line break.
        QTest::newRow("missing folder") << "missing/formats.csv";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a line break in the name") << "formats\n.csv";
    }
    void aFailedExportLeavesNoFile()
    {
        QFETCH(QString, name);
        QVERIFY(Open());
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        const QString file = folder.filePath(name);
        Compare()->AskExportFileName = [&](QWidget*) { return file; };
        QTest::mouseClick(CompareControl("ExportButton"), Qt::LeftButton);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().title, application_->Title);
        // The message names the file, a line break in its name as a space.
        const QString text = closer_->seen.front().text;
        // Only the beginning is compared, because the reason after the colon depends on the case.
        // The full path is expected, with the line break replaced so that the message stays on one
        // line.
        QVERIFY2(text.startsWith("Could not write " + QString(file).replace(u'\n', u' ') + ": "),
                 qPrintable(text));
        // isFile and not exists, since in the second row the path does exist, as the folder made
        // above.
        QVERIFY(!QFileInfo(file).isFile());
        // Hidden entries are listed too, and folders within folders, so that a temporary file left
        // behind by the attempt would be found.
        QDirIterator left(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        QStringList entries;
        while (left.hasNext())
            entries << QDir(folder.path()).relativeFilePath(left.next());
        QCOMPARE(entries, QStringList{"folder"});
    }

    void longWorkShowsItsProgress_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("label");
        QTest::newRow("Add Catalogue") << "add"
                                       << "Reading store.ini\u2026";
        QTest::newRow("Compare with Catalogue") << "compare"
                                                << "Reading store.ini\u2026";
        QTest::newRow("Open Catalogue") << "open"
                                        << "Reading store.ini\u2026";
        QTest::newRow("Export") << "export"
                                << "Exporting formats.csv\u2026";
        QTest::newRow("sort") << "sort"
                              << "Sorting by Quality\u2026";
        QTest::newRow("sort several catalogues") << "sort several"
                                                 << "Sorting by Quality\u2026";
        QTest::newRow("sort from the menu") << "sort from the menu"
                                            << "Sorting by Your Make\u2026";
    }
    // Shown from the first step on here (in use, after half a second): the bar goes to its end,
    // the dialog goes, and the work is done.
    void longWorkShowsItsProgress()
    {
        QFETCH(QString, work);
        QFETCH(QString, label);
        QTemporaryDir folder;
        const QString file = PrepareLongWork(work, folder);
        QVERIFY(!file.isEmpty());
        // Set after the preparation, so that of all the work in this test it is the one watched
        // whose dialog appears at once.
        TProgressDialog::MinimumDuration = 0;
        ProgressWatcher watcher;
        StartLongWork(work, file);
        // One dialog with one label for the whole piece of work: it must not close and come back
        // between two stages, nor change its text.
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.labels, QStringList{label});
        QVERIFY(watcher.maximum > 0);
        QCOMPARE(watcher.furthest, watcher.maximum);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(closer_->seen.isEmpty());
        if (work == u"add")
            QCOMPARE(Model()->CatalogueCount(), 2);
        else if (work == u"compare")
            QVERIFY(Model()->HasOther());
        else if (work == u"open")
            QCOMPARE(MainForm->CatalogueFile(), file);
        else if (work == u"export")
            QCOMPARE(ReadAll(file).count('\n'), 201);
        else if (work == u"sort from the menu")
            QCOMPARE(Model()->SortColumn(), int(TCompareModel::YouColumn));
        else
            QCOMPARE(Model()->SortColumn(), int(TCompareModel::QualityColumn));
    }

    void cancelLeavesEverythingAsItWas_data()
    {
        // The early cancels come at the first step, the late ones when most of the work is done
        // and nearly ready to be put in place. Both have to leave the same state.
        QTest::addColumn<QString>("work");
        QTest::addColumn<double>("cancelAt");
        QTest::newRow("Add Catalogue") << "add" << 0.0;
        QTest::newRow("Add Catalogue, near its end") << "add" << 0.9;
        QTest::newRow("Compare with Catalogue") << "compare" << 0.0;
        QTest::newRow("Open Catalogue") << "open" << 0.0;
        QTest::newRow("Export") << "export" << 0.0;
        QTest::newRow("Export, near its end") << "export" << 0.9;
        // A sort finds the rows of the selection in the old order, then in the new.
        QTest::newRow("sort") << "sort" << 0.0;
        QTest::newRow("sort, in the new order") << "sort" << 0.75;
        QTest::newRow("sort several catalogues") << "sort several" << 0.0;
        QTest::newRow("sort several catalogues, in the new order") << "sort several" << 0.75;
        QTest::newRow("sort from the menu") << "sort from the menu" << 0.0;
    }
    // Cancel: the table, its order, indicator and selection, the main window's catalogue and
    // the folder as they were; no file written, no message.
    void cancelLeavesEverythingAsItWas()
    {
        QFETCH(QString, work);
        QFETCH(double, cancelAt);
        QTemporaryDir folder;
        const QString file = PrepareLongWork(work, folder);
        QVERIFY(!file.isEmpty());
        // Both snapshots are taken after the preparation and before the work. The files include
        // hidden ones, so a temporary file that outlives a cancelled export counts as a
        // difference.
        const QStringList before = WindowState();
        const QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        TProgressDialog::MinimumDuration = 0;
        ProgressWatcher watcher(cancelAt);
        StartLongWork(work, file);
        QVERIFY(watcher.cancelPressed);
        // The bar must not have reached its end, or the work would have been finished and not
        // cancelled.
        QVERIFY(watcher.furthest < watcher.maximum);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(closer_->seen.isEmpty());
        QCOMPARE(WindowState(), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
        // And the work runs again as before.
        TProgressDialog::MinimumDuration = 500;
        StartLongWork(work, file);
        QVERIFY(closer_->seen.isEmpty());
        // An export changes nothing in the window, so its file is the proof. The other works show
        // in the window's state, be it in the rows, the sorting, the inputs line or the catalogue.
        if (work == u"export")
            QVERIFY(QFileInfo(file).isFile());
        else
            QVERIFY(WindowState() != before);
    }

    void theFileDialogWritesNothing()
    {
        QVERIFY(Open());
        // The real dialog is asked here, where the other tests answer in its place. It is closed
        // without a choice, hence the empty name, and listed among the windows seen by its title.
        const QString chosen = AskExportFileNameByDialog(Compare());
        QCOMPARE(chosen, QString());
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().title, QStringLiteral("Export CSV"));
        // Qt's own file dialog keeps its last folder and layout in a settings file. The search
        // covers hidden entries and subfolders of the place set in initTestCase; the first thing
        // found is named in the failure.
        QDirIterator written(configHome_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
    }

private:
    // A member, so that the folder is there for all the tests and is removed with the test object
    // after the last one.
    QTemporaryDir configHome_;
};

VOPRA_WINDOW_TEST_MAIN(TestCompareForm)
#include "tst_compareform.moc"
