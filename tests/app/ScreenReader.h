#pragma once
// A private desktop with Debian's screen reader, for a test that listens to what a blind user
// hears: a virtual X server (Xvfb), a D-Bus session bus of its own (which starts the AT-SPI bus
// when asked, as a desktop's does), a window manager, and Orca, whose speech is read as text.
// Everything these write goes to one scratch folder, set as HOME and the XDG folders of the test
// process, so that every program the test starts (the program under test too) inherits them.
//
// Orca writes each utterance to its debug log as a line "SPEECH OUTPUT: '<text>'" before it
// hands it to a speech server (there is none here, so nothing sounds). The log goes to a
// pseudo-terminal: Python writes a terminal line by line, where it would hold back a file's
// output in blocks, and a thread drains it at once so that Orca never waits for the test.

#include "XSession.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal whose far end a program writes to, and a thread that collects what it wrote.
class TTerminalLog {
public:
    TTerminalLog() = default;
    TTerminalLog(const TTerminalLog&) = delete;
    TTerminalLog& operator=(const TTerminalLog&) = delete;
    ~TTerminalLog() { Close(); }

    // The path a program opens to write to it, or an empty text when no terminal could be made.
    QString Open()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return {};
        const char* name = ptsname(master_);
        if (!name)
            return {};
        const QString path = QString::fromLocal8Bit(name);
        // Held open here as well, so that reading never ends while the writer reopens it; raw,
        // so that lines arrive as written.
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            return {};
        termios settings{};
        if (tcgetattr(slave_, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(slave_, TCSANOW, &settings);
        }
        reader_ = std::thread([this] { Drain(); });
        return path;
    }

    void Close()
    {
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
        for (int* fd : {&slave_, &master_}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    // The complete lines written so far.
    QStringList Lines()
    {
        QMutexLocker lock(&mutex_);
        return lines_;
    }

private:
    void Drain()
    {
        QByteArray pending;
        char buffer[65536];
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            // Wakes every tenth of a second to see whether to stop.
            if (poll(&ready, 1, 100) <= 0 || !(ready.revents & POLLIN))
                continue;
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0)
                continue;
            pending.append(buffer, got);
            qsizetype end;
            QStringList complete;
            while ((end = pending.indexOf('\n')) >= 0) {
                complete << QString::fromUtf8(pending.left(end)).remove(u'\r');
                pending.remove(0, end + 1);
            }
            QMutexLocker lock(&mutex_);
            lines_ << complete;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> stop_ = false;
    std::thread reader_;
    QMutex mutex_;
    QStringList lines_;
};

class TScreenReaderDesktop {
public:
    TScreenReaderDesktop() = default;
    TScreenReaderDesktop(const TScreenReaderDesktop&) = delete;
    TScreenReaderDesktop& operator=(const TScreenReaderDesktop&) = delete;
    ~TScreenReaderDesktop() { Stop(); }

    // Starts everything and waits until Orca says it is on. Says why when it cannot.
    bool Start(QString* why)
    {
        for (const char* tool : {"Xvfb", "dbus-daemon", "openbox", "orca", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *why = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                           .arg(QString::fromLatin1(tool));
                return false;
            }
        }
        if (!scratch_.isValid()) {
            *why = QStringLiteral("no scratch folder");
            return false;
        }
        const QString home = scratch_.filePath(QStringLiteral("home"));
        const QString runtime = scratch_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(home);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toLocal8Bit());
        const QString temporary = scratch_.filePath(QStringLiteral("tmp"));
        QDir().mkpath(temporary);
        qputenv("TMPDIR", temporary.toLocal8Bit());
        // GLib programs (the AT-SPI bus launcher, Orca) keep their settings in memory, not dconf.
        qputenv("GSETTINGS_BACKEND", "memory");
        qunsetenv("SESSION_MANAGER");
        qunsetenv("WAYLAND_DISPLAY");

        // The X server picks a free display and writes its number to its standard output. It
        // never resets: by default it does when its last client leaves, closing the connections
        // that come meanwhile, and the first client may well be a probe that leaves at once.
        xServer_.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QString display;
        if (!QTest::qWaitFor(
                [&] {
                    display = QString::fromLatin1(xServer_.readAllStandardOutput()).trimmed();
                    return !display.isEmpty() || xServer_.state() == QProcess::NotRunning;
                },
                20000)
            || display.isEmpty()) {
            *why = QStringLiteral("Xvfb did not start: ")
                   + QString::fromLocal8Bit(xServer_.readAllStandardError());
            return false;
        }
        qputenv("DISPLAY", (u':' + display).toLocal8Bit());

        // The session bus, listening in the scratch folder; it starts the AT-SPI bus on demand.
        const QString busAddress = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                    QStringLiteral("--address=") + busAddress, QStringLiteral("--print-address=1")});
        if (!QTest::qWaitFor([&] { return bus_.canReadLine() || bus_.state() == QProcess::NotRunning; },
                             20000)
            || bus_.state() == QProcess::NotRunning) {
            *why = QStringLiteral("dbus-daemon did not start: ")
                   + QString::fromLocal8Bit(bus_.readAllStandardError());
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toLocal8Bit());

        windowManager_ = std::make_unique<TWindowManager>();
        if (!windowManager_->Start(why))
            return false;

        const QString log = speech_.Open();
        if (log.isEmpty()) {
            *why = QStringLiteral("no pseudo-terminal for Orca's log");
            return false;
        }
        // Speech and braille go nowhere on this desktop; the log says what would be spoken.
        orca_.setProcessChannelMode(QProcess::MergedChannels);
        orca_.start(QStringLiteral("orca"), {QStringLiteral("--debug-file=") + log});
        // Orca runs once per user: it stops at once when another one runs, anywhere.
        const bool on = QTest::qWaitFor(
            [&] {
                return orca_.state() == QProcess::NotRunning
                       || Spoken().contains(QStringLiteral("Screen reader on."));
            },
            60000);
        if (!on || orca_.state() == QProcess::NotRunning) {
            *why = QStringLiteral("Orca did not say it was on within 60 s: ")
                   + QString::fromLocal8Bit(orca_.readAll()).right(2000);
            return false;
        }
        return true;
    }

    void Stop()
    {
        StopProcess(orca_);
        speech_.Close();
        windowManager_.reset();
        StopProcess(bus_);
        StopProcess(xServer_);
    }

    // Everything Orca has spoken so far, an utterance a line.
    QStringList Spoken()
    {
        // The voice, when not the default one, and its settings follow the closing quote.
        static const QRegularExpression utterance(
            QStringLiteral("SPEECH OUTPUT: '(.*)'(?: voice=\\S+)?\\s*(?:\\{.*\\})?$"));
        QStringList spoken;
        for (const QString& line : speech_.Lines()) {
            const QRegularExpressionMatch match = utterance.match(line);
            if (match.hasMatch())
                spoken << match.captured(1).trimmed();
        }
        return spoken;
    }

    // Waits until an utterance after the first `from` satisfies `heard`.
    bool WaitToHear(qsizetype from, const std::function<bool(const QString&)>& heard, int timeoutMs = 8000)
    {
        return QTest::qWaitFor(
            [&] {
                const QStringList spoken = Spoken();
                for (qsizetype i = from; i < spoken.size(); ++i)
                    if (heard(spoken[i]))
                        return true;
                return false;
            },
            timeoutMs);
    }

private:
    QTemporaryDir scratch_;
    QProcess xServer_;
    QProcess bus_;
    std::unique_ptr<TWindowManager> windowManager_;
    TTerminalLog speech_;
    QProcess orca_;
};
