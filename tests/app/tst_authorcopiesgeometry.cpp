// The Author Copies window of the real executable on a 1920 by 1080 screen under a window
// manager (openbox on the virtual X server): at scale 1 its whole frame opens beside the main
// window's, at scale 2 (a screen of 960 by 540) it lies on the screen, title bar and borders
// included; and it stays there as a catalogue with a sales channel, opened from it, widens it.

#include "XSession.h"

#include <QProcess>
#include <QRect>
#include <QtTest>

namespace {} // namespace

class TestAuthorCopiesGeometry : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void theFrameFitsTheScreen_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<bool>("beside"); // whether there is room beside the main window
        QTest::newRow("scale 1") << "1" << true;
        QTest::newRow("scale 2") << "2" << false;
    }
    void theFrameFitsTheScreen()
    {
        QFETCH(QString, scale);
        QFETCH(bool, beside);
        QProcess program;
        const XWindow main = StartProgramAt(program, scale);
        QVERIFY(!main.id.isEmpty());
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F4")});
        const XWindow copies = ShownWindow(program, QStringLiteral("Author Copies"));
        QVERIFY(!copies.id.isEmpty());

        const QRect screen(0, 0, 1920, 1080);
        const QRect mainFrame = FrameRect(main);
        QVERIFY(mainFrame.isValid());
        const QRect frame = FrameWhen(copies, [&](const QRect& shown) {
            return screen.contains(shown) && shown.height() > ClientRect(copies).height()
                   && (!beside || !shown.intersects(mainFrame));
        });
        QVERIFY2(screen.contains(frame), qPrintable(FrameText(frame)));
        QVERIFY(frame.height() > ClientRect(copies).height()); // the title bar counted
        if (beside) {
            QVERIFY2(!frame.intersects(mainFrame),
                     qPrintable(FrameText(frame) + QStringLiteral(" over the main window's ")
                                + FrameText(mainFrame)));
        }

        // Open Catalogue… from this window, on a catalogue whose sales channel the caption of
        // Through Stores names: the window widens where it is, and its frame moves to stay on the
        // screen.
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), copies.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+o")});
        const XWindow dialog = ShownWindow(program, QStringLiteral("Open Catalogue"));
        QVERIFY(!dialog.id.isEmpty());
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog.id});
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral(VOPRA_BUILD_DIR "/catalogues/wholesale.ini")});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QRect grown = FrameWhen(copies, [&](const QRect& shown) {
            return shown.width() > frame.width() && screen.contains(shown);
        });
        QVERIFY2(grown.width() > frame.width(), qPrintable(FrameText(grown)));
        QVERIFY2(screen.contains(grown), qPrintable(FrameText(grown)));

        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestAuthorCopiesGeometry)
#include "tst_authorcopiesgeometry.moc"
