// The Compare Formats window of the real executable on a 1600 by 1000 screen under a window
// manager (openbox on the virtual X server), at scales 1 and 2: its whole frame, title bar
// included, lies on the screen, and it keeps its size when it is closed and opened again.

#include "XSession.h"

#include <QProcess>
#include <QRect>
#include <QtTest>

#include <algorithm>

namespace {

// The window's client area on the screen, as xwininfo reads it (xdotool's position of a
// decorated window is off by its decorations).
QRect ClientRect(const XWindow& window)
{
    const QString info = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window.id});
    int values[4] = {0, 0, 0, 0};
    const char* keys[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QString& line : info.split(u'\n')) {
        const QString trimmed = line.trimmed();
        for (int i = 0; i < 4; ++i) {
            if (trimmed.startsWith(QLatin1String(keys[i])))
                values[i] = trimmed.mid(static_cast<qsizetype>(qstrlen(keys[i]))).trimmed().toInt();
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

// The whole frame: the client area and the decorations the window manager states around it.
QRect FrameRect(const XWindow& window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents = RunTool(QStringLiteral("xprop"),
                                    {QStringLiteral("-id"), window.id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QStringList parts = extents.section(u'=', 1).split(u',');
    if (parts.size() != 4)
        return {};
    return ClientRect(window).adjusted(-parts[0].trimmed().toInt(), -parts[2].trimmed().toInt(),
                                       parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
}

// The frame once it has stayed where it is for a moment: the window manager places and
// decorates a new window a little after it shows.
QRect SettledFrame(const XWindow& window)
{
    QRect last;
    int same = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            const QRect now = FrameRect(window);
            same = now == last && now.isValid() ? same + 1 : 0;
            last = now;
            return same >= 3;
        },
        10000);
    return settled ? last : QRect();
}

} // namespace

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
