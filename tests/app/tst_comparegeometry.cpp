// The Compare Formats window of the real executable on a 1600 by 1000 screen under a window
// manager (openbox on the virtual X server), at scales 1 and 2: its whole frame, title bar
// included, lies on the screen, and it keeps its size when it is closed and opened again.

#include "XSession.h"

#include <QProcess>
#include <QRect>
#include <QtTest>

class TestCompareGeometry : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void theFrameFitsTheScreenAndKeepsItsSize_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("scale 1") << "1";
        QTest::newRow("scale 2") << "2";
    }
    void theFrameFitsTheScreenAndKeepsItsSize()
    {
        QFETCH(QString, scale);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
        program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
        QVERIFY(program.waitForStarted());
        const XWindow main = ShownWindow(program, QStringLiteral("Vopra Calculator"));
        QVERIFY(!main.id.isEmpty());
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F3")});
        const XWindow compare = ShownWindow(program, QStringLiteral("Compare Formats"));
        QVERIFY(!compare.id.isEmpty());
        const QRect frame = SettledFrame(compare);
        const QRect screen(0, 0, 1600, 1000);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
        QVERIFY(frame.height() > ClientRect(compare).height()); // the title bar counted

        // Closed with Escape and opened again: the same size.
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), compare.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(
            WaitForWindows(program.processId(), [](const QList<XWindow>& shown) { return shown.size() == 1; })
                .size(),
            1);
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F3")});
        const XWindow again = ShownWindow(program, QStringLiteral("Compare Formats"));
        QVERIFY(!again.id.isEmpty());
        QCOMPARE(SettledFrame(again).size(), frame.size());

        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestCompareGeometry)
#include "tst_comparegeometry.moc"
