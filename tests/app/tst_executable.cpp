// Starts the real executable on a virtual X server.

#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestExecutable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensTheMainWindowAndEndsWithZeroWhenItIsClosed()
    {
        QProcess program;
        program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
        program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
        QVERIFY(program.waitForStarted());
        const QList<XWindow> windows = WaitForWindows(program.processId(), [](const QList<XWindow>& w) {
            return std::any_of(w.begin(), w.end(), [](const XWindow& x) { return x.name == QLatin1String("Vopra Calculator"); });
        });
        QStringList names;
        for (const XWindow& w : windows)
            names << w.name;
        QCOMPARE(names, QStringList{QStringLiteral("Vopra Calculator")});
        CloseWindow(windows.front());
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
