#pragma once
// Drives the real executable on the virtual X server the test runs under, as a desktop would: a
// window manager (openbox) manages the windows, xdotool finds them and types and clicks into
// them, and a window is closed by asking the window manager to close it, which sends the
// program the request that a title bar's close box sends.

#include "common/StopProcess.h"
#include <QElapsedTimer>

#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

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

// The window manager of the test's X server, from start() until it is destroyed. Its settings
// are the ones Debian installs; what it writes of its own (a log) goes to a scratch home.
class TWindowManager {
public:
    TWindowManager() = default;
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;
    ~TWindowManager() { Stop(); }

    // Starts it and waits until it manages the screen: until it has announced itself on the root
    // window, which `wmctrl -m` reads. Says why when it cannot.
    bool Start(QString* why)
    {
        if (!home_.isValid()) {
            *why = QStringLiteral("no scratch folder for the window manager");
            return false;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!process_.waitForStarted()) {
            *why = QStringLiteral("openbox did not start: ") + process_.errorString();
            return false;
        }
        QProcess check;
        const bool managing = QTest::qWaitFor(
            [&] {
                if (process_.state() != QProcess::Running)
                    return true;
                check.start(QStringLiteral("wmctrl"), {QStringLiteral("-m")});
                return check.waitForFinished(5000) && check.exitCode() == 0;
            },
            20000);
        if (process_.state() != QProcess::Running) {
            *why = QStringLiteral("openbox ended at start: ") + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
        if (!managing) {
            *why = QStringLiteral("openbox did not manage the screen within 20 s");
            return false;
        }
        return true;
    }

    void Stop() { StopProcess(process_); }

private:
    QTemporaryDir home_;
    QProcess process_;
};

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
            RunTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(pid)});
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

inline bool Named(const QList<XWindow>& windows, const QString& name)
{
    return std::any_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.name == name; });
}

inline XWindow WindowNamed(const QList<XWindow>& windows, const QString& name)
{
    for (const XWindow& w : windows)
        if (w.name == name)
            return w;
    return {};
}

// The program's window `name` once it shows, or an empty id when it does not.
inline XWindow ShownWindow(const QProcess& program, const QString& name)
{
    return WindowNamed(
        WaitForWindows(program.processId(), [&](const QList<XWindow>& w) { return Named(w, name); }), name);
}

// Asks the window manager to close the window, as its close box in the title bar does. wmctrl
// waits until the X server has taken the request before it disconnects.
inline void AskToClose(const XWindow& window)
{
    RunTool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), window.id});
}

// Closes the window once and waits for the process to end.
inline bool CloseWindowAndWait(const XWindow& window, QProcess& process, int timeoutMs = 10000)
{
    AskToClose(window);
    return process.waitForFinished(timeoutMs);
}

// An area on the screen as xwininfo reads it, with `which` naming the window (xdotool's position
// of a decorated window is off by its decorations).
inline QRect InfoRect(const QStringList& which)
{
    const QString info = RunTool(QStringLiteral("xwininfo"), which);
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

// The window's client area on the screen.
inline QRect ClientRect(const XWindow& window)
{
    return InfoRect({QStringLiteral("-id"), window.id});
}

// The screen, in its pixels.
inline QRect RootRect()
{
    return InfoRect({QStringLiteral("-root")});
}

// The whole frame: the client area and the decorations the window manager states around it.
inline QRect FrameRect(const XWindow& window)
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

// A frame as a failure reports it: "frame 640,188 1282x785".
inline QString FrameText(const QRect& frame)
{
    return QStringLiteral("frame %1,%2 %3x%4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// Starts the built program in its build folder at the scale `scale` and waits for its main
// window, which it activates, as a user's click would; an empty window where none showed.
inline XWindow StartProgramAt(QProcess& program, const QString& scale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
    program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
    if (!program.waitForStarted())
        return {};
    const XWindow main = ShownWindow(program, QStringLiteral("Vopra Calculator"));
    if (!main.id.isEmpty())
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main.id});
    return main;
}

// The window's frame once `wanted` holds for it, read again until then: the window manager
// places and decorates a new window a little after it shows, and the program fits it to the
// screen once it is decorated. The last frame read where time runs out, for the test to report.
inline QRect FrameWhen(const XWindow& window, const std::function<bool(const QRect&)>& wanted,
                       int timeoutMs = 10000)
{
    QRect frame;
    const bool held = QTest::qWaitFor(
        [&] {
            frame = FrameRect(window);
            return frame.isValid() && wanted(frame);
        },
        timeoutMs);
    Q_UNUSED(held); // the caller asserts `wanted` of the frame returned
    return frame;
}
