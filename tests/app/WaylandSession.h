#pragma once
// A Wayland compositor for a test of the real executable: Weston, drawing with its pixman (CPU)
// renderer, its socket in a private runtime folder (mode 0700). It runs with its debug protocol,
// through which its own tools look at it from outside: `weston-screenshooter` saves what the
// output shows, `weston-debug scene-graph` lists every window with its title, its app ID and
// where it lies. With its headless backend it has no seat: no pointer, no keyboard. With its X11
// backend it shows its output in a window of the test's X server and takes that window's pointer
// and keyboard as its seat, so that xdotool clicks and types into the Wayland windows.

#include "XSession.h"
#include "common/StopProcess.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// A toplevel window as the compositor's scene graph lists it.
struct TWaylandToplevel {
    QString title;
    QString appId;
    QRect area; // the surface, in the output's logical coordinates
};

class TWeston {
public:
    TWeston() = default;
    TWeston(const TWeston&) = delete;
    TWeston& operator=(const TWeston&) = delete;
    ~TWeston() { Stop(); }

    enum TBackend { Headless, WithSeat };

    // Starts it with an output of 1280 by 1024 pixels at `scale` (headless), or of 1200 by 960
    // pixels in a window of the X server that DISPLAY names (with a seat), and waits for its
    // socket and the output's window. Says why when it cannot.
    bool Start(int scale, QString* why, TBackend backend = Headless)
    {
        if (!runtime_.isValid()) {
            *why = QStringLiteral("no runtime folder for Weston");
            return false;
        }
        // Weston 10 (Debian 12) names its renderer with --use-pixman; later releases with
        // --renderer.
        QProcess version;
        version.start(QStringLiteral("weston"), {QStringLiteral("--version")});
        version.waitForFinished(10000);
        const QRegularExpressionMatch major = QRegularExpression(QStringLiteral("weston (\\d+)\\."))
                                                  .match(QString::fromLocal8Bit(version.readAll()));
        if (!major.hasMatch()) {
            *why = QStringLiteral("weston --version names no version");
            return false;
        }
        const QString renderer = major.captured(1).toInt() <= 11 ? QStringLiteral("--use-pixman")
                                                                 : QStringLiteral("--renderer=pixman");
        scale_ = scale;
        const bool seat = backend == WithSeat;
        // The pointer waits outside the output's window (1200 by 960 pixels at the screen's
        // corner), so that it enters the window only once Weston watches it: Weston's X11 backend
        // takes no motion from a pointer that already lay in its window when it appeared.
        if (seat)
            RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                QStringLiteral("1279"), QStringLiteral("1023")});
        QProcessEnvironment environment = Environment();
        if (seat)
            environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // Its shell fades a closing window out, and the fading window still takes the pointer:
        // with a seat, windows go at once.
        QString config = QStringLiteral("--no-config");
        if (seat) {
            QFile ini(runtime_.filePath(QStringLiteral("weston.ini")));
            if (!ini.open(QIODevice::WriteOnly)
                || ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n") < 0) {
                *why = QStringLiteral("no Weston configuration could be written");
                return false;
            }
            config = QStringLiteral("--config=") + ini.fileName();
        }
        process_.start(QStringLiteral("weston"),
                       {seat ? QStringLiteral("--backend=x11-backend.so")
                             : QStringLiteral("--backend=headless-backend.so"),
                        renderer, QStringLiteral("--width=%1").arg(seat ? 1200 / scale : 1280),
                        QStringLiteral("--height=%1").arg(seat ? 960 / scale : 1024),
                        QStringLiteral("--scale=%1").arg(scale), QStringLiteral("--socket=") + Socket,
                        QStringLiteral("--idle-time=0"), config, QStringLiteral("--debug")});
        if (!process_.waitForStarted()) {
            *why = QStringLiteral("weston did not start: ") + process_.errorString();
            return false;
        }
        // Clients are served once the socket is there: the shell's globals come first.
        const QString socket = runtime_.filePath(Socket);
        if (!QTest::qWaitFor(
                [&] { return QFileInfo(socket).exists() || process_.state() != QProcess::Running; }, 10000)
            || process_.state() != QProcess::Running) {
            *why =
                QStringLiteral("no Weston socket within 10 s: ") + QString::fromLocal8Bit(process_.readAll());
            return false;
        }
        if (seat) {
            (void)QTest::qWaitFor(
                [&] {
                    // Its class (xdotool does not match the name it gives as a UTF-8 text alone),
                    // once it is shown: clicks before go elsewhere.
                    output_ = RunTool(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--class"), QStringLiteral("^Weston Compositor$")})
                                  .section(u'\n', 0, 0);
                    return !output_.isEmpty();
                },
                10000);
            if (output_.isEmpty()) {
                *why = QStringLiteral("no window of Weston's output on the X server within 10 s");
                return false;
            }
        }
        return true;
    }

    // Clicks the pointer's left button at a point of the output, in its logical coordinates, once
    // the compositor has the pointer there (its cursor drawn over the point); says whether it
    // did within 10 s.
    bool Click(QPoint at)
    {
        const QPoint pixel = at * scale_;
        // The pointer comes from a few pixels off, so that Weston sees it move even when it
        // already lay there (a window that appears under a resting pointer has no pointer focus).
        // The click waits until Weston has the pointer there, its cursor drawn over the point.
        MovePointer(pixel + QPoint(0, 8));
        MovePointer(pixel);
        if (!QTest::qWaitFor([&] { return CursorArea().contains(at); }, 10000))
            return false;
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        return true;
    }

    // Presses a key (as xdotool names it) on the seat's keyboard: it goes to the Wayland window
    // that has the keyboard. With no window manager, the X server gives its keys to the window
    // under the pointer, which the clicks keep on the output; setting the X focus instead would
    // make Weston take the keyboard from its window and give it back a moment later.
    void Key(const QString& key)
    {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
    }

    // Where the compositor draws the pointer's cursor, in the output's logical coordinates; empty
    // while it draws none.
    QRect CursorArea()
    {
        const QString graph = RunClient(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        static const QRegularExpression cursor(QStringLiteral("role wl_pointer-cursor[^\\n]*\\n\\s*")
                                               + Position);
        const QRegularExpressionMatch m = cursor.match(graph);
        if (!m.hasMatch())
            return {};
        return QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                     QPoint(m.captured(3).toInt(), m.captured(4).toInt()) - QPoint(1, 1));
    }

    // Whether what the output shows has settled (two screenshots in a row alike) within 10 s: a
    // window that has just appeared takes its first clicks only then.
    bool WaitUntilSettled()
    {
        QImage last;
        QImage now;
        return QTest::qWaitFor(
            [&] {
                last = now;
                now = Screenshot();
                return !now.isNull() && now == last;
            },
            10000);
    }

    // The toplevel titled `title`, as soon as the scene graph lists it (within 10 s).
    std::optional<TWaylandToplevel> WaitForToplevel(const QString& title, const QProcess& client)
    {
        std::optional<TWaylandToplevel> found;
        (void)QTest::qWaitFor(
            [&] {
                for (const TWaylandToplevel& toplevel : Toplevels())
                    if (toplevel.title == title)
                        found = toplevel;
                return found.has_value() || client.state() != QProcess::Running;
            },
            10000);
        return found;
    }

    void Stop() { StopProcess(process_); }

    // What a client of this compositor is given.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        environment.remove(QStringLiteral("DISPLAY"));
        return environment;
    }

    // The toplevel windows of the scene graph, as `weston-debug scene-graph` prints them.
    QList<TWaylandToplevel> Toplevels()
    {
        const QString graph = RunClient(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        // "View 0 (role xdg_toplevel, PID 7, surface ID 3, top-level window 'TITLE' of APP-ID, 0x...):"
        // with its position on the next line.
        static const QRegularExpression view(
            QStringLiteral("top-level window '([^\\n]*)' of ([^,\\n]*), 0x[0-9a-f]+\\):\\s*\\n\\s*")
            + Position);
        QList<TWaylandToplevel> toplevels;
        for (QRegularExpressionMatchIterator it = view.globalMatch(graph); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QPoint from(m.captured(3).toInt(), m.captured(4).toInt());
            const QPoint to(m.captured(5).toInt(), m.captured(6).toInt());
            toplevels << TWaylandToplevel{m.captured(1), m.captured(2), QRect(from, to - QPoint(1, 1))};
        }
        return toplevels;
    }

    // What the output shows now, in its own pixels, saved and read back by Weston's screenshooter.
    QImage Screenshot()
    {
        QDir folder(shots_.path());
        for (const QString& old : folder.entryList(QDir::Files))
            folder.remove(old);
        RunClient(QStringLiteral("weston-screenshooter"), {}, shots_.path());
        const QStringList saved = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
        return saved.size() == 1
                   ? QImage(folder.filePath(saved.front())).convertToFormat(QImage::Format_RGB32)
                   : QImage();
    }

private:
    // To a pixel of the output's window, once the pointer is there.
    void MovePointer(QPoint pixel)
    {
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), output_,
                 QString::number(pixel.x()), QString::number(pixel.y())});
    }

    QString RunClient(const QString& program, const QStringList& arguments, const QString& folder = {})
    {
        QProcess client;
        client.setProcessEnvironment(Environment());
        if (!folder.isEmpty())
            client.setWorkingDirectory(folder);
        client.start(program, arguments);
        // weston-debug streams until the compositor closes the stream, which it does once the
        // scene graph is written.
        if (!client.waitForFinished(10000)) {
            client.kill();
            client.waitForFinished();
        }
        return QString::fromLocal8Bit(client.readAllStandardOutput());
    }

    static inline const QString Socket = QStringLiteral("wayland-vopra");
    // A view's place in the scene graph, "position: (X1, Y1) -> (X2, Y2)": whole numbers in
    // Weston 10, with decimals in later releases.
    static inline const QString Position =
        QStringLiteral("position: \\((-?\\d+)(?:\\.\\d+)?, (-?\\d+)(?:\\.\\d+)?\\) -> "
                       "\\((-?\\d+)(?:\\.\\d+)?, (-?\\d+)(?:\\.\\d+)?\\)");
    QTemporaryDir runtime_;
    QTemporaryDir shots_;
    QProcess process_;
    int scale_ = 1;
    QString output_; // the X window that shows the output, with a seat
};

// Where `part` lies in `picture`, pixel for pixel, searched within `within`; none when nowhere.
inline std::optional<QPoint> FindPicture(const QImage& picture, const QImage& part, const QRect& within)
{
    const QRect area = within & picture.rect();
    for (int top = area.top(); top + part.height() <= area.bottom() + 1; ++top) {
        for (int left = area.left(); left + part.width() <= area.right() + 1; ++left) {
            bool same = true;
            for (int y = 0; same && y < part.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(top + y)) + left;
                const auto* wanted = reinterpret_cast<const QRgb*>(part.constScanLine(y));
                for (int x = 0; x < part.width(); ++x)
                    if ((row[x] & 0xFFFFFF) != (wanted[x] & 0xFFFFFF)) {
                        same = false;
                        break;
                    }
            }
            if (same)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}
