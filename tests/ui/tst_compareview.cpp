// What the Compare Formats window's table shows and how it is moved about: the format in words in
// a column that stays in sight however the table scrolls, the columns that follow it, hidden and
// shown from the header's menu and the table's, sorting from those menus by the keyboard, the
// export and the copy whatever is shown, the window's own Number of Pages and Book Price typed
// into the main window's, and the inputs line within two lines. The main window reads
// tst_compareview.ini beside this executable: formats 0 and 1 have sections, 2 and 3 none.

#include "common/MainWindowFixture.h"
#include "common/ProgramWindows.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/widgets/SpinEdit.h"
#include "pricing/PriceSplit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/FrozenColumnTable.h"
#include "ui/MainUnit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace vopra;

namespace {

// `count` formats, each named after its number and a dollar dearer than the one before.
TCatalogue Ladder(qint32 count)
{
    TCatalogue formats;
    formats.BookCount = formats.FormatCount = count;
    for (qint32 i = 0; i < count; ++i) {
        TBook book;
        book.Quality = QStringLiteral("Q%1").arg(i);
        book.Style = QStringLiteral("Paperback");
        book.PaperSize = QStringLiteral("6 x 9");
        book.BasePrice = 1.0 + i;
        book.PricePerPage = 0.01;
        formats.Books << book;
        formats.BookNumbers << i;
    }
    return formats;
}

// The CSV file and the copy of format 0 as they have always been, whatever the view shows.
const QByteArray ExportHeader =
    "Index,Quality,Style,Color,Paper Color,Paper Weight,Paper Size,Base Price,Base Price (value),"
    "Distribution Fees,Distribution Fees (value),Vopra Share,Vopra Share (value),Your Make,"
    "Your Make (value),Break-even Price,Break-even Price (value),Price for Target,"
    "Price for Target (value),Copies to Recover,Page Count,Book Price,Target,Costs to Recover,"
    "Price Ending,Catalogue File\r\n";
const QByteArray ExportRows =
    "0,Standard,Paperback,Black & White,White,50#,6 x 9,$04.50,4.5,$03.00,2.995,-$00.30,-0.301,"
    "-$01.20,-1.204,$09.00,9,$11.50,11.5,,100,5.99,1,0,any cent,tst_compareview.ini\r\n"
    "1,Premium,Hardcover,Full Color,Cream,70#,8.5 x 11,$08.25,8.25,$03.00,2.995,-$01.05,-1.051,"
    "-$04.20,-4.204,$16.50,16.5,$19.00,19,,100,5.99,1,0,any cent,tst_compareview.ini\r\n"
    ",2 formats without a section,,,,,,$00.00,0,$03.00,2.995,$00.60,0.599,$02.40,2.396,$00.00,0,"
    "$02.50,2.5,,100,5.99,1,0,any cent,tst_compareview.ini\r\n";
const QString CopiedRow0 =
    QStringLiteral("Index\tQuality\tStyle\tColor\tPaper Color\tPaper Weight\tPaper Size\tBase Price\t"
                   "Distribution Fees\tVopra Share\tYour Make\tBreak-even Price\tPrice for Target\t"
                   "Copies to Recover\tPage Count\tBook Price\tTarget\tCosts to Recover\tPrice Ending\t"
                   "Catalogue File\n"
                   "0\tStandard\tPaperback\tBlack & White\tWhite\t50#\t6 x 9\t$04.50\t$03.00\t-$00.30\t"
                   "-$01.20\t$09.00\t$11.50\t\t100\t5.99\t1\t0\tany cent\ttst_compareview.ini\n");

// Notes the state each cell of `watched` is drawn in, in the order drawn.
class TDrawnStates : public QStyledItemDelegate {
public:
    TDrawnStates(const QWidget* watched, QObject* parent) : QStyledItemDelegate(parent), watched_(watched) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.widget == watched_)
            states[index] = option.state;
        QStyledItemDelegate::paint(painter, option, index);
    }
    mutable QMap<QModelIndex, QStyle::State> states;

private:
    const QWidget* watched_;
};

} // namespace

class TestCompareView : public MainWindowFixture {
    Q_OBJECT

    TCompareForm* Compare() { return Window<TCompareForm>(); }
    TCompareModel* Model() { return Compare()->Model(); }
    TFrozenColumnTable* Table() { return Control<TFrozenColumnTable>("FormatTable", Compare()); }
    QTableView* Overlay() { return Table()->FrozenView(); }
    bool Open() { return OpenWindow<TCompareForm>(Qt::Key_F3); }
    int Section(int column) { return Model()->SectionOf(column); }
    QModelIndex CellIndex(int row, int column) { return Model()->index(row, Section(column)); }
    QString Words(int row) { return CellIndex(row, TCompareModel::FormatColumn).data().toString(); }
    // The titles of the columns shown, in the order shown.
    QStringList ShownTitles()
    {
        QStringList titles;
        const QHeaderView* header = Table()->horizontalHeader();
        for (int place = 0; place < header->count(); ++place) {
            const int section = header->logicalIndex(place);
            if (!header->isSectionHidden(section))
                titles << Model()->headerData(section, Qt::Horizontal).toString();
        }
        return titles;
    }
    QList<qint32> FormatOrder()
    {
        QList<qint32> formats;
        for (int row = 0; row < Model()->rowCount(); ++row)
            formats << Model()->FormatAt(row);
        return formats;
    }
    // Whether the cells of the overlay's rows lie level with the same rows of the table, for
    // every row in sight.
    bool RowsLevel()
    {
        const int words = Section(TCompareModel::FormatColumn);
        const int you = Section(TCompareModel::YouColumn);
        const int first = Table()->rowAt(0);
        const int last = Table()->rowAt(Table()->viewport()->height() - 1);
        if (first < 0 || last < first)
            return false;
        for (int row = first; row <= last; ++row) {
            const QRect own = Overlay()->visualRect(Model()->index(row, words));
            const QRect table = Table()->visualRect(Model()->index(row, you));
            const int ownTop = Overlay()->viewport()->mapToGlobal(own.topLeft()).y();
            const int tableTop = Table()->viewport()->mapToGlobal(table.topLeft()).y();
            if (ownTop != tableTop || own.height() != table.height()) {
                qWarning() << "row" << row << ownTop << tableTop << own.height() << table.height();
                return false;
            }
        }
        return true;
    }
    // Opens the menu of `header` at the title of `section` with a right click and chooses the
    // entry `text` with the keyboard where it can be chosen; returns what each column's entry
    // said: "shown", "hidden", or "always" for one that cannot be chosen.
    QMap<QString, QString> ChooseInHeaderMenu(QHeaderView* header, int section, const QString& text)
    {
        QMap<QString, QString> entries;
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        const bool shown = UseContextMenu(header->viewport(), at, [&](QMenu* menu) {
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isCheckable())
                    entries.insert(action->text(), !action->isEnabled()  ? QStringLiteral("always")
                                                   : action->isChecked() ? QStringLiteral("shown")
                                                                         : QStringLiteral("hidden"));
                if (action->text() == text && action->isEnabled())
                    chosen = action;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        if (!shown)
            entries.insert(QStringLiteral("no menu"), QString());
        return entries;
    }
    QByteArray ExportedCsv()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("formats.csv"));
        Compare()->AskExportFileName = [&](QWidget*) { return file; };
        Click("ExportButton", Compare());
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    // Replaces the text of `field` with `text`, typed.
    static void TypeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    void init()
    {
        ResetProgram();
        QVERIFY(Start());
    }
    void cleanup() { Stop(); }

    void theFormatInWordsComesFirst()
    {
        QVERIFY(Open());
        QCOMPARE(Words(0), QStringLiteral("0: Standard Paperback, Black & White, White, 50#, 6 x 9"));
        QCOMPARE(Words(2), QStringLiteral("2 formats without a section"));
        // The answer next; the names, which the words hold, hidden.
        QCOMPARE(ShownTitles().mid(0, 5), (QStringList{"Format", "Your Make", "Break-even Price",
                                                       "Price for Target", "Copies to Recover"}));
        for (const int column :
             {TCompareModel::IndexColumn, TCompareModel::QualityColumn, TCompareModel::StyleColumn,
              TCompareModel::ColorColumn, TCompareModel::PaperColorColumn, TCompareModel::PaperWeightColumn,
              TCompareModel::PaperSizeColumn})
            QVERIFY(Table()->isColumnHidden(Section(column)));
        // The window opens on the current format's words, which a screen reader reads first.
        QCOMPARE(Table()->currentIndex(), CellIndex(0, TCompareModel::FormatColumn));

        // With another service's formats beside, each row names its service first.
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("store.ini"));
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nService=Store\nBookCount=1\n[Book0]\nQuality=Pocket\nStyle=Paperback\n"
                   "BasePrice=2\nPricePerPage=0.01\n");
        file.close();
        Compare()->AskAddedCatalogueFileName = [store](QWidget*) { return store; };
        Click("AddCatalogueButton", Compare());
        QVERIFY(closer_->seen.isEmpty());
        QStringList words;
        for (int row = 0; row < Model()->rowCount(); ++row)
            words << Words(row);
        QVERIFY2(
            words.contains(QStringLiteral("Vopra, 0: Standard Paperback, Black & White, White, 50#, 6 x 9")),
            qPrintable(words.join(u'|')));
        QVERIFY2(words.contains(QStringLiteral("Store, 0: Pocket Paperback")), qPrintable(words.join(u'|')));
        // The service's column too is left to the words.
        QVERIFY(Table()->isColumnHidden(Section(TCompareModel::ServiceColumn)));
        QCOMPARE(ShownTitles().constFirst(), QStringLiteral("Format"));
    }

    void theFormatInWordsStaysInSightAsTheTableScrolls()
    {
        QVERIFY(Open());
        // Narrower than the table, and with more rows than it shows.
        Compare()->resize(640, 600);
        MainForm->ReplaceFormats(Ladder(200));
        TFrozenColumnTable* table = Table();
        QTableView* overlay = Overlay();
        const int words = Section(TCompareModel::FormatColumn);
        QCOMPARE(table->FrozenColumn(), words);
        QCOMPARE(table->horizontalHeader()->visualIndex(words), 0);
        // The overlay shows that column alone, over the table's own cells of it.
        QVERIFY(overlay->isVisible());
        for (int section = 0; section < Model()->columnCount(); ++section)
            QCOMPARE(overlay->isColumnHidden(section), section != words);
        QCOMPARE(overlay->width(), table->columnWidth(words));
        QCOMPARE(overlay->horizontalHeader()->height(), table->horizontalHeader()->height());
        QCOMPARE(overlay->viewport()->mapTo(table, QPoint()), table->viewport()->mapTo(table, QPoint()));
        QCOMPARE(overlay->focusPolicy(), Qt::NoFocus);
        QVERIFY(RowsLevel());

        // Ctrl+End: the last row's last cell, far to the right and down, out from under the words,
        // which stay in sight level with their rows.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        const int last = Model()->rowCount() - 1;
        QCOMPARE(table->currentIndex().row(), last);
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        QCOMPARE(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->maximum());
        QVERIFY(table->verticalScrollBar()->value() > 0);
        QCOMPARE(overlay->verticalScrollBar()->value(), table->verticalScrollBar()->value());
        QVERIFY(table->visualRect(table->currentIndex()).left() >= overlay->width());
        QVERIFY(overlay->viewport()->rect().contains(overlay->visualRect(Model()->index(last, words))));
        QVERIFY(RowsLevel());
        QCOMPARE(QApplication::focusWidget(), table);
        // Where a screen reader asks, the row's words are where they are seen.
        QCOMPARE(table->visualRect(Model()->index(last, words)).left(), 0);

        // Home: the words, and the row from its start, Your Make beside them; Right: Your Make,
        // already in sight. Ctrl+Home the same on the first row.
        QTest::keyClick(table, Qt::Key_Home);
        QCOMPARE(table->currentIndex(), Model()->index(last, words));
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QTest::keyClick(table, Qt::Key_Right);
        QCOMPARE(table->currentIndex(), CellIndex(last, TCompareModel::YouColumn));
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QCOMPARE(table->visualRect(table->currentIndex()).left(), overlay->width());
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(table->currentIndex(), Model()->index(0, words));
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QCOMPARE(table->verticalScrollBar()->value(), 0);
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);

        // A wheel over the words scrolls the table up, the rows still level.
        const int down = table->verticalScrollBar()->value();
        QWheelEvent wheel(QPointF(10, 10), overlay->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(overlay->viewport(), &wheel);
        QVERIFY(table->verticalScrollBar()->value() < down);
        QVERIFY(RowsLevel());

        // A click on the words makes their row the table's current one, the table keeping the
        // keyboard; a double click makes the format current in the main window.
        const int row = table->rowAt(table->viewport()->height() / 2);
        const QPoint at = overlay->visualRect(Model()->index(row, words)).center();
        QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(table->currentIndex(), Model()->index(row, words));
        QVERIFY(table->selectionModel()->isRowSelected(row));
        QCOMPARE(QApplication::focusWidget(), table);
        QTest::mouseDClick(overlay->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(MainForm->CurrentFormat(), Model()->FormatAt(row));
        QVERIFY(closer_->seen.isEmpty());
    }

    void theWordsAreNoSecondTableToScreenReaders()
    {
        QVERIFY(Open());
        TFrozenColumnTable* table = Table();
        QTableView* overlay = Overlay();
        const QModelIndex cell = CellIndex(1, TCompareModel::FormatColumn);
        auto* drawn = new TDrawnStates(overlay, table);
        table->setItemDelegate(drawn);
        table->SetFrozenColumn(table->FrozenColumn());
        // A click on the words, the keyboard elsewhere: the table takes it, on the cell clicked.
        QWidget* pages = Control<QWidget>("PagesEdit", Compare());
        pages->setFocus();
        QCOMPARE(QApplication::focusWidget(), pages);
        QTest::mouseClick(overlay->viewport(), Qt::LeftButton, {}, overlay->visualRect(cell).center());
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentIndex(), cell);

        // One table, focused; the overlay nothing a screen reader reads.
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(overlay);
        QVERIFY(own);
        QVERIFY(own->role() != QAccessible::Table);
        QVERIFY(!own->tableInterface());
        QVERIFY(own->state().invisible);
        QVERIFY(!own->state().focused);
        QCOMPARE(own->childCount(), 0);
        const QPoint inside = overlay->viewport()->mapToGlobal(overlay->visualRect(cell).center());
        QVERIFY(!own->childAt(inside.x(), inside.y()));
        QAccessibleInterface* real = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(real->role(), QAccessible::Table);
        QVERIFY(real->state().focused);

        // The words of the table's current cell drawn with the keyboard's mark while the table has
        // the keyboard, the others and then that one without.
        drawn->states.clear();
        overlay->grab();
        QVERIFY(drawn->states.value(cell).testFlag(QStyle::State_HasFocus));
        const QModelIndex other = CellIndex(0, TCompareModel::FormatColumn);
        QVERIFY(drawn->states.contains(other));
        QVERIFY(!drawn->states.value(other).testFlag(QStyle::State_HasFocus));
        pages->setFocus();
        drawn->states.clear();
        overlay->grab();
        QVERIFY(drawn->states.contains(cell));
        QVERIFY(!drawn->states.value(cell).testFlag(QStyle::State_HasFocus));
    }

    void theWordsRowsAreTheTablesHeight()
    {
        QVERIFY(Open());
        Compare()->resize(640, 600);
        MainForm->ReplaceFormats(Ladder(40));
        QHeaderView* rows = Table()->verticalHeader();
        rows->setDefaultSectionSize(50);
        QCOMPARE(Overlay()->rowHeight(0), 50);
        QVERIFY(RowsLevel());
        rows->resizeSection(2, 70);
        QCOMPARE(Overlay()->rowHeight(2), 70);
        QVERIFY(RowsLevel());
        Table()->verticalScrollBar()->setValue(Table()->verticalScrollBar()->maximum());
        QVERIFY(RowsLevel());
    }

    // Compare with Catalogue… shows its new columns at the right; whatever makes the table anew
    // then brings it back to the left, where the answer is.
    void aTableMadeAnewIsSeenFromTheLeft()
    {
        QVERIFY(Open());
        Compare()->resize(640, 600);
        for (const int column : {TCompareModel::IndexColumn, TCompareModel::QualityColumn,
                                 TCompareModel::StyleColumn, TCompareModel::PaperSizeColumn})
            Compare()->ShowColumn(column, true);
        QScrollBar* sideways = Table()->horizontalScrollBar();
        sideways->setValue(0);
        QTemporaryDir folder;
        const QString other = folder.filePath(QStringLiteral("other.ini"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nBookCount=1\n[Book0]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\n"
                   "PaperColor=White\nPaperWeight=50#\nPaperSize=6 x 9\nBasePrice=5\nPricePerPage=0.01\n");
        file.close();
        const QString store = folder.filePath(QStringLiteral("store.ini"));
        QVERIFY(QFile::copy(other, store));
        Compare()->AskCatalogueFileName = [other](QWidget*) { return other; };
        Compare()->AskAddedCatalogueFileName = [store](QWidget*) { return store; };

        Click("CompareCatalogueButton", Compare());
        QVERIFY(sideways->value() > 0);
        Click("StopComparingButton", Compare());
        QCOMPARE(sideways->value(), 0);

        const auto right = [&] {
            sideways->setValue(sideways->maximum());
            return sideways->value() > 0;
        };
        QVERIFY(right());
        Click("AddCatalogueButton", Compare());
        QCOMPARE(Model()->CatalogueCount(), 2);
        QCOMPARE(sideways->value(), 0);
        QVERIFY(right());
        Compare()->RemoveCatalogue(1);
        QCOMPARE(Model()->CatalogueCount(), 1);
        QCOMPARE(sideways->value(), 0);
        QVERIFY(right());
        MainForm->ReplaceFormats(Ladder(3));
        QCOMPARE(sideways->value(), 0);
        QVERIFY(closer_->seen.isEmpty());
    }

    void theCurrentFormatIsMarkedOnce()
    {
        QVERIFY(Open());
        Compare()->ShowColumn(TCompareModel::IndexColumn, true);
        const int current = Model()->CurrentRow();
        QVERIFY(current >= 0);
        QList<int> marked;
        for (int section = 0; section < Model()->columnCount(); ++section)
            if (!Model()->index(current, section).data(Qt::DecorationRole).isNull())
                marked << section;
        QCOMPARE(marked, QList<int>{Section(TCompareModel::FormatColumn)});
    }

    void columnsAreHiddenAndShownFromTheHeadersMenu()
    {
        QVERIFY(Open());
        QHeaderView* header = Table()->horizontalHeader();
        const int quality = Section(TCompareModel::QualityColumn);
        const int you = Section(TCompareModel::YouColumn);
        QMap<QString, QString> entries = ChooseInHeaderMenu(header, you, QStringLiteral("Quality"));
        // Every column has its entry, checked where shown; the words are always shown.
        QCOMPARE(entries.size(), Model()->columnCount());
        QCOMPARE(entries.value(QStringLiteral("Your Make")), QStringLiteral("shown"));
        QCOMPARE(entries.value(QStringLiteral("Quality")), QStringLiteral("hidden"));
        QCOMPARE(entries.value(QStringLiteral("Index")), QStringLiteral("hidden"));
        QCOMPARE(entries.value(QStringLiteral("Format")), QStringLiteral("always"));
        QVERIFY(!header->isSectionHidden(quality));
        entries = ChooseInHeaderMenu(header, you, QStringLiteral("Your Make"));
        QCOMPARE(entries.value(QStringLiteral("Quality")), QStringLiteral("shown"));
        QVERIFY(header->isSectionHidden(you));
        // The overlay's header has the same menu.
        entries = ChooseInHeaderMenu(Overlay()->horizontalHeader(), Section(TCompareModel::FormatColumn),
                                     QStringLiteral("Index"));
        QCOMPARE(entries.value(QStringLiteral("Your Make")), QStringLiteral("hidden"));
        QVERIFY(!header->isSectionHidden(Section(TCompareModel::IndexColumn)));
        QVERIFY(Overlay()->isVisible());
        // And sorted from the menu, which lasts too.
        ChooseInHeaderMenu(header, Section(TCompareModel::BreakEvenColumn),
                           QStringLiteral("Sort &Descending by Break-even Price"));
        QCOMPARE(Model()->SortColumn(), int(TCompareModel::BreakEvenColumn));

        // The choice lasts: closed and opened again, and with another catalogue. The window is
        // given the keyboard back first, as a window manager does once the menu closes (offscreen,
        // no window may have it then).
        QVERIFY(ActivateWindow(Compare()));
        QTest::keyClick(Table(), Qt::Key_Escape);
        QVERIFY(!Compare()->isVisible());
        QVERIFY(ActivateWindow(MainForm));
        QVERIFY(Open());
        QVERIFY(!Table()->isColumnHidden(Section(TCompareModel::QualityColumn)));
        QVERIFY(Table()->isColumnHidden(Section(TCompareModel::YouColumn)));
        MainForm->ReplaceFormats(Ladder(3));
        QVERIFY(!Table()->isColumnHidden(Section(TCompareModel::QualityColumn)));
        QVERIFY(Table()->isColumnHidden(Section(TCompareModel::YouColumn)));
        QCOMPARE(ShownTitles().constFirst(), QStringLiteral("Format"));
        QCOMPARE(FormatOrder(), (QList<qint32>{2, 1, 0}));
        QCOMPARE(Model()->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(header->sortIndicatorSection(), Section(TCompareModel::BreakEvenColumn));
        QVERIFY(closer_->seen.isEmpty());
    }

    void theKeyboardSortsFromTheMenus()
    {
        QVERIFY(Open());
        MainForm->ReplaceFormats(Ladder(20));
        TFrozenColumnTable* table = Table();
        table->setFocus();
        const QModelIndex you = CellIndex(5, TCompareModel::YouColumn);
        table->selectionModel()->setCurrentIndex(you, QItemSelectionModel::NoUpdate);
        // The table's menu where the keyboard is (Menu key), Columns (L), Sort Descending (D).
        QVERIFY(TypeInContextMenus(table, table->visualRect(you).center(), QStringLiteral("ld")));
        QCOMPARE(Model()->SortColumn(), int(TCompareModel::YouColumn));
        QCOMPARE(Model()->SortOrder(), Qt::DescendingOrder);
        QList<double> made;
        for (int row = 0; row < Model()->rowCount(); ++row)
            made << CellIndex(row, TCompareModel::YouColumn).data(TCompareModel::ValueRole).toDouble();
        QVERIFY(std::is_sorted(made.crbegin(), made.crend()));
        for (QHeaderView* header : {table->horizontalHeader(), Overlay()->horizontalHeader()}) {
            QCOMPARE(header->sortIndicatorSection(), Section(TCompareModel::YouColumn));
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        }
        // The words' header's menu, opened by the keyboard: Sort Descending (D) by the words, in
        // catalogue order turned round.
        QHeaderView* words = Overlay()->horizontalHeader();
        QVERIFY(
            TypeInContextMenus(words, QPoint(words->width() / 2, words->height() / 2), QStringLiteral("d")));
        QCOMPARE(Model()->SortColumn(), int(TCompareModel::FormatColumn));
        QList<qint32> turned;
        for (qint32 format = 19; format >= 0; --format)
            turned << format;
        QCOMPARE(FormatOrder(), turned);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), Section(TCompareModel::FormatColumn));
        // A click on the words' title sorts as one on the table's: ascending now.
        QTest::mouseClick(words->viewport(), Qt::LeftButton, {},
                          QPoint(words->width() / 2, words->height() / 2));
        QCOMPARE(Model()->SortOrder(), Qt::AscendingOrder);
        QCOMPARE(FormatOrder().constFirst(), 0);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QVERIFY(closer_->seen.isEmpty());
    }

    void theExportKeepsEveryColumnWhateverIsShown_data()
    {
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("as the window opens") << QList<int>() << QList<int>();
        QTest::newRow("the names shown, amounts hidden")
            << QList<int>{TCompareModel::IndexColumn, TCompareModel::QualityColumn,
                          TCompareModel::PaperSizeColumn}
            << QList<int>{TCompareModel::YouColumn, TCompareModel::BaseColumn, TCompareModel::CopiesColumn};
    }
    void theExportKeepsEveryColumnWhateverIsShown()
    {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, hidden);
        QVERIFY(Open());
        for (const int column : shown)
            Compare()->ShowColumn(column, true);
        for (const int column : hidden)
            Compare()->ShowColumn(column, false);
        QCOMPARE(ExportedCsv(), ExportHeader + ExportRows);
        QVERIFY(closer_->seen.isEmpty());
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        Table()->setFocus();
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), CopiedRow0);
    }

    void thePageCountAndThePriceAreTheMainWindows()
    {
        QVERIFY(Open());
        auto* pages = Control<TSpinEdit>("PagesEdit", Compare());
        auto* price = Control<TValueEdit>("PriceEdit", Compare());
        QLineEdit* mainPages = Control("SpinEdit1");
        QLineEdit* mainPrice = Control("Edit14");
        QCOMPARE(pages->text(), QStringLiteral("100"));
        QCOMPARE(price->text(), QStringLiteral("$05.99"));

        // Typed here, the page count is the main window's at once, as typed there.
        TypeInto(pages, QStringLiteral("250"));
        QCOMPARE(mainPages->text(), QStringLiteral("250"));
        QCOMPARE(MainForm->PageCount(), 250);
        QCOMPARE(Model()->PageCount(), 250);
        QCOMPARE(Control<QLabel>("InputsLabel", Compare())->text(),
                 QStringLiteral("At 250 pages and a Book Price of $05.99"));
        QTest::keyClick(pages, Qt::Key_Up);
        QCOMPARE(mainPages->text(), QStringLiteral("251"));
        // And back: typed there, it is shown here.
        TypeInto(mainPages, QStringLiteral("120"));
        QCOMPARE(pages->text(), QStringLiteral("120"));
        QCOMPARE(Model()->PageCount(), 120);

        // The price typed here is typed there and taken by neither, as in the main window, until
        // Enter here calculates with it.
        TypeInto(price, QStringLiteral("7.5"));
        QCOMPARE(mainPrice->text(), QStringLiteral("7.5"));
        QCOMPARE(CurrentTotal, InitialTotal);
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(CurrentTotal, 7.5);
        QCOMPARE(mainPrice->text(), QStringLiteral("$07.50"));
        QCOMPARE(price->text(), QStringLiteral("$07.50"));
        QCOMPARE(Model()->Price(), 7.5);
        // Up steps the price as the main window's arrows do.
        QTest::keyClick(price, Qt::Key_Up);
        QCOMPARE(CurrentTotal, StepUp(7.5));
        QCOMPARE(price->text(), mainPrice->text());
        // Typed there, shown here; the main window's Enter still takes nothing, its Calculate does.
        TypeInto(mainPrice, QStringLiteral("8"));
        QCOMPARE(price->text(), QStringLiteral("8"));
        QTest::keyClick(mainPrice, Qt::Key_Return);
        QCOMPARE(CurrentTotal, StepUp(7.5));
        Click("Button5");
        QCOMPARE(CurrentTotal, 8.0);
        QCOMPARE(price->text(), QStringLiteral("$08.00"));
        QVERIFY(closer_->seen.isEmpty());

        // A price that does not read is reported as Calculate reports it, and nothing changes.
        TypeInto(price, QStringLiteral("abc"));
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(CurrentTotal, 8.0);
        Click("Button5");
        QCOMPARE(closer_->seen.size(), 2);
        QCOMPARE(closer_->seen[0].text, closer_->seen[1].text);
    }

    void theFieldsHaveNamesAndKeysOfTheirOwn()
    {
        QVERIFY(Open());
        QCOMPARE(Control<QLabel>("PagesLabel", Compare())->buddy(), Control<QWidget>("PagesEdit", Compare()));
        QCOMPARE(Control<QLabel>("PriceLabel", Compare())->buddy(), Control<QWidget>("PriceEdit", Compare()));
        QCOMPARE(Control<QWidget>("PagesEdit", Compare())->accessibleName(),
                 QStringLiteral("Number of Pages"));
        QCOMPARE(Control<QWidget>("PriceEdit", Compare())->accessibleName(), QStringLiteral("Book Price"));
        // Each caption and button a key of its own.
        QStringList keys;
        for (const QLabel* label : Compare()->findChildren<QLabel*>()) {
            if (label->buddy())
                keys << QKeySequence::mnemonic(label->text()).toString();
        }
        for (const QAbstractButton* button : Compare()->findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty())
                keys << QKeySequence::mnemonic(button->text()).toString();
        }
        keys.sort();
        QCOMPARE(keys, (QStringList{"Alt+A", "Alt+B", "Alt+C", "Alt+E", "Alt+L", "Alt+M", "Alt+N", "Alt+P",
                                    "Alt+R", "Alt+S"}));
        // Alt+P reaches the page count.
        QTest::keyClick(Compare(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("PagesEdit", Compare()));
    }

    void theInputsLineTakesTwoLinesAtMost()
    {
        QVERIFY(Open());
        QTemporaryDir folder;
        QStringList names;
        for (int i = 1; i <= 4; ++i) {
            const QString name =
                QStringLiteral("catalogue-of-a-printer-with-a-name-long-enough-to-fill-a-line-%1.ini").arg(i);
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nService=Printer " + QByteArray::number(i)
                       + "\nBookCount=1\n[Book0]\nQuality=q\nBasePrice=1\nPricePerPage=0.01\n");
            file.close();
            Compare()->AskAddedCatalogueFileName = [added = file.fileName()](QWidget*) { return added; };
            Click("AddCatalogueButton", Compare());
            names << name;
        }
        QVERIFY(closer_->seen.isEmpty());
        auto* label = Control<QLabel>("InputsLabel", Compare());
        const int line = label->fontMetrics().lineSpacing();
        for (const int width : {600, 2400}) {
            Compare()->resize(width, 600);
            Compare()->layout()->activate();
            QVERIFY2(label->height() < 3 * line, qPrintable(QString::number(label->height())));
            // Cut short, the whole line is its tooltip and a screen reader's description.
            const QString whole =
                label->accessibleDescription().isEmpty() ? label->text() : label->accessibleDescription();
            for (const QString& name : names)
                QVERIFY2(whole.contains(name), qPrintable(whole));
            if (width == 600) {
                QVERIFY(label->text().endsWith(u'\u2026'));
                QVERIFY(whole.startsWith(label->text().chopped(1)));
                QVERIFY(label->toolTip().contains(names.constLast()));
            }
        }
        QVERIFY(!label->text().endsWith(u'\u2026'));
        QVERIFY(label->toolTip().isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestCompareView)
#include "tst_compareview.moc"
