// The program's keys wherever the keyboard is: F3 (Compare Formats), F4 (Author Copies), F5 (Book
// Size), Ctrl+O (Open Catalogue…), Ctrl+N (New Catalogue…) and Ctrl+E (Edit Catalogue…) in every
// window, and Shift+F10 and the Menu key opening the context menu of the focused control in each
// window. The catalogues are written by the test.

#include "common/Catalogues.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/BookSizeUnit.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace vopra;

namespace {

const QByteArray MainCatalogue = CatalogueText()
                                     .Format("Quality=Standard\nBasePrice=4.5\nPricePerPage=0.012")
                                     .Format("Quality=Premium\nBasePrice=8.25\nPricePerPage=0.02");

// Counts the menus that pop up while it lives.
class TMenusShown : public QObject {
public:
    TMenusShown() { QApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
            ++count;
        return false;
    }
};

} // namespace

class TestKeyboard : public MainWindowFixture {
    Q_OBJECT

    TScratchDir dir_;

    TCompareForm* Compare() { return Window<TCompareForm>(); }
    TAuthorCopiesForm* Copies() { return Window<TAuthorCopiesForm>(); }
    TBookSizeForm* BookSize() { return Window<TBookSizeForm>(); }
    TCatalogueEditorForm* Editor() { return Window<TCatalogueEditorForm>(); }

    // The window named, opened from the main window by its key, with the keyboard.
    QWidget* Shown(const QString& name)
    {
        if (name == u"Compare")
            return OpenWindow<TCompareForm>(Qt::Key_F3) ? Compare() : nullptr;
        if (name == u"Author Copies")
            return OpenWindow<TAuthorCopiesForm>(Qt::Key_F4) ? Copies() : nullptr;
        if (name == u"Book Size")
            return OpenWindow<TBookSizeForm>(Qt::Key_F5) ? BookSize() : nullptr;
        if (name == u"Catalogue Editor") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
            return Editor() && QTest::qWaitForWindowExposed(Editor())
                           && (WindowSystemActivates() || ActivateWindow(Editor()))
                       ? Editor()
                       : nullptr;
        }
        return MainForm;
    }
    // The main window's action that `key` is the shortcut of.
    static QAction* ActionOf(const QString& key)
    {
        const char* name = key == u"F3"       ? "CompareFormatsAction"
                           : key == u"F4"     ? "AuthorCopiesAction"
                           : key == u"F5"     ? "BookSizeAction"
                           : key == u"Ctrl+N" ? "NewCatalogueAction"
                           : key == u"Ctrl+E" ? "EditCatalogueAction"
                                              : "OpenCatalogueAction";
        return MainForm->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Presses `key` in `widget` as the keyboard does.
    static void Press(QWidget* widget, const QString& key)
    {
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
    }
    // The entries of the context menu that `open` pops up, which is closed again, and how many
    // menus it popped up in all (each closed as it shows); "no menu" where none does.
    static QStringList MenuOpenedBy(const std::function<void()>& open, int* menus)
    {
        QStringList items;
        bool seen = false;
        TMenusShown shown;
        // A window's menu runs its own loop, a field's pops up without one: looked for from the
        // event loop either way.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            if (!seen) {
                seen = true;
                for (const QAction* action : menu->actions()) {
                    if (!action->isSeparator())
                        items << action->text();
                }
            }
            menu->close();
        });
        poll.start();
        open();
        const bool opened = QTest::qWaitFor([&] { return seen; }, 2000);
        // A second menu would pop up as the first closes.
        const bool closed = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000);
        *menus = closed ? shown.count : -1;
        if (!opened)
            return {QStringLiteral("no menu")};
        return items;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.Entered()); }
    void init()
    {
        ResetProgram();
        QVERIFY(Start(dir_.Place(QStringLiteral("main.ini"), MainCatalogue)));
    }
    void cleanup() { Stop(); }

    void theMainWindowsKeysWorkInEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        for (const char* window : {"main", "Compare", "Author Copies", "Book Size", "Catalogue Editor"}) {
            for (const char* key : {"F3", "F4", "F5", "Ctrl+O", "Ctrl+N", "Ctrl+E"})
                QTest::addRow("%s in %s", key, window) << window << key;
        }
    }
    void theMainWindowsKeysWorkInEveryWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QWidget* pressedIn = Shown(window);
        QVERIFY(pressedIn);
        closer_->seen.clear();
        QAction* action = ActionOf(key);
        QVERIFY(action);
        // In the window that the key opens, already open and active, only the count of the
        // action's triggers tells that the key reached it.
        QSignalSpy triggered(action, &QAction::triggered);
        Press(QApplication::focusWidget(), key);
        QCOMPARE(triggered.count(), 1);
        if (key == u"Ctrl+O" || key == u"Ctrl+N") {
            // The catalogue's dialog, over the window the key was pressed in.
            QVERIFY(QTest::qWaitFor([&] { return !closer_->seen.isEmpty(); }, 2000));
            QCOMPARE(closer_->seen.front().title,
                     key == u"Ctrl+O" ? QStringLiteral("Open Catalogue") : QStringLiteral("New Catalogue"));
            QCOMPARE(closer_->seen.front().owner, pressedIn);
            return;
        }
        QWidget* opened = key == u"F3"   ? static_cast<QWidget*>(Compare())
                          : key == u"F4" ? static_cast<QWidget*>(Copies())
                          : key == u"F5" ? static_cast<QWidget*>(BookSize())
                                         : static_cast<QWidget*>(Editor());
        if (key == u"Ctrl+E")
            QCOMPARE(Editor()->FileName(), dir_.filePath(QStringLiteral("main.ini")));
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        if (WindowSystemActivates())
            QVERIFY(QTest::qWaitForWindowActive(opened));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Over a menu popped up or a modal box, the keys go to it: the window's own keys do nothing
    // until it closes.
    void theKeysDoNothingOverAMenuOrAModalBox_data()
    {
        QTest::addColumn<bool>("menu"); // a context menu, else a modal message box
        QTest::addColumn<QString>("key");
        for (const bool menu : {true, false}) {
            for (const char* key : {"F3", "F4", "F5", "Ctrl+O", "Ctrl+N", "Ctrl+E"})
                QTest::addRow("%s over a %s", key, menu ? "context menu" : "modal box") << menu << key;
        }
    }
    void theKeysDoNothingOverAMenuOrAModalBox()
    {
        QFETCH(bool, menu);
        QFETCH(QString, key);
        QWidget* compare = Shown(QStringLiteral("Compare"));
        QVERIFY(compare);
        // The box stays open for the keys; nothing modal is expected to open.
        closer_.reset();
        bool asked = false;
        MainForm->AskCatalogueFileName = [&asked](QWidget*) {
            asked = true;
            return QString();
        };
        QAction* action = ActionOf(key);
        QVERIFY(action);
        QSignalSpy triggered(action, &QAction::triggered);
        QWidget* over = nullptr;
        QMenu popup(compare);
        popup.addAction(QStringLiteral("Entry"));
        QMessageBox box(QMessageBox::Information, QStringLiteral("Box"), QStringLiteral("Text"),
                        QMessageBox::Ok, compare);
        if (menu) {
            popup.popup(compare->mapToGlobal(QPoint(20, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(&popup));
            QCOMPARE(QApplication::activePopupWidget(), &popup);
            over = &popup;
        } else {
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QVERIFY(ActivateWindow(&box));
            over = &box;
        }
        Press(over, key);
        QCOMPARE(triggered.count(), 0);
        QVERIFY(!asked);
        QVERIFY(!Copies());
        QVERIFY(!BookSize());
        QVERIFY(!Editor());
        QVERIFY(over->isVisible());
    }

    void shiftF10AndTheMenuKeyOpenTheContextMenu_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("menuKey");        // the Menu key, else Shift+F10
        QTest::addColumn<QStringList>("entries"); // that the menu holds, among others
        const QStringList mainMenu{
            QStringLiteral("Compare Formats\u2026"), QStringLiteral("Author Copies\u2026"),
            QStringLiteral("Book Size\u2026"),       QStringLiteral("Copy Split"),
            QStringLiteral("Open Catalogue\u2026"),  QStringLiteral("New Catalogue\u2026"),
            QStringLiteral("Edit Catalogue\u2026")};
        // On the current row, one of the added catalogue's.
        const QStringList tableMenu{QStringLiteral("&Copy"), QStringLiteral("&Add Catalogue\u2026"),
                                    QStringLiteral("&Edit Shop"), QStringLiteral("&Remove Shop")};
        for (const bool menuKey : {false, true}) {
            const char* key = menuKey ? "Menu" : "Shift+F10";
            QTest::addRow("%s on a button of the main window", key) << "main"
                                                                    << "Button1" << menuKey << mainMenu;
            QTest::addRow("%s in the Compare window's table", key) << "Compare"
                                                                   << "FormatTable" << menuKey << tableMenu;
            // A field's own menu.
            QTest::addRow("%s in a field of the Author Copies window", key)
                << "Author Copies"
                << "CopiesEdit" << menuKey << QStringList{QStringLiteral("Select All")};
        }
    }
    void shiftF10AndTheMenuKeyOpenTheContextMenu()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(bool, menuKey);
        QFETCH(QStringList, entries);
        QWidget* shown = Shown(window);
        QVERIFY(shown);
        auto* focused = shown->findChild<QWidget*>(control);
        QVERIFY(focused);
        if (window == u"Compare") {
            const QString shop = dir_.Place(QStringLiteral("shop.ini"), ShopCatalogue);
            Compare()->AskAddedCatalogueFileName = [shop](QWidget*) { return shop; };
            Click("AddCatalogueButton", Compare());
            TCompareModel* model = Compare()->Model();
            int row = 0;
            while (row < model->rowCount() && model->CatalogueAt(row) == 0)
                ++row;
            QVERIFY(row < model->rowCount());
            auto* table = static_cast<QTableView*>(focused);
            // Where the keyboard is: on a column shown.
            table->setCurrentIndex(model->index(row, model->SectionOf(TCompareModel::YouColumn)));
        }
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        int menus = 0;
        const QStringList items = MenuOpenedBy(
            [&] {
                if (menuKey) {
                    // As the platform reports the Menu key: to the window, which hands it on to the
                    // focused control.
                    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                    QApplication::sendEvent(shown->windowHandle(), &event);
                } else {
                    QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier);
                }
            },
            &menus);
        QCOMPARE(menus, 1);
        for (const QString& entry : entries)
            QVERIFY2(std::any_of(items.begin(), items.end(),
                                 [&](const QString& item) { return item.startsWith(entry); }),
                     qPrintable(entry + QStringLiteral(" not in ") + items.join(QStringLiteral(", "))));
        QVERIFY(closer_->seen.isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
