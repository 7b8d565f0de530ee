// The main window's designed look: every control's place, size, text, font and colour at
// 96 dpi, and the tab order.

#include "common/WindowTestMain.h"
#include "platform/widgets/Application.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

using namespace vopra;

// Checks one main window against tables of expected values; the window is built before the first
// test, shared by all of them and destroyed after the last. For the table-driven tests, Qt Test
// calls the function ending in _data once, then runs its namesake for each row added. Tests run in
// the order they are declared, so the layout is read from a window not yet shown. The maximise
// test is the first to show it, and hides it again for those that follow.
class TestMainLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        application_ = std::make_unique<TApplication>();
        form_ = std::make_unique<TMainForm>();
    }
    void cleanupTestCase()
    {
        form_.reset();
        application_.reset();
    }

    void controlsSitWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("readOnly");
        const QColor text(Qt::black);
        const QColor blue(0, 0, 255), green(0, 128, 0), red(255, 0, 0), maroon(128, 0, 0);
        // The control's name doubles as the row's tag, so a failure report says which control is
        // off. Values must be streamed in the order and types of the columns added above. readOnly
        // is compared for line edits alone.
        auto row = [](const char* name, const char* parent, QRect r, const char* caption, bool bold,
                      QColor color, bool readOnly = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << r
                                << QString::fromLatin1(caption) << bold << color << readOnly;
        };
        row("Label17", "MainForm", {12, 8, 72, 13}, "Book Format", true, text);
        row("Label18", "MainForm", {12, 287, 340, 13},
            "*Standard Paperback selection is not available for national distribution.", false, text);
        row("Label19", "MainForm", {290, 5, 54, 13}, "Book Size", true, text);
        row("Label20", "MainForm", {290, 70, 69, 13}, "Book Pricing", true, text);
        row("Label1", "MainForm", {290, 221, 69, 13}, "Book Pricing", true, text);
        row("Button1", "MainForm", {12, 304, 75, 25}, "Previous", false, text);
        row("Button2", "MainForm", {93, 304, 75, 25}, "Next", false, text);
        // For panels the caption and colour just fill the columns: their branch in the test
        // compares neither.
        row("Panel1", "MainForm", {12, 27, 266, 257}, "", false, text);
        row("Panel2", "MainForm", {290, 27, 200, 40}, "", false, text);
        row("Panel3", "MainForm", {290, 89, 200, 122}, "", false, text);
        row("Button3", "MainForm", {335, 304, 75, 25}, "About", false, text);
        row("Button4", "MainForm", {416, 304, 75, 25}, "Close", false, text);
        row("Panel4", "MainForm", {290, 240, 200, 41}, "", false, text);
        row("Button5", "MainForm", {254, 304, 75, 25}, "Calculate", false, text);

        row("Label12", "Panel1", {94, 11, 28, 13}, "Index", false, text);
        row("Edit10", "Panel1", {129, 8, 25, 21}, "Edit1", false, text, true);
        row("Label2", "Panel1", {82, 40, 40, 13}, "Quality*", false, text);
        row("Edit1", "Panel1", {129, 37, 121, 21}, "Edit1", false, text, true);
        row("Label3", "Panel1", {98, 67, 24, 13}, "Style", false, text);
        row("Edit2", "Panel1", {129, 64, 88, 21}, "Edit1", false, text, true);
        row("Label4", "Panel1", {97, 94, 25, 13}, "Color", false, text);
        row("Edit3", "Panel1", {129, 91, 88, 21}, "Edit1", false, text, true);
        row("Label5", "Panel1", {66, 121, 56, 13}, "Paper Color", false, text);
        row("Edit4", "Panel1", {129, 118, 88, 21}, "Edit1", false, text, true);
        row("Label6", "Panel1", {57, 148, 65, 13}, "Paper Weight", false, text);
        row("Edit5", "Panel1", {129, 145, 60, 21}, "Edit1", false, text, true);
        row("Label7", "Panel1", {72, 175, 50, 13}, "Paper Size", false, text);
        row("Edit6", "Panel1", {129, 172, 88, 21}, "Edit1", false, text, true);
        row("Label8", "Panel1", {73, 202, 49, 13}, "Base Price", false, text);
        row("Edit7", "Panel1", {129, 199, 60, 21}, "Edit1", false, text, true);
        row("Label9", "Panel1", {13, 229, 109, 13}, "Price Per Page (> 100)", false, text);
        row("Edit8", "Panel1", {129, 226, 60, 21}, "Edit1", false, text, true);

        row("Label10", "Panel2", {15, 11, 82, 13}, "Number of Pages", false, text);
        row("SpinEdit1", "Panel2", {103, 8, 50, 22}, "100", false, text);

        row("Label11", "Panel3", {41, 12, 58, 13}, "Base Price", true, text);
        row("Edit9", "Panel3", {108, 9, 60, 21}, "Edit1", true, text, true);
        row("Label14", "Panel3", {5, 39, 95, 13}, "Distribution Fees", true, blue);
        row("Edit11", "Panel3", {108, 36, 60, 21}, "Edit1", true, blue, true);
        row("Label13", "Panel3", {40, 66, 59, 13}, "Vopra Share", true, green);
        row("Edit12", "Panel3", {108, 63, 60, 21}, "Edit1", true, green, true);
        row("Label15", "Panel3", {40, 93, 60, 13}, "Your Make", true, red);
        row("Edit13", "Panel3", {108, 90, 60, 21}, "Edit1", true, red, true);

        row("Label21", "Panel4", {40, 12, 59, 13}, "Book Price", true, maroon);
        // The one Edit row that leaves readOnly at false. Its right end, 108 + 60 = 168, is where
        // SpinButton1 starts.
        row("Edit14", "Panel4", {108, 8, 60, 21}, "$5.99", true, maroon);
        row("SpinButton1", "Panel4", {168, 7, 20, 25}, "", false, text);
    }
    void controlsSitWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(QColor, color);
        QFETCH(bool, readOnly);
        // The search covers the whole tree below the form and geometry is relative to the parent,
        // so without the parent check a control moved to another panel could still pass.
        auto* control = form_->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Sized to the caption in the font at hand; the designed edge stays put.
            QCOMPARE(label->width(), label->sizeHint().width());
            // QRect::right() is left + width - 1. For a right-aligned caption listed as {73, 202,
            // 49, 13} the edge to keep is 121, so one that comes out 52 wide must start at x = 70.
            if (label->alignment() & Qt::AlignRight)
                QCOMPARE(label->geometry().right(), geometry.right());
            else
                QCOMPARE(label->x(), geometry.x());
            QCOMPARE(label->y(), geometry.y());
            QCOMPARE(label->height(), geometry.height());
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        QCOMPARE(control->font().bold(), bold);
        // QFontInfo reports the font actually resolved, so this gives pixels even where the font
        // was requested in points.
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 11);
        // The order of the casts matters: QLabel derives from QFrame, so the panel branch must
        // come after the label one. A control that matches none of them is checked for parent,
        // geometry and font alone.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->palette().color(QPalette::WindowText), color);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->palette().color(QPalette::Text), color);
            QCOMPARE(edit->isReadOnly(), readOnly);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->icon().actualSize(QSize(16, 16)), QSize(16, 16));
            // Qt turns autoDefault on by itself for buttons inside a QDialog; with either flag
            // set, Enter pressed in a field could click a button.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        } else if (auto* panel = qobject_cast<QFrame*>(control)) {
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Sunken);
            QCOMPARE(panel->lineWidth(), 1);
            QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
        }
    }

    void windowHasItsDesignedSettings()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Vopra Calculator"));
        QCOMPARE(form_->size(), QSize(507, 341));
        QCOMPARE(form_->minimumSize(), QSize(507, 341));
        QCOMPARE(form_->maximumSize(), QSize(507, 341));
        // This is the family the system resolved, not the one requested, so the check fails where
        // another font stands in for Tahoma.
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(QFontInfo(form_->font()).pixelSize(), 11);
    }

    // As a title bar's maximise button asks: Qt's own title bar on Wayland offers one even for a
    // window of fixed size.
    void aFixedSizeWindowIsNeverMaximised()
    {
        // windowHandle() is null until the native window exists, so the form must be shown before
        // a state is requested on it.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->windowHandle()->setWindowStates(Qt::WindowMaximized);
        // The compositor answers in its own time; the window must come back to its state and size.
        QVERIFY(QTest::qWaitFor([&] {
            // qWaitFor keeps processing events and calls this again until it returns true or the
            // wait times out. The QWindow and the widget each keep a state and a size, so both are
            // tested: one could be restored while the other lags.
            return !(form_->windowHandle()->windowStates() & Qt::WindowMaximized) && !form_->isMaximized()
                   && form_->size() == QSize(507, 341) && form_->windowHandle()->size() == QSize(507, 341);
        }));
        form_->hide();
    }

    // Walks Qt's focus chain instead of sending Tab keys, so the window needs neither focus nor to
    // be visible.
    void tabVisitsTheControlsInDesignedOrder()
    {
        // Twenty stops, with Button1 repeated at the end to prove that the ring closes. Edit10
        // comes after Edit8 though it sits at the top of its panel, and SpinButton1's arrows are
        // absent, so Tab must pass over them.
        const QStringList expected{"Button1", "Button2", "Edit1",  "Edit2",  "Edit3",   "Edit4",
                                   "Edit5",   "Edit6",   "Edit7",  "Edit8",  "Edit10",  "SpinEdit1",
                                   "Edit9",   "Edit11",  "Edit12", "Edit13", "Button3", "Button4",
                                   "Edit14",  "Button5", "Button1"};
        QStringList chain;
        QWidget* w = form_->findChild<QWidget*>(QStringLiteral("Button1"));
        // Bounded by the expected length, not by a return to Button1, so an extra or absent stop
        // shows as a mismatch between the lists.
        for (int i = 0; i < expected.size(); ++i) {
            chain << w->objectName();
            // The ring also holds widgets where Tab would not stop, such as labels and panels, and
            // these are skipped. One step is taken before testing, or w would stay on the stop
            // just recorded.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w == form_.get());
        }
        QCOMPARE(chain, expected);
    }

    // Each field is named by the caption beside it; the price arrows by what they do.
    void screenReadersNameEachFieldByItsCaption_data()
    {
        QTest::addColumn<QString>("path"); // objectNames from the window down
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        // The role defaults to editable text, so that is what SpinEdit1 must report too, not a
        // spin box.
        auto row = [](const char* path, const char* name,
                      QAccessible::Role role = QAccessible::EditableText) {
            QTest::newRow(path) << QString::fromLatin1(path) << QString::fromLatin1(name) << role;
        };
        row("Edit10", "Index");
        row("Edit1", "Quality*");
        row("Edit2", "Style");
        row("Edit3", "Color");
        row("Edit4", "Paper Color");
        row("Edit5", "Paper Weight");
        row("Edit6", "Paper Size");
        row("Edit7", "Base Price");
        row("Edit8", "Price Per Page (> 100)");
        row("SpinEdit1", "Number of Pages");
        row("Edit9", "Base Price");
        row("Edit11", "Distribution Fees");
        row("Edit12", "Vopra Share");
        row("Edit13", "Your Make");
        row("Edit14", "Book Price");
        row("SpinButton1/UpButton", "Increase price", QAccessible::Button);
        row("SpinButton1/DownButton", "Decrease price", QAccessible::Button);
        row("Label8", "Base Price", QAccessible::StaticText);
        row("Button1", "Previous", QAccessible::Button);
        // The panels group their fields, unnamed: screen readers take a frame for a window.
        row("Panel1", "", QAccessible::Grouping);
        row("Panel2", "", QAccessible::Grouping);
        row("Panel3", "", QAccessible::Grouping);
        row("Panel4", "", QAccessible::Grouping);
    }
    void screenReadersNameEachFieldByItsCaption()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QObject* control = form_.get();
        // "SpinButton1/UpButton" takes two steps, the second search starting at SpinButton1, so
        // the row also proves that the button sits inside it. A step that finds nothing leaves
        // null, which later steps pass on to the check below.
        for (const QString& step : path.split(u'/'))
            control = control ? control->findChild<QWidget*>(step) : nullptr;
        QVERIFY2(control, qPrintable(path));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->role(), role);
    }

private:
    // Declared before form_ because members are destroyed in reverse order: the form goes first
    // even if cleanupTestCase has not run.
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<TMainForm> form_;
};

VOPRA_WINDOW_TEST_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
