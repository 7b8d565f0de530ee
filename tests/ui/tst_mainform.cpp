// The main window's behaviour, driven through its real controls and events. The window reads
// tst_mainform.ini beside this executable: three formats, format 0 priced 4.5 + 0.012 a page.

#include "common/MainWindowFixture.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinEdit.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace vopra;

// Drives the main window through the pointer, keys and accessibility actions, then compares the
// texts of its fields and the global CurrentTotal with hand-worked amounts. QtTest runs init and
// cleanup around each test and each data row, so a test may replace Catalogue or leave text half
// typed without affecting the next. Two inputs feed the split: the page count, which recomputes as
// it is typed, and the price, which counts only once Calculate takes it. Dialogs that open are
// recorded in closer_->seen, so an empty list there means that nothing was reported.
class TestMainForm : public MainWindowFixture {
    Q_OBJECT

    QStringList SplitTexts()
    {
        // The order matters: print cost, distribution, the 20 % share, the 80 % share, and last
        // the price. The bad price test compares the first four alone and relies on the price
        // being the fifth.
        return {Text("Edit9"), Text("Edit11"), Text("Edit12"), Text("Edit13"), Text("Edit14")};
    }
    QStringList FormatTexts()
    {
        // Edit10 is the index of the format shown. Base price and price per page come last, from
        // Edit7 and Edit8.
        return {Text("Edit10"), Text("Edit1"), Text("Edit2"), Text("Edit3"), Text("Edit4"),
                Text("Edit5"),  Text("Edit6"), Text("Edit7"), Text("Edit8")};
    }
    TSpinEdit* Pages() { return Control<TSpinEdit>("SpinEdit1"); }
    TSpinButton* PriceArrows() { return Control<TSpinButton>("SpinButton1"); }
    // Enters the page count the way a keyboard user does, because arriving by Tab selects the old
    // count and the next key then replaces it. Tests that type a count depend on that selection.
    void FocusPagesByTab()
    {
        Control("Edit10")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A failed QCOMPARE returns from this helper alone. The failure is recorded, but the
        // calling test goes on to its next line.
        QCOMPARE(QApplication::focusWidget(), Pages());
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes before Start, so that the window is built on fresh globals. If Start
        // fails, QtTest skips the test function itself.
        ResetProgram();
        QVERIFY(Start());
    }
    void cleanup() { Stop(); }

    void startupShowsTheFirstFormatAndItsSplit()
    {
        QCOMPARE(FormatTexts(), (QStringList{"0", "Standard", "Paperback", "Black & White", "White", "50#",
                                             "6 x 9", "$4.50", "$0.012"}));
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("100"));
        // At 5.99 and 100 pages distribution takes half, 2.995, shown as 3.00. After the print
        // cost of 4.50 the rest is 5.99 - 2.995 - 4.50 = -1.505, divided into 20 %, -0.301, and 80
        // %, -1.204.
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$03.00", "-$00.30", "-$01.20", "$05.99"}));
        QCOMPARE(Catalogue.PriceDate, QStringLiteral("test prices"));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("Button1"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Button2 goes forward and Button1 back, and the index stops at either end instead of
    // wrapping. With three formats the third N stays at 2 and the third P stays at 0; with one
    // format it never leaves 0.
    void previousAndNextClampAndAlwaysRefresh_data()
    {
        QTest::addColumn<int>("formats");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("one format") << 1 << "NNPP" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("three formats") << 3 << "NNNPPP" << QStringList{"1", "2", "2", "1", "0", "0"};
    }
    void previousAndNextClampAndAlwaysRefresh()
    {
        QFETCH(int, formats);
        QFETCH(QString, presses);
        QFETCH(QStringList, indexes);
        Catalogue = TCatalogue{};
        // Only the counts are set and no format is filled in, since the index is held within the
        // counts.
        Catalogue.BookCount = formats;
        Catalogue.FormatCount = formats;
        QStringList seen;
        for (QChar press : presses) {
            // A typed price that Calculate has not taken is discarded by every refresh.
            TypeOverPrice(QStringLiteral("7"));
            Click(press == u'N' ? "Button2" : "Button1");
            seen << Text("Edit10");
            // Checked after every press, also those where the index could not move: the 7 has
            // given way to the last calculated price there too.
            QCOMPARE(Text("Edit14"), QStringLiteral("$05.99"));
        }
        QCOMPARE(seen, indexes);
        QCOMPARE(CurrentTotal, 5.99);
    }

    // At the starting 100 pages the base price covers the whole print cost, so Edit9 shows the
    // same 8.25 as the format's own field, padded to two digits.
    void otherFormatsAreShownWithTheirPrices()
    {
        Click("Button2");
        QCOMPARE(FormatTexts(), (QStringList{"1", "Premium", "Hardcover", "Full Color", "Cream", "70#",
                                             "8.5 x 11", "$8.25", "$0.020"}));
        QCOMPARE(Text("Edit9"), QStringLiteral("$08.25"));
    }

    void emptyCatalogueShowsNoFormat()
    {
        Catalogue = TCatalogue{};
        Click("Button2");
        Click("Button1");
        QCOMPARE(Catalogue.BookIndex, 0);
        // Nine empty strings, one for each field of FormatTexts, the index included.
        QCOMPARE(FormatTexts(), QStringList(9, QString()));
        // Distribution and price depend on the price alone, so they remain. The print cost and the
        // two shares need a format and are blank.
        QCOMPARE(SplitTexts(), (QStringList{"", "$03.00", "", "", "$05.99"}));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Dollar signs are dropped wherever they stand, so "$1$2.5" reads as 12.5: half is 6.25, and
    // 12.5 - 6.25 - 4.50 = 1.75 gives 0.35 and 1.40. A negative price is taken as it is: -3 + 1.5
    // - 4.50 = -6 gives -1.20 and -4.80. A number too small for a double becomes zero without a
    // message, while one too large is an error, as the bad price rows show.
    void calculateTakesTheTypedPrice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("split");
        QTest::newRow("dollars anywhere")
            << "$1$2.5" << 12.5 << QStringList{"$04.50", "$06.25", "$00.35", "$01.40", "$12.50"};
        QTest::newRow("negative") << "-3" << -3.0
                                  << QStringList{"$04.50", "-$01.50", "-$01.20", "-$04.80", "-$03.00"};
        QTest::newRow("too small") << "1e-400" << 0.0
                                   << QStringList{"$04.50", "$00.00", "-$00.90", "-$03.60", "$00.00"};
    }
    void calculateTakesTheTypedPrice()
    {
        QFETCH(QString, typed);
        QFETCH(double, total);
        QFETCH(QStringList, split);
        TypeOverPrice(typed);
        Click("Button5");
        QCOMPARE(CurrentTotal, total);
        QCOMPARE(SplitTexts(), split);
        QVERIFY(closer_->seen.isEmpty());
    }

    // The message quotes the text after its dollar signs are removed, which is why "$$" is
    // reported as an empty pair of quotes.
    void calculateReportsABadPriceAndChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "abc"
                                      << "'abc' is not a valid floating point value.";
        QTest::newRow("only dollars") << "$$"
                                      << "'' is not a valid floating point value.";
        QTest::newRow("beyond a double") << "1e400"
                                         << "Floating point overflow.";
    }
    void calculateReportsABadPriceAndChangesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Taken before the price is typed, as the split that must survive the failed calculation.
        const QStringList before = SplitTexts();
        TypeOverPrice(typed);
        Click("Button5");
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message);
        QCOMPARE(closer_->seen.front().title, application_->Title);
        QCOMPARE(CurrentTotal, 5.99);
        QCOMPARE(Text("Edit14"), typed);
        // The fifth text is left out because Edit14 keeps what was typed, so that the user can
        // correct it.
        QCOMPARE(SplitTexts().mid(0, 4), before.mid(0, 4));
        // The window stays usable.
        Click("Button2");
        QCOMPARE(Text("Edit10"), QStringLiteral("1"));
    }

    // Neither key acts as a default or cancel button here: the 7 stays in the field untaken and
    // the window stays open.
    void enterDoesNotCalculateAndEscapeDoesNotClose()
    {
        TypeOverPrice(QStringLiteral("7"));
        QTest::keyClick(Control("Edit14"), Qt::Key_Return);
        QTest::keyClick(Control("Edit14"), Qt::Key_Escape);
        QCOMPARE(CurrentTotal, 5.99);
        QCOMPARE(Text("Edit14"), QStringLiteral("7"));
        QVERIFY(MainForm->isVisible());
    }

    void priceArrowsStepTheSalePrice()
    {
        TTimerSpeedButton* down = PriceArrows()->DownButton();
        TTimerSpeedButton* up = PriceArrows()->UpButton();
        // The arrows step CurrentTotal and not the text in the field, so each starting price has
        // to be taken by Calculate first.
        TypeOverPrice(QStringLiteral("0"));
        Click("Button5");
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(CurrentTotal, 0.0);
        // Minus zero compares equal to 0.0, so the line above would let it pass; only the sign bit
        // tells them apart.
        QVERIFY(!std::signbit(CurrentTotal));
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$00.00", "-$00.90", "-$03.60", "$00.00"}));

        // Less than a cent is left, so a full step would reach -0.005; the result stops at zero.
        TypeOverPrice(QStringLiteral("0.005"));
        Click("Button5");
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(CurrentTotal, 0.0);

        // A price already below zero can still be stepped up by a cent, from -3.00 to -2.99, and
        // is not lifted to zero.
        TypeOverPrice(QStringLiteral("-3"));
        Click("Button5");
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(Text("Edit14"), QStringLiteral("-$02.99"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // The 7 was never calculated, so the step starts from 5.99 and the field shows 6.00, not 7.01.
    // Focus stays in the price although the arrow was clicked.
    void aPriceArrowLeavesTheFocusWhereItWas()
    {
        TypeOverPrice(QStringLiteral("7"));
        QTest::mouseClick(PriceArrows()->UpButton(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>("Edit14"));
        QCOMPARE(Text("Edit14"), QStringLiteral("$06.00"));
        QCOMPARE(CurrentTotal, 6.0);
    }

    void aScreenReaderPressesThePriceArrows()
    {
        QAccessibleActionInterface* up =
            QAccessible::queryAccessibleInterface(PriceArrows()->UpButton())->actionInterface();
        QAccessibleActionInterface* down =
            QAccessible::queryAccessibleInterface(PriceArrows()->DownButton())->actionInterface();
        QVERIFY(up && down);
        QCOMPARE(up->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Each action is one complete step: two take 5.99 to 6.01. The button must not be left
        // held down afterwards, which IsDown checks at the end.
        up->doAction(QAccessibleActionInterface::pressAction());
        up->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Text("Edit14"), QStringLiteral("$06.01"));
        down->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Text("Edit14"), QStringLiteral("$06.00"));
        QCOMPARE(CurrentTotal, 6.0);
        QVERIFY(!PriceArrows()->UpButton()->IsDown());
        QVERIFY(closer_->seen.isEmpty());
    }

    // Previous and Next have a screen reader say the new format (tst_screenreader hears it), and
    // change nothing else: without one, the window gains no object to say it with and no
    // control a description. (Qt hands no accessibility event on while nothing listens.)
    void previousAndNextAddNothingWithoutAScreenReader()
    {
        if (QAccessible::isActive())
            QSKIP("assistive technology listens to this test");
        // Compared as a list of pointers, so a child added, removed or replaced by the two clicks
        // would show.
        const QObjectList children = MainForm->children();
        Click("Button2");
        Click("Button1");
        QCOMPARE(Text("Edit10"), QStringLiteral("0"));
        QCOMPARE(MainForm->children(), children);
        for (const QWidget* control : MainForm->findChildren<QWidget*>())
            QVERIFY2(control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
    }

    // Up and Down in the Book Price press its arrows: a cent a press, the keyboard's own repeat
    // included, never below $00.00, the focus staying. Screen readers read the price as the
    // field's value (tst_screenreader hears each step spoken).
    void upAndDownInThePriceStepItAsItsArrowsDo()
    {
        QLineEdit* price = Control("Edit14");
        price->setFocus();
        QTest::keyPress(price, Qt::Key_Up);
        for (int i = 0; i < 2; ++i) {
            // The last argument marks the event as an auto-repeat. The first press and these two
            // make three steps, 5.99 to 6.02.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(price, &repeat);
        }
        QTest::keyRelease(price, Qt::Key_Up);
        QCOMPARE(Text("Edit14"), QStringLiteral("$06.02"));
        QTest::keyClick(price, Qt::Key_Down);
        QCOMPARE(CurrentTotal, 6.01);
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$03.00", "-$00.30", "-$01.20", "$06.01"}));
        QCOMPARE(QApplication::focusWidget(), price);

        TypeOverPrice(QStringLiteral("0.01"));
        Click("Button5");
        price->setFocus();
        // The first press reaches 0.00 from 0.01 and the second has to stay there, without turning
        // into minus zero.
        QTest::keyClick(price, Qt::Key_Down);
        QTest::keyClick(price, Qt::Key_Down);
        QCOMPARE(Text("Edit14"), QStringLiteral("$00.00"));
        QVERIFY(!std::signbit(CurrentTotal));
        QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(price)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue(), QVariant(0.0));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Counts below the minimum are priced as typed while the field has focus: 2 pages give 4.5 -
    // 98 * 0.012 = 3.324. The limits of 100 and 500 apply on leaving, so 600 shows 10.50 first and
    // then becomes 500 at 4.5 + 400 * 0.012 = 9.30.
    void typingAPageCountRecomputesAtEveryKey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("bases");
        QTest::addColumn<QString>("finalText");
        QTest::addColumn<QString>("finalBase");
        // 4.5 + (pages - 100) * 0.012
        QTest::newRow("2, 25, 250") << "250" << QStringList{"$03.32", "$03.60", "$06.30"} << "250"
                                    << "$06.30";
        QTest::newRow("6, 60, 600 then 500") << "600" << QStringList{"$03.37", "$04.02", "$10.50"} << "500"
                                             << "$09.30";
    }
    void typingAPageCountRecomputesAtEveryKey()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, bases);
        QFETCH(QString, finalText);
        QFETCH(QString, finalBase);
        FocusPagesByTab();
        QCOMPARE(Pages()->selectedText(), QStringLiteral("100"));
        QStringList seen;
        for (QChar key : keys) {
            QTest::keyClick(Pages(), key.toLatin1());
            seen << Text("Edit9");
        }
        QCOMPARE(seen, bases);
        QTest::keyClick(Pages(), Qt::Key_Tab);
        QCOMPARE(Text("SpinEdit1"), finalText);
        QCOMPARE(Text("Edit9"), finalBase);
    }

    // While typed, 7 pages cost 4.5 - 93 * 0.012 = 3.384. Going to Calculate leaves the field,
    // which raises the count to 100 before the price is taken, so the print cost is 4.50 again.
    void leavingForCalculateClampsFirst()
    {
        FocusPagesByTab();
        QTest::keyClicks(Pages(), QStringLiteral("7"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$03.38"));
        Click("Button5");
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("100"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$04.50"));
        QCOMPARE(CurrentTotal, 5.99);
    }

    // An empty field is priced as 100 pages, yet leaving it does not write 100 into it. The next
    // step counts from that minimum, giving 101 pages and 4.512.
    void anEmptiedFieldReadsAsTheMinimum()
    {
        FocusPagesByTab();
        QTest::keyClick(Pages(), Qt::Key_Backspace);
        QCOMPARE(Text("SpinEdit1"), QString());
        QCOMPARE(Text("Edit9"), QStringLiteral("$04.50"));
        QTest::keyClick(Pages(), Qt::Key_Tab);
        QCOMPARE(Text("SpinEdit1"), QString());
        QTest::mouseClick(Pages()->Button()->UpButton(), Qt::LeftButton);
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("101"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$04.51"));
    }

    // Typed letters are dropped, but pasted ones arrive. Text that is no number is priced as 100
    // pages, and Up steps from there to 101.
    void pastedTextIsNotFiltered()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        FocusPagesByTab();
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        QTest::keyClick(Pages(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("abc"));
        QCOMPARE(Text("Edit9"), QStringLiteral("$04.50"));
        QTest::keyClick(Pages(), Qt::Key_Up);
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("101"));
    }

    void enterSpaceAndLettersAreDropped()
    {
        FocusPagesByTab();
        // End drops the selection made by Tab, so the keys that follow meet an unselected 100.
        QTest::keyClick(Pages(), Qt::Key_End);
        QTest::keyClick(Pages(), Qt::Key_Return);
        QTest::keyClick(Pages(), Qt::Key_Space);
        QTest::keyClick(Pages(), 'a');
        QCOMPARE(Text("SpinEdit1"), QStringLiteral("100"));
        QCOMPARE(CurrentTotal, 5.99);
    }

    void stepsAtTheBoundsRecomputeNothing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::newRow("up at 500") << "500" << true;
        QTest::newRow("down at 100") << "100" << false;
    }
    void stepsAtTheBoundsRecomputeNothing()
    {
        QFETCH(QString, start);
        QFETCH(bool, up);
        // The count is set before the price is typed, since a recomputation caused by the new
        // count would overwrite the 7.
        Pages()->setText(start);
        // A recomputation would rewrite the typed price.
        TypeOverPrice(QStringLiteral("7"));
        TSpinButton* arrows = Pages()->Button();
        QTest::mouseClick(up ? arrows->UpButton() : arrows->DownButton(), Qt::LeftButton);
        QCOMPARE(Text("SpinEdit1"), start);
        QCOMPARE(Text("Edit14"), QStringLiteral("7"));
    }

    void aboutIsShownModally()
    {
        Click("Button3");
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().title, QStringLiteral("About"));
        // By the time the click returns the dialog has been shown, recorded and closed again.
        QVERIFY(!AboutForm->isVisible());
        QCOMPARE(Text("Edit14"), QStringLiteral("$05.99"));
    }

    void closingEndsTheLoop_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Close button") << false;
        QTest::newRow("close box") << true;
    }
    void closingEndsTheLoop()
    {
        QFETCH(bool, byCloseBox);
        // Queued before Run so that it fires once the event loop is running. Run returns only when
        // the loop ends, so both ways of closing have to end it.
        QTimer::singleShot(0, MainForm, [this, byCloseBox] {
            if (byCloseBox)
                MainForm->windowHandle()->close();
            else
                Click("Button4");
        });
        application_->Run();
        QVERIFY(!MainForm->isVisible());
        QVERIFY(closer_->seen.isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
