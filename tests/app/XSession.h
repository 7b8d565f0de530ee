#pragma once
// Drives the real executable on the virtual X server the test runs under: starts it, finds
// its windows with xdotool, closes them as a title bar's close box does.

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>

struct XWindow {
    QString id;
    QString name;
};

inline QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 10000)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The visible titled windows of a process, polled until `wanted` matches or time runs out.
inline QList<XWindow> WaitForWindows(qint64 pid, const std::function<bool(const QList<XWindow>&)>& wanted,
                                     int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    QList<XWindow> windows;
    do {
        windows.clear();
        const QString ids =
            RunTool(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(pid), QStringLiteral("--name"), QStringLiteral(".*")});
        for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) {
            // Qt keeps an unnamed helper window of its own; only titled windows count.
            const QString name = RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
            if (!name.isEmpty())
                windows << XWindow{id, name};
        }
        if (wanted(windows))
            return windows;
        QTest::qWait(50);
    } while (clock.elapsed() < timeoutMs);
    return windows;
}

// Closes the window and waits for the process to end. On the bare X server a close request
// that arrives right after synthetic input is now and then not acted on (seen about once in
// ten runs, with or without this program's windows involved); a user would click again, and
// so does this, up to five times.
inline bool CloseWindowAndWait(const XWindow& window, QProcess& process)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        RunTool(QStringLiteral(VOPRA_BUILD_DIR "/tests/app/wmclose"), {window.id});
        if (process.waitForFinished(3000))
            return true;
    }
    return false;
}
