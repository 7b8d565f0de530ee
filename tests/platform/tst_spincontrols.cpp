/*
 * Tests the small arrow button that steps while it is held, the two-arrow button built from a pair
 * of them, and the numeric field that carries such a pair inside its right end. Input goes in as
 * simulated mouse and key events, and the results are read back from callbacks, text, focus,
 * accessibility interfaces and grabbed pixels. Repeats run on a fake timer that a test puts into
 * an arrow before pressing it and then advances by hand, so the step times are exact. Tests of the
 * field share one fixture, which records the value and sender of each change. Tests that check
 * focus first wait for their window to become active, since Qt reports no focus widget without an
 * active window.
 */
#include "common/ModalBoxCloser.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/TimerSpeedButton.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <memory>

using namespace vopra;

namespace {

// A repeat timer on a clock of its own: Advance lets time pass and fires whatever falls due, as a
// repeating QTimer would, so that a test holds an arrow for 650 ms without waiting.
class TFakeTimer : public TRepeatTimer {
public:
    // Begins a full countdown, whatever was left of an earlier one; now is left alone, so recorded
    // times run on across presses.
    void Start(int msec) override
    {
        active = true;
        interval = msec;
        dueIn = msec;
    }
    // Restarts the countdown as well, like QTimer::setInterval on a running timer. A handler that
    // shortens the interval during a tick therefore gets its next tick one new interval later.
    void SetInterval(int msec) override
    {
        interval = msec;
        dueIn = msec;
    }
    void Stop() override { active = false; }

    // Fires ticks one at a time at their exact moments instead of jumping to the end. With a first
    // delay of 400 and a handler that sets 100, Advance(650) ticks at 400, 500 and 600, then
    // leaves now at 650 and 50 ms to the next tick. The interval must be above zero, or an active
    // timer would keep the loop from ending.
    void Advance(int msec)
    {
        // Active is tested again on each round because the handler may call Stop; the time left
        // over then passes without ticks.
        while (active && dueIn <= msec) {
            msec -= dueIn;
            // The clock moves before the handler runs, so a handler that reads now sees the moment
            // its tick fell due.
            now += dueIn;
            // Rearmed before the callback, so that a Start or SetInterval made inside it has the
            // last word on the next due time.
            dueIn = interval;
            if (OnTimer)
                OnTimer();
        }
        // The remainder is shorter than the countdown, or the timer is stopped; the clock has to
        // move on either way, for a later release to be stamped correctly.
        now += msec;
        if (active)
            dueIn -= msec;
    }

    bool active = false;
    int interval = 0;
    int dueIn = 0;
    // Total time passed since this timer was made, in milliseconds; neither Start nor Stop resets
    // it.
    int now = 0;
};

// Hands the timer over to the arrow and returns a plain pointer for driving and inspecting it. The
// pointer does not own the timer and is good for as long as the arrow keeps it. Call this before
// the first press, so that the press starts the fake clock.
TFakeTimer* InstallFakeTimer(TTimerSpeedButton* arrow)
{
    auto timer = std::make_unique<TFakeTimer>();
    TFakeTimer* raw = timer.get();
    arrow->SetRepeatTimer(std::move(timer));
    return raw;
}

// Returns false if the window has not become active when Qt's wait times out, so callers wrap it
// in QVERIFY to stop there instead of failing later on a focus check.
bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The page-count field as the main window holds it, between two other controls in tab order.
struct TPageField {
    TPageField()
    {
        window.resize(200, 120);
        // The three controls are created in the order before, spin, after, which is also their tab
        // order: Tab from the first enters the field and Tab from the field reaches the last.
        before = new QLineEdit(&window);
        before->setGeometry(5, 5, 80, 21);
        spin = new TSpinEdit(&window);
        spin->setObjectName(QStringLiteral("SpinEdit1"));
        spin->setGeometry(103, 8, 50, 22);
        // The bounds come before the first value because a write is clamped to the bounds in force
        // at that moment.
        spin->MinValue = 100;
        spin->MaxValue = 500;
        spin->SetValue(100);
        // Attached after SetValue(100), so the initial write leaves no entry in changes. The value
        // is read back inside the handler, which records what the field reads as at the time of
        // the event.
        spin->OnChange = [this](QObject* Sender) {
            changes << spin->Value();
            senders << Sender;
        };
        after = new QLineEdit(&window);
        after->setGeometry(5, 60, 80, 21);
        // The arrows are looked up by object name among the field's descendants; renaming them
        // would leave null pointers here.
        up = spin->findChild<TTimerSpeedButton*>(QStringLiteral("UpButton"));
        down = spin->findChild<TTimerSpeedButton*>(QStringLiteral("DownButton"));
        // Without both arrows the timers stay null. A test that holds an arrow relies on them
        // being found, which spinEditArrowsSitInsideItsRightEnd checks.
        if (up && down) {
            upTimer = InstallFakeTimer(up);
            downTimer = InstallFakeTimer(down);
        }
    }

    // Enters by the keyboard rather than by setFocus on the field, because tabbing in selects the
    // whole text and the next typed character then replaces it.
    void TabIn()
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    }

    // Replaces the whole text as the user would: select all, then paste it or delete.
    void Replace(const QString& text)
    {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(spin, Qt::Key_Backspace);
        } else {
            // Pasting gets past the filter on typed keys, so this can put in text such as abc that
            // keyClicks could not.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Declared before the window, so that they outlive the field's handler.
    QList<qint32> changes;
    QList<QObject*> senders;
    QWidget window;
    // The window is the parent of these controls and deletes them, so the pointers must not be
    // deleted here or used after it.
    QLineEdit* before = nullptr;
    TSpinEdit* spin = nullptr;
    QLineEdit* after = nullptr;
    TTimerSpeedButton* up = nullptr;
    TTimerSpeedButton* down = nullptr;
    TFakeTimer* upTimer = nullptr;
    TFakeTimer* downTimer = nullptr;
};

} // namespace

// Each test declares its TApplication before its widgets, so that it is destroyed after them; keep
// that order in new tests.
class TestSpinControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so a decimal
    // separator changed by one typingFilter row does not reach the next.
    void init() { FormatSettings = TFormatSettings{}; }

    // The script: P/R press/release the left button over the arrow, X releases it away,
    // p/r press/release the right button, O/I move the pointer out/in, A<ms> lets time pass,
    // D/U check that the arrow shows sunk/raised.
    void arrowRepeats_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("steps");
        // The step belongs to the release, not the press: a plain click makes one step, stamped 0
        // because no time has passed.
        QTest::newRow("click") << "P D R U" << QList<int>{0};
        // Repeats come at 400 ms and then each 100 ms, and the release adds a last step at 650.
        QTest::newRow("hold 650 ms") << "P A650 D R U" << QList<int>{400, 500, 600, 650};
        // One millisecond short of the first repeat, so the single step is the one made by the
        // release.
        QTest::newRow("released just before the first repeat") << "P A399 R" << QList<int>{399};
        QTest::newRow("right button") << "p U A650 r U" << QList<int>{};
        // The right button must neither step nor disturb the hold: the repeat still comes at 400,
        // not 450, and the left release adds the step at 450.
        QTest::newRow("right button while the left is held") << "P A50 p r A400 R" << QList<int>{400, 450};
        // The timer keeps its rhythm while the pointer is outside, but the ticks at 500 and 600
        // make no step. The pointer is back at 650, so the tick at 700 counts, and so does the
        // release at 750.
        QTest::newRow("leave and return") << "P A450 O U A200 I D A100 R" << QList<int>{400, 700, 750};
        // A release outside makes no step and ends the repeat, so the 300 ms that follow add
        // nothing to the step at 400.
        QTest::newRow("released away") << "P A450 O X U A300" << QList<int>{400};
        QTest::newRow("click released away") << "P O X" << QList<int>{};
    }
    // Plays the script token by token and compares the clock times at which steps were made. A
    // failed check or an unknown token leaves the test at once, naming the token.
    void arrowRepeats()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, steps);
        TApplication app;
        TTimerSpeedButton arrow(TArrowGlyph::Up);
        arrow.resize(20, 12);
        arrow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&arrow));
        TFakeTimer* timer = InstallFakeTimer(&arrow);
        QList<int> made;
        QList<QObject*> senders;
        arrow.OnStep = [&](QObject* Sender) {
            // Stores the time of the step rather than a count, so a step that comes too early or
            // too late fails even when the number of steps is right.
            made << timer->now;
            senders << Sender;
        };
        const QPoint inside(10, 6);
        // Well outside the 20 by 12 arrow, whereas the point above lies within it.
        const QPoint away(40, 30);
        for (const QString& token : script.split(u' ')) {
            switch (token.at(0).unicode()) {
            case u'P': QTest::mousePress(&arrow, Qt::LeftButton, {}, inside); break;
            case u'R': QTest::mouseRelease(&arrow, Qt::LeftButton, {}, inside); break;
            case u'X': QTest::mouseRelease(&arrow, Qt::LeftButton, {}, away); break;
            case u'p': QTest::mousePress(&arrow, Qt::RightButton, {}, inside); break;
            case u'r': QTest::mouseRelease(&arrow, Qt::RightButton, {}, inside); break;
            case u'O': QTest::mouseMove(&arrow, away); break;
            case u'I': QTest::mouseMove(&arrow, inside); break;
            case u'A': timer->Advance(token.mid(1).toInt()); break;
            case u'D': QVERIFY2(arrow.IsDown(), qPrintable(token)); break;
            case u'U': QVERIFY2(!arrow.IsDown(), qPrintable(token)); break;
            default: QFAIL(qPrintable(QStringLiteral("bad token ") + token));
            }
        }
        QCOMPARE(made, steps);
        // Checked after the whole script: whichever way the hold ended, no timer may be left
        // running and the arrow may not stay sunk.
        QVERIFY(!timer->active);
        QVERIFY(!arrow.IsDown());
        for (QObject* sender : senders)
            QCOMPARE(sender, &arrow);
    }

    // The handler throws on the first repeat. The exception has to end the hold, or the ticks at
    // 500 and 600 would each report the same error again.
    void throwingStepStopsTheRepeatAndIsReportedOnce()
    {
        TApplication app;
        // Has to exist before the clock is advanced, because the error is reported from within
        // that call. Its seen list shows how many reports there were and what they said.
        ModalBoxCloser closer;
        TTimerSpeedButton arrow(TArrowGlyph::Down);
        arrow.resize(20, 14);
        arrow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&arrow));
        TFakeTimer* timer = InstallFakeTimer(&arrow);
        int calls = 0;
        bool fail = true;
        arrow.OnStep = [&](QObject*) {
            ++calls;
            if (fail)
                throw ERangeError(QStringLiteral("Range check error"));
        };

        QTest::mousePress(&arrow, Qt::LeftButton);
        timer->Advance(650);
        QCOMPARE(calls, 1);
        QVERIFY(!timer->active);
        QVERIFY(!arrow.IsDown());
        QCOMPARE(closer.seen.size(), 1);
        // The reported text is the exception's message with a full stop added.
        QCOMPARE(closer.seen.front().text, QStringLiteral("Range check error."));
        // The hold is already over, so this release must not count as a click and make a second
        // step.
        QTest::mouseRelease(&arrow, Qt::LeftButton);
        QCOMPARE(calls, 1);

        // The failure must not leave the arrow dead: an ordinary click steps again and adds no
        // report.
        fail = false;
        QTest::mouseClick(&arrow, Qt::LeftButton);
        QCOMPARE(calls, 2);
        QCOMPARE(closer.seen.size(), 1);
    }

    // The two sizes are those of the arrows in a 20 by 25 spin button, which differ in height and
    // so place the glyph differently.
    void glyphIsASolidTriangle_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QSize>("size");
        QTest::newRow("up arrow of a spin button") << true << QSize(20, 12);
        QTest::newRow("down arrow of a spin button") << false << QSize(20, 14);
    }
    void glyphIsASolidTriangle()
    {
        QFETCH(bool, up);
        QFETCH(QSize, size);
        TApplication app;
        TTimerSpeedButton arrow(up ? TArrowGlyph::Up : TArrowGlyph::Down);
        arrow.resize(size);
        const QImage image = arrow.grab().toImage();
        // Integer division gives the top left corner of the 7 by 4 glyph box. For 20 by 12 that is
        // 6,4, so the tip of the up arrow is at x 9, y 4 and its base covers x 6 to 12 at y 7.
        const int left = (size.width() - 7) / 2;
        const int top = (size.height() - 4) / 2;
        // Away from the bevel, black is exactly the triangle: rows 1, 3, 5, 7 wide from the tip.
        for (int y = 2; y < size.height() - 2; ++y) {
            for (int x = 2; x < size.width() - 2; ++x) {
                const int row = y - top;
                // Distance from the tip's row, which is also how far the row reaches to either
                // side of the middle column. The down arrow counts from the bottom: its row 0
                // gives 3, hence 7 pixels, and its row 3 gives 0, hence the single tip pixel.
                const int fromTip = up ? row : 3 - row;
                const bool inside = row >= 0 && row < 4 && qAbs(x - (left + 3)) <= fromTip;
                const bool black = image.pixelColor(x, y) == QColor(Qt::black);
                // Compares both ways, so a stray black pixel outside the triangle fails just as a
                // missing one inside does.
                QVERIFY2(black == inside, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    // The glyph is its artwork as Qt's SVG renderer drew it in the button, to the last bit: at
    // the design size and at the scales a screen may have, enabled and disabled, on the formats
    // of a window's backing store, wherever its box falls on the pixel grid.
    void glyphIsItsArtworkAtEveryScale_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<qreal>("opacity");
        for (const bool up : {true, false})
            for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
                for (const qreal opacity : {1.0, 0.4})
                    QTest::addRow("%s at %g, opacity %g", up ? "up" : "down", scale, opacity)
                        << up << scale << opacity;
    }
    // Paints the glyph and the SVG file onto two equal canvases and demands identical images, for
    // 2 formats and 16 positions in each data row.
    void glyphIsItsArtworkAtEveryScale()
    {
        QFETCH(bool, up);
        QFETCH(qreal, scale);
        QFETCH(qreal, opacity);
        // The artwork is read from the source tree, whose path is compiled in as VOPRA_SOURCE_DIR.
        QSvgRenderer art(QStringLiteral(VOPRA_SOURCE_DIR "/data/icons/")
                         + (up ? QStringLiteral("arrow-up.svg") : QStringLiteral("arrow-down.svg")));
        QVERIFY(art.isValid());
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            // Whole logical offsets land on fractions of a device pixel at fractional scales: at
            // 1.25, offsets 0 to 3 fall at 0, 1.25, 2.5 and 3.75. Four steps each way thus cover
            // each quarter-pixel phase.
            for (int left = 0; left < 4; ++left) {
                for (int top = 0; top < 4; ++top) {
                    const auto canvas = [&] {
                        // 16 by 12 logical units hold the 9 by 6 box even at offset 3,3, where it
                        // ends at 12,9. The product is a whole number of pixels at each scale
                        // tested, for example 20 by 15 at 1.25.
                        QImage image(QSize(16, 12) * scale, format);
                        image.setDevicePixelRatio(scale);
                        // An opaque background makes half-covered edges and the 0.4 opacity show
                        // up as blended colours in the comparison.
                        image.fill(QColor(0xd4, 0xd0, 0xc8));
                        return image;
                    };
                    QImage drawn = canvas();
                    QImage expected = canvas();
                    // Both images go through the same painter setup, so a difference can come only
                    // from the drawing call. The painter is destroyed at the end of each round,
                    // which finishes the painting before the images are compared.
                    for (QImage* image : {&drawn, &expected}) {
                        QPainter painter(image);
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        painter.setOpacity(opacity);
                        if (image == &drawn)
                            PaintArrowGlyph(&painter, up ? TArrowGlyph::Up : TArrowGlyph::Down,
                                            QPointF(left, top));
                        else
                            art.render(&painter, QRectF(left, top, 9, 6));
                    }
                    QVERIFY2(
                        drawn == expected,
                        qPrintable(QStringLiteral("box at %1,%2, format %3").arg(left).arg(top).arg(format)));
                }
            }
        }
    }

    // Checks the layout of the pair and that one step of an arrow becomes one event, sent in the
    // name of the spin button and not of the inner arrow.
    void spinButtonRaisesOneEventPerStep()
    {
        TApplication app;
        TSpinButton spin;
        spin.resize(20, 25);
        spin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spin));
        auto* up = spin.findChild<TTimerSpeedButton*>(QStringLiteral("UpButton"));
        auto* down = spin.findChild<TTimerSpeedButton*>(QStringLiteral("DownButton"));
        QVERIFY(up && down);
        QCOMPARE(up->geometry(), QRect(0, 0, 20, 12));
        // The arrows share one pixel row: the upper covers rows 0 to 11 and the lower starts at
        // row 11, so 12 and 14 fit into a height of 25.
        QCOMPARE(down->geometry(), QRect(0, 11, 20, 14));
        QCOMPARE(up->Glyph(), TArrowGlyph::Up);
        QCOMPARE(down->Glyph(), TArrowGlyph::Down);
        TFakeTimer* downTimer = InstallFakeTimer(down);
        // This clock is not advanced; it just keeps real time from adding repeats to the click.
        InstallFakeTimer(up);
        QStringList events;
        spin.OnUpClick = [&](QObject* Sender) { events << (Sender == &spin ? "up" : "up from elsewhere"); };
        spin.OnDownClick = [&](QObject* Sender) {
            events << (Sender == &spin ? "down" : "down from elsewhere");
        };

        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(events, QStringList{"up"});
        QTest::mousePress(down, Qt::LeftButton);
        downTimer->Advance(650);
        QTest::mouseRelease(down, Qt::LeftButton);
        // One up from the click, then four downs from the hold: repeats at 400, 500 and 600 ms and
        // the release at 650.
        QCOMPARE(events, (QStringList{"up", "down", "down", "down", "down"}));
    }

    // A spin button on its own must take the focus neither by mouse nor by Tab, unlike the arrows
    // of the field, which move the focus into it.
    void spinButtonLeavesTheFocusWhereItWas()
    {
        TApplication app;
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* spin = new TSpinButton(&window);
        spin->setGeometry(168, 7, 20, 25);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        int ups = 0;
        int downs = 0;
        spin->OnUpClick = [&](QObject*) { ++ups; };
        spin->OnDownClick = [&](QObject*) { ++downs; };
        InstallFakeTimer(spin->UpButton());
        InstallFakeTimer(spin->DownButton());
        QVERIFY(ShowActive(window));
        edit->setFocus();

        QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
        QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
        QCOMPARE(ups, 1);
        QCOMPARE(downs, 1);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        // The spin button was created between the two edits, so it would come next in tab order if
        // it accepted the focus.
        QCOMPARE(QApplication::focusWidget(), next);
    }

    void spinEditArrowsSitInsideItsRightEnd()
    {
        TApplication app;
        TPageField f;
        QVERIFY(f.up && f.down);
        QVERIFY(ShowActive(f.window));
        const QRect arrows = f.spin->Button()->geometry();
        QCOMPARE(arrows.size(), QSize(15, 17));
        // QRect::right() is the last column inside the rectangle, hence the strict comparison. In
        // a field 50 wide, arrows 15 wide may start at columns 32 to 35, which leaves up to 3
        // pixels for a frame.
        QVERIFY(arrows.right() < f.spin->width() && arrows.left() >= f.spin->width() - 15 - 3);
        QVERIFY(arrows.top() >= 0 && arrows.bottom() < f.spin->height());
        QCOMPARE(f.up->geometry().top(), 0);
        // Row 16 is the last of the 17, so together with the check above the two arrows reach from
        // the top of the button to its bottom.
        QCOMPARE(f.down->geometry().bottom(), 16);
        QCOMPARE(f.spin->Button()->focusPolicy(), Qt::NoFocus);
    }

    // Text that is not a whole number within 32 bits reads as 100, the field's lower bound. Text
    // that is one reads as it stands, even out of range: 7 gives 7 and 9999 gives 9999, because
    // reading does not clamp.
    void valueReadsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<qint32>("value");
        QTest::newRow("empty") << "" << false << 100;
        QTest::newRow("lone minus") << "-" << false << 100;
        QTest::newRow("lone plus") << "+" << false << 100;
        QTest::newRow("below the range") << "7" << false << 7;
        QTest::newRow("above the range") << "9999" << false << 9999;
        QTest::newRow("signed") << "-42" << false << -42;
        QTest::newRow("plus sign") << "+250" << false << 250;
        QTest::newRow("leading zeros") << "0300" << false << 300;
        // The separator passes the typing filter, yet the finished text is not an integer and so
        // takes the fallback.
        QTest::newRow("decimal separator") << "12.5" << false << 100;
        QTest::newRow("beyond 32 bits") << "99999999999" << false << 100;
        QTest::newRow("32-bit maximum") << "2147483647" << false << 2147483647;
        QTest::newRow("pasted letters") << "abc" << true << 100;
        QTest::newRow("pasted number") << "321" << true << 321;
    }
    // Letters have to be pasted because typing them is filtered out; the other way in is typing
    // over the old text.
    void valueReadsTheText()
    {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(qint32, value);
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        if (pasted) {
            f.Replace(text);
        } else {
            f.TabIn();
            // Tabbing in has selected the old 100, so one Backspace clears it; the row with empty
            // text depends on this.
            QTest::keyClick(f.spin, Qt::Key_Backspace);
            QTest::keyClicks(f.spin, text);
        }
        // Confirms first that the text arrived unchanged, so a filtered key is not mistaken for a
        // misread value.
        QCOMPARE(f.spin->text(), text);
        QCOMPARE(f.spin->Value(), value);
    }

    // Equal bounds mean no limits at all, not a single permitted value: with both at 5, writing -3
    // keeps -3.
    void writesAreClampedUnlessTheBoundsAreEqual_data()
    {
        QTest::addColumn<qint32>("minValue");
        QTest::addColumn<qint32>("maxValue");
        QTest::addColumn<qint32>("written");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside") << 100 << 500 << 250 << "250";
        QTest::newRow("above") << 100 << 500 << 600 << "500";
        QTest::newRow("below") << 100 << 500 << 7 << "100";
        QTest::newRow("most negative") << 100 << 500 << std::numeric_limits<qint32>::min() << "100";
        QTest::newRow("equal bounds take anything") << 0 << 0 << 600 << "600";
        QTest::newRow("equal bounds, negative") << 5 << 5 << -3 << "-3";
    }
    void writesAreClampedUnlessTheBoundsAreEqual()
    {
        QFETCH(qint32, minValue);
        QFETCH(qint32, maxValue);
        QFETCH(qint32, written);
        QFETCH(QString, text);
        TApplication app;
        TSpinEdit spin;
        spin.MinValue = minValue;
        spin.MaxValue = maxValue;
        spin.SetValue(written);
        QCOMPARE(spin.text(), text);
    }

    // A step reads the value, adds or subtracts one and writes the result with clamping. Empty
    // text reads as 100 and steps up to 101; 7 steps down to 6, which is written as 100; 9999
    // steps up to 10000, which is written as 500. The maximum row checks that 2147483647 plus one
    // does not wrap to a negative number, which would be clamped to 100 instead of 500.
    void stepsWriteTheValueReadPlusOrMinusOne_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        for (const bool byKey : {false, true}) {
            const char* how = byKey ? "key" : "arrow";
            // Returns a pointer because a lambda with a deduced return type would drop the
            // reference from newRow, and a QTestData cannot be copied.
            auto row = [&](const char* name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, name)));
            };
            *row("up inside") << byKey << "250" << true << "251";
            *row("down inside") << byKey << "250" << false << "249";
            *row("up at the maximum") << byKey << "500" << true << "500";
            *row("down at the minimum") << byKey << "100" << false << "100";
            *row("up from empty") << byKey << "" << true << "101";
            *row("up from pasted letters") << byKey << "abc" << true << "101";
            *row("down from below the range") << byKey << "7" << false << "100";
            *row("up from above the range") << byKey << "9999" << true << "500";
            *row("up from the 32-bit maximum") << byKey << "2147483647" << true << "500";
        }
    }
    void stepsWriteTheValueReadPlusOrMinusOne()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, text);
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        // Pasting is needed here for the rows with letters, and works alike for the rest.
        f.Replace(start);
        QCOMPARE(f.spin->text(), start);
        // Replace has raised changes of its own; clearing them leaves just those of the step.
        f.changes.clear();
        f.senders.clear();

        if (byKey)
            QTest::keyClick(f.spin, up ? Qt::Key_Up : Qt::Key_Down);
        else
            QTest::mouseClick(up ? f.up : f.down, Qt::LeftButton);

        QCOMPARE(f.spin->text(), text);
        // A step stopped by a bound, such as up from 500, writes the same text and must raise no
        // change. Any other step raises exactly one, with the final clamped value and not the
        // value before clamping.
        if (text == start) {
            QVERIFY(f.changes.isEmpty());
        } else {
            QCOMPARE(f.changes, QList<qint32>{text.toInt()});
            QCOMPARE(f.senders, QList<QObject*>{f.spin});
        }
    }

    void heldKeyStepsOncePerRepeat()
    {
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        QTest::keyPress(f.spin, Qt::Key_Up);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, which is how a held key
            // arrives. Sent directly, it is handled before the loop goes on.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(f.spin, &repeat);
        }
        QTest::keyRelease(f.spin, Qt::Key_Up);
        // One press and three repeats make four steps from 100.
        QCOMPARE(f.spin->text(), QStringLiteral("104"));
        QCOMPARE(f.changes, (QList<qint32>{101, 102, 103, 104}));
    }

    // Screen readers read the count as the field's value, with its bounds and step, beside the
    // text, which is one run from its first character to its last: a screen reader reads a line
    // run by run. (tst_screenreader hears the steps spoken.)
    void screenReadersReadTheCountAndTheWholeText()
    {
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        // Typing replaces the selected 100 with 250; one step up and two down then give 249, so
        // the accessible value is read after both typing and stepping.
        QTest::keyClicks(f.spin, QStringLiteral("250"));
        QTest::keyClick(f.spin, Qt::Key_Up);
        QTest::mouseClick(f.down, Qt::LeftButton);
        QTest::mouseClick(f.down, Qt::LeftButton);
        QCOMPARE(f.spin->text(), QStringLiteral("249"));

        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(f.spin);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QVERIFY(field->state().editable);
        QAccessibleValueInterface* value = field->valueInterface();
        QVERIFY(value);
        // The value has to follow the current text, while the bounds and the step of 1 come from
        // the field's settings.
        QCOMPARE(value->currentValue(), QVariant(249));
        QCOMPARE(value->minimumValue(), QVariant(100));
        QCOMPARE(value->maximumValue(), QVariant(500));
        QCOMPARE(value->minimumStepSize(), QVariant(1));
        // An assistive tool can also write through this interface, and the text must follow.
        value->setCurrentValue(320);
        QCOMPARE(f.spin->text(), QStringLiteral("320"));

        QAccessibleTextInterface* text = field->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 3);
        // Offset 3 is the position after the last character, where a caret may stand, and it must
        // report the same run.
        for (int offset = 0; offset <= 3; ++offset) {
            // -2 is no valid offset, so an output that attributes leaves unset fails the
            // comparison.
            int start = -2, end = -2;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, 3));
        }
        QCOMPARE(text->text(0, 3), QStringLiteral("320"));
        // The end offset is exclusive: 1 to 3 in 320 selects 20. The selection is checked in the
        // field and then read back through the interface.
        text->setSelection(0, 1, 3);
        QCOMPARE(f.spin->selectedText(), QStringLiteral("20"));
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
    }

    // Joins the arrow's repeat to the field: ticks at 400, 500 and 600 ms and the release at 650
    // each raise one change.
    void arrowHeldRepeatsOnTheField()
    {
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.spin->setFocus();
        QTest::mousePress(f.up, Qt::LeftButton);
        f.upTimer->Advance(650);
        QTest::mouseRelease(f.up, Qt::LeftButton);
        QCOMPARE(f.changes, (QList<qint32>{101, 102, 103, 104}));
    }

    // Each typed character raises a change with the value read so far, and leaving raises one more
    // if clamping alters the text. Typing 600 gives 6, 60 and 600, then 500 on leaving.
    void leavingTheFieldClampsTheValueRead_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QList<qint32>>("changes");
        QTest::addColumn<QString>("text");
        QTest::newRow("in range") << "250" << false << QList<qint32>{2, 25, 250} << "250";
        QTest::newRow("above") << "600" << false << QList<qint32>{6, 60, 600, 500} << "500";
        QTest::newRow("below, left by a click") << "7" << true << QList<qint32>{7, 100} << "100";
        // Backspace empties the field, which raises one change reading 100. As 100 is within the
        // bounds, leaving writes nothing and the field stays empty; a lone sign stays for the same
        // reason.
        QTest::newRow("emptied") << "\b" << false << QList<qint32>{100} << "";
        QTest::newRow("lone sign") << "-" << false << QList<qint32>{100} << "-";
    }
    void leavingTheFieldClampsTheValueRead()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byClick);
        QFETCH(QList<qint32>, changes);
        QFETCH(QString, text);
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        QCOMPARE(QApplication::focusWidget(), f.spin);
        // The whole text must be selected on entry, or the typed digits would be added to 100 and
        // the expected changes would not hold.
        QCOMPARE(f.spin->selectedText(), QStringLiteral("100"));
        QTest::keyClicks(f.spin, typed);
        if (byClick)
            QTest::mouseClick(f.after, Qt::LeftButton);
        else
            QTest::keyClick(f.spin, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.after);
        QCOMPARE(f.changes, changes);
        QCOMPARE(f.spin->text(), text);
    }

    // Switching windows is not leaving the field. The out-of-range 600 must survive it, and is
    // clamped to 500 only when Tab moves the focus within the window.
    void anotherWindowTakingTheFocusLeavesTheTypedValue()
    {
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        QTest::keyClicks(f.spin, "600");
        QWidget other;
        QVERIFY(ShowActive(other));
        QCOMPARE(f.spin->text(), QStringLiteral("600"));
        QVERIFY(ShowActive(f.window));
        // Qt gives the focus back to the field when its window is active again, so the Tab that
        // follows starts from there.
        QCOMPARE(QApplication::focusWidget(), f.spin);
        QTest::keyClick(f.spin, Qt::Key_Tab);
        QCOMPARE(f.spin->text(), QStringLiteral("500"));
        QCOMPARE(f.changes, (QList<qint32>{6, 60, 600, 500}));
    }

    // Each row presses one key after the text 1. Digits, signs and the current decimal separator
    // are added, Backspace deletes, and the other keys tried, Enter among them, leave the text
    // alone.
    void typingFilter_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("digit") << QChar(u'.') << int(Qt::Key_5) << "15";
        QTest::newRow("plus") << QChar(u'.') << int(Qt::Key_Plus) << "1+";
        QTest::newRow("minus") << QChar(u'.') << int(Qt::Key_Minus) << "1-";
        QTest::newRow("decimal separator") << QChar(u'.') << int(Qt::Key_Period) << "1.";
        QTest::newRow("comma as the separator") << QChar(u',') << int(Qt::Key_Comma) << "1,";
        QTest::newRow("period when comma is the separator") << QChar(u',') << int(Qt::Key_Period) << "1";
        QTest::newRow("comma when period is the separator") << QChar(u'.') << int(Qt::Key_Comma) << "1";
        QTest::newRow("letter") << QChar(u'.') << int(Qt::Key_A) << "1";
        QTest::newRow("space") << QChar(u'.') << int(Qt::Key_Space) << "1";
        QTest::newRow("Enter") << QChar(u'.') << int(Qt::Key_Return) << "1";
        QTest::newRow("keypad Enter") << QChar(u'.') << int(Qt::Key_Enter) << "1";
        QTest::newRow("backspace") << QChar(u'.') << int(Qt::Key_Backspace) << "";
    }
    void typingFilter()
    {
        QFETCH(QChar, separator);
        QFETCH(int, key);
        QFETCH(QString, text);
        TApplication app;
        // Set before the field is built, so the field meets this separator from the start; init
        // restores the default for the next row.
        FormatSettings.DecimalSeparator = separator;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.Replace(QStringLiteral("1"));
        f.changes.clear();
        QTest::keyClick(f.spin, static_cast<Qt::Key>(key));
        QCOMPARE(f.spin->text(), text);
        // A refused key must be silent as well: unchanged text means no change event, and an
        // accepted key means exactly one.
        QCOMPARE(f.changes.size(), text == QStringLiteral("1") ? 0 : 1);
    }

    // Cut, paste and undo each raise one change although the value read is 100 all three times,
    // for empty text as for x 7. The event follows the text, not the number.
    void clipboardEditsRaiseOneChangeEach()
    {
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        QTest::keyClick(f.spin, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.spin->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("100"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x 7"));
        QTest::keyClick(f.spin, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.spin->text(), QStringLiteral("x 7"));
        // Undo takes back the paste alone, so the field returns to the empty text left by the cut.
        QTest::keyClick(f.spin, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.spin->text(), QString());
        QCOMPARE(f.changes, (QList<qint32>{100, 100, 100}));
    }

    void pressOnAnArrowMovesTheFocusIntoTheField_data()
    {
        QTest::addColumn<bool>("up");
        QTest::newRow("up arrow") << true;
        QTest::newRow("down arrow") << false;
    }
    // The focus moves on the press, before any step, and the release then makes the step: 300
    // becomes 301 or 299.
    void pressOnAnArrowMovesTheFocusIntoTheField()
    {
        QFETCH(bool, up);
        TApplication app;
        TPageField f;
        QVERIFY(ShowActive(f.window));
        f.spin->SetValue(300);
        // SetValue(300) is itself a change, so it is dropped before checking that the press raises
        // none.
        f.changes.clear();
        f.before->setFocus();
        TTimerSpeedButton* arrow = up ? f.up : f.down;
        QTest::mousePress(arrow, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.spin);
        QVERIFY(f.changes.isEmpty());
        QTest::mouseRelease(arrow, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.spin);
        QCOMPARE(f.spin->text(), up ? QStringLiteral("301") : QStringLiteral("299"));
    }

    // Building, showing and tabbing into the field must not look like an edit to whoever listens
    // for changes.
    void noChangeWhileTheFieldIsBuiltOrEntered()
    {
        TApplication app;
        TPageField f;
        QCOMPARE(f.spin->text(), QStringLiteral("100"));
        QVERIFY(ShowActive(f.window));
        f.TabIn();
        QCOMPARE(QApplication::focusWidget(), f.spin);
        // Lets queued events run first, so that a change raised with a delay would be caught too.
        QCoreApplication::processEvents();
        QVERIFY(f.changes.isEmpty());
    }
};

// Supplies main with the QApplication that widgets need, and runs the private slots as tests.
QTEST_MAIN(TestSpinControls)
#include "tst_spincontrols.moc"
