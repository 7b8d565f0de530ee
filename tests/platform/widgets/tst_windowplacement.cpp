// Where a window opens beside another: on its right, else on its left, else as far right as the
// screen allows, its whole frame on the screen; and that it stays on the screen as it grows.
// Under a real window manager the frames are checked by tests/app/tst_comparegeometry and
// tst_besidegeometry.

#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

using namespace vopra;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void besideTheOtherWindowWhereTheScreenAllows_data()
    {
        QTest::addColumn<QRect>("beside");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("decorations");
        QTest::addColumn<QRect>("placed"); // the frame
        QTest::newRow("room on the right")
            << QRect(0, 0, 511, 345) << QSize(400, 300) << QRect(0, 0, 1280, 1024) << QMargins()
            << QRect(519, 0, 400, 300);
        QTest::newRow("room on the left only")
            << QRect(800, 100, 511, 345) << QSize(400, 300) << QRect(0, 0, 1400, 900) << QMargins()
            << QRect(392, 100, 400, 300);
        QTest::newRow("room on neither side")
            << QRect(300, 0, 511, 345) << QSize(600, 300) << QRect(0, 0, 1000, 800) << QMargins()
            << QRect(400, 0, 600, 300);
        QTest::newRow("other window low on the screen")
            << QRect(0, 700, 511, 345) << QSize(400, 300) << QRect(0, 0, 1280, 800) << QMargins()
            << QRect(519, 500, 400, 300);
        QTest::newRow("larger than the screen")
            << QRect(100, 100, 511, 345) << QSize(2000, 1200) << QRect(0, 30, 1280, 800) << QMargins()
            << QRect(0, 30, 1280, 800);
        // A title bar of 29 pixels and a border of 1 around 1180 by 700: 1182 by 730 on the screen.
        QTest::newRow("decorations beside")
            << QRect(0, 40, 513, 375) << QSize(1180, 700) << QRect(0, 32, 1920, 1048) << QMargins(1, 29, 1, 1)
            << QRect(521, 40, 1182, 730);
        QTest::newRow("decorations on a 1600 by 1000 screen with a panel")
            << QRect(0, 300, 513, 375) << QSize(1180, 700) << QRect(0, 32, 1600, 968) << QMargins(1, 29, 1, 1)
            << QRect(418, 270, 1182, 730);
        QTest::newRow("decorations on a screen lower than the window")
            << QRect(0, 0, 513, 375) << QSize(1180, 760) << QRect(0, 0, 1366, 768) << QMargins(1, 29, 1, 1)
            << QRect(184, 0, 1182, 768);
        // The Author Copies window on 1920 by 1080 at scale 2, less the pixel spared at a scale.
        QTest::newRow("decorations on a scaled screen, no room beside")
            << QRect(0, 0, 513, 375) << QSize(640, 380) << QRect(1, 1, 958, 538) << QMargins(1, 29, 1, 1)
            << QRect(317, 1, 642, 410);
    }
    void besideTheOtherWindowWhereTheScreenAllows()
    {
        QFETCH(QRect, beside);
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QMargins, decorations);
        QFETCH(QRect, placed);
        QCOMPARE(BesideGeometry(beside, size, area, decorations), placed);
    }

    void insideTheAreaMovedAsLittleAsItTakes_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("inside");
        QTest::newRow("inside already")
            << QRect(100, 50, 400, 300) << QRect(0, 30, 1366, 738) << QRect(100, 50, 400, 300);
        // The Author Copies window grown by a longer caption at the right edge of 1366 by 768.
        QTest::newRow("grown past the right edge")
            << QRect(725, 0, 657, 410) << QRect(0, 0, 1366, 768) << QRect(709, 0, 657, 410);
        QTest::newRow("past the left and the bottom edges")
            << QRect(-20, 500, 400, 300) << QRect(0, 30, 1366, 738) << QRect(0, 468, 400, 300);
        QTest::newRow("above the panel")
            << QRect(10, 0, 400, 300) << QRect(0, 32, 1600, 968) << QRect(10, 32, 400, 300);
        QTest::newRow("larger than the area")
            << QRect(300, 10, 1000, 600) << QRect(1, 1, 958, 538) << QRect(1, 1, 958, 538);
    }
    void insideTheAreaMovedAsLittleAsItTakes()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, inside);
        QCOMPARE(InsideGeometry(frame, area), inside);
    }

    // Placed at the screen's right or bottom edge, then grown by its layout while it shows, as a
    // longer caption widens it: moved back onto the screen, its new size kept.
    void aWindowGrownWhileItShowsStaysOnTheScreen_data()
    {
        QTest::addColumn<QSize>("growth");
        QTest::newRow("wider") << QSize(15, 0);
        QTest::newRow("taller") << QSize(0, 27);
    }
    void aWindowGrownWhileItShowsStaysOnTheScreen()
    {
        QFETCH(QSize, growth);
        QWidget other;
        const QRect area = other.screen()->availableGeometry();
        // No room beside on either side: the window opens at the screen's right edge, and as low
        // as the other window's top allows.
        other.setGeometry(area.left() + 100, area.bottom() - 200, area.width() - 200, 150);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QWidget window;
        auto* placement = new TWindowPlacement(&window);
        const QSize size(area.width() / 2, area.height() / 2);
        placement->PlaceBeside(&other, size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitFor([&] { return window.property(TWindowPlacement::PlacedProperty).toBool(); }));
        const QRect placed = window.frameGeometry();
        QVERIFY(area.contains(placed));
        QVERIFY(placed.right() == area.right() || placed.bottom() == area.bottom());
        window.setMinimumSize(size + growth);
        QCOMPARE(window.size(), size + growth);
        QVERIFY2(area.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(window.frameGeometry().x())
                                                                       .arg(window.frameGeometry().y())
                                                                       .arg(window.width())
                                                                       .arg(window.height())));
    }

    // On a screen of its own, before the window shows: the other window's frame and the
    // screen's area decide where, and the window is never larger than the screen.
    void aWindowIsPlacedBeforeItShows_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("beside") << QSize(300, 200) << true;
        QTest::newRow("larger than the screen") << QSize(5000, 4000) << false;
    }
    void aWindowIsPlacedBeforeItShows()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fits);
        QWidget other;
        other.setGeometry(0, 0, 400, 300);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QWidget window;
        auto* placement = new TWindowPlacement(&window);
        placement->PlaceBeside(&other, size);
        const QRect area = other.screen()->availableGeometry();
        QVERIFY(area.contains(window.frameGeometry()));
        if (fits) {
            QCOMPARE(window.size(), size);
            QCOMPARE(window.frameGeometry().left(), other.frameGeometry().right() + 1 + 8);
        } else {
            QVERIFY(window.width() < size.width() && window.height() < size.height());
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(area.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
