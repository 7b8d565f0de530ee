// The real executable natively on a Wayland compositor with a seat: Weston with its X11 backend
// shows its output in a window of the virtual X server this test runs under (with no window
// manager, so that nothing else takes the pointer's clicks), and takes that server's pointer and
// keyboard as its own. xdotool clicks the boxes of the title bar that Qt draws itself and the
// program's buttons, and presses keys, as a user does.

#include "WaylandSession.h"
#include "common/UiGeometry.h"

#include <QScopeGuard>
#include <QtTest>

namespace {

const QString MainTitle = QStringLiteral("Vopra Calculator");

// The program as started from a terminal in the build folder, natively on the compositor.
bool Start(QProcess& program, const TWeston& weston,
           const QString& executable = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"))
{
    QProcessEnvironment environment = weston.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(executable, {});
    return program.waitForStarted();
}

// The title bar that Qt draws on a window's surface: 30 pixels high above the client area, 3
// pixels of frame beside it, and from the right edge, 8 pixels in, the close, maximise and
// minimise boxes, 18 pixels wide and 5 apart.
enum class TTitleBox { Close, Maximise, Minimise };
QPoint TitleBox(const TWaylandToplevel& window, TTitleBox box)
{
    const int fromRight = 8 + 9 + static_cast<int>(box) * (18 + 5);
    return {window.area.right() + 1 - fromRight, window.area.top() + 15};
}

// The centre of a control of the main window, in the output's coordinates.
QPoint MainControl(const TWaylandToplevel& window, const QString& name)
{
    const QRect control = UiControlRect(QStringLiteral(VOPRA_SOURCE_DIR "/ui/MainUnit.ui"), name);
    return window.area.topLeft() + QPoint(3, 30) + control.center();
}

// Whether the program ends by itself within 10 s with the exit code.
bool EndsWith(QProcess& program, int exitCode)
{
    return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit
           && program.exitCode() == exitCode;
}

} // namespace

class TestWaylandSeat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A window of fixed size keeps its size when the maximise box of its title bar is clicked,
    // and the program goes on: Weston would hold such a window to the maximised size and end the
    // program at its next frame. The minimise box still works, last, as Weston brings no
    // minimised window back.
    void theMaximiseBoxOfAFixedSizeWindowChangesNothing()
    {
        // At scale 1: at 2, the output this X server can show is too small to keep Weston's
        // panel off the main window's title bar.
        TWeston weston;
        QString why;
        QVERIFY2(weston.Start(1, &why, TWeston::WithSeat), qPrintable(why));
        QProcess program;
        QVERIFY(Start(program, weston));
        const auto stop = qScopeGuard([&] { StopProcess(program); });
        const std::optional<TWaylandToplevel> main = weston.WaitForToplevel(MainTitle, program);
        QVERIFY2(main, "no main window on Wayland within 10 s");
        QVERIFY2(weston.WaitUntilSettled(), "the output did not settle within 10 s");

        QVERIFY2(weston.Click(TitleBox(*main, TTitleBox::Maximise)),
                 "the compositor did not have the pointer where it was sent");
        // Each new window is drawn, and so is the main window as its button is pressed.
        QVERIFY2(weston.Click(MainControl(*main, QStringLiteral("Button3"))),
                 "the compositor did not have the pointer where it was sent");
        const std::optional<TWaylandToplevel> about =
            weston.WaitForToplevel(QStringLiteral("About"), program);
        QVERIFY2(about, "no About window after the main window's maximise box");
        QVERIFY2(weston.WaitUntilSettled(), "the output did not settle within 10 s");
        QVERIFY2(weston.Click(TitleBox(*about, TTitleBox::Maximise)),
                 "the compositor did not have the pointer where it was sent");
        QVERIFY2(weston.Click(TitleBox(*about, TTitleBox::Close)),
                 "the compositor did not have the pointer where it was sent");
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QList<TWaylandToplevel> toplevels = weston.Toplevels();
                         return toplevels.size() == 1 || program.state() != QProcess::Running;
                     },
                     10000),
                 "the About window stayed open after its close box");
        // The keyboard goes to the window clicked last.
        QVERIFY2(weston.Click(MainControl(*main, QStringLiteral("Label1"))),
                 "the compositor did not have the pointer where it was sent");
        weston.Key(QStringLiteral("F3"));
        QVERIFY2(weston.WaitForToplevel(QStringLiteral("Compare Formats"), program),
                 "no Compare Formats window after F3");
        QVERIFY2(program.state() == QProcess::Running, "the program ended");
        const std::optional<TWaylandToplevel> mainNow = weston.WaitForToplevel(MainTitle, program);
        QVERIFY(mainNow);
        QCOMPARE(mainNow->area.size(), main->area.size());

        // The Compare Formats window, which Weston may place over it, is closed first.
        weston.Key(QStringLiteral("Escape"));
        QVERIFY2(QTest::qWaitFor([&] { return weston.Toplevels().size() == 1; }, 10000),
                 "the Compare Formats window stayed open after Escape");
        const std::optional<TWaylandToplevel> mainLast = weston.WaitForToplevel(MainTitle, program);
        QVERIFY(mainLast);
        QVERIFY2(weston.Click(TitleBox(*mainLast, TTitleBox::Minimise)),
                 "the compositor did not have the pointer where it was sent");
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         for (const TWaylandToplevel& toplevel : weston.Toplevels())
                             if (toplevel.title == MainTitle)
                                 return false;
                         return true;
                     },
                     10000),
                 "the main window is still shown after its minimise box");
        QVERIFY2(program.state() == QProcess::Running, "the program ended after the minimise box");
    }

    // Ended as a user ends it, the program exits by itself with its exit code.
    void endsNormally_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("Close button") << QStringLiteral("Close") << 0;
        QTest::newRow("title bar's close box") << QStringLiteral("close box") << 0;
        QTest::newRow("OK of the missing-catalogue message") << QStringLiteral("OK") << 1;
    }
    void endsNormally()
    {
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        TWeston weston;
        QString why;
        QVERIFY2(weston.Start(1, &why, TWeston::WithSeat), qPrintable(why));
        // Without the catalogue beside it, the program says so in a box.
        QTemporaryDir alone;
        QVERIFY(alone.isValid());
        QString executable = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz");
        if (how == QStringLiteral("OK")) {
            QVERIFY(QFile::copy(executable, alone.filePath(QStringLiteral("ZozivEduvodiriz"))));
            executable = alone.filePath(QStringLiteral("ZozivEduvodiriz"));
        }
        QProcess program;
        QVERIFY(Start(program, weston, executable));
        const auto stop = qScopeGuard([&] { StopProcess(program); });
        const QString title = how == QStringLiteral("OK") ? QStringLiteral("Error") : MainTitle;
        const std::optional<TWaylandToplevel> window = weston.WaitForToplevel(title, program);
        QVERIFY2(window, qPrintable(QStringLiteral("no window '%1' on Wayland within 10 s").arg(title)));
        QVERIFY2(weston.WaitUntilSettled(), "the output did not settle within 10 s");

        if (how == QStringLiteral("Close"))
            QVERIFY2(weston.Click(MainControl(*window, QStringLiteral("Button4"))),
                     "the compositor did not have the pointer where it was sent");
        else if (how == QStringLiteral("close box"))
            QVERIFY2(weston.Click(TitleBox(*window, TTitleBox::Close)),
                     "the compositor did not have the pointer where it was sent");
        else {
            // The keyboard goes to the window clicked last; Return presses the box's OK.
            QVERIFY2(weston.Click(window->area.center()),
                     "the compositor did not have the pointer where it was sent");
            weston.Key(QStringLiteral("Return"));
        }
        const bool ended = EndsWith(program, exitCode);
        QStringList shown;
        for (const TWaylandToplevel& toplevel : weston.Toplevels())
            shown << toplevel.title;
        QVERIFY2(ended, qPrintable(QStringLiteral("not ended with %1 within 10 s (state %2, exit code %3; "
                                                  "windows shown: %4)")
                                       .arg(exitCode)
                                       .arg(program.state())
                                       .arg(program.exitCode())
                                       .arg(shown.join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(TestWaylandSeat)
#include "tst_waylandseat.moc"
