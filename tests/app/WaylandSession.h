#pragma once
// A Wayland compositor for a test of the real executable: Weston with its headless backend,
// drawing with its pixman (CPU) renderer, its socket in a private runtime folder (mode 0700). It
// runs with its debug protocol, through which its own tools look at it from outside:
// `weston-screenshooter` saves what the output shows, `weston-debug scene-graph` lists every
// window with its title, its app ID and where it lies.

#include "common/StopProcess.h"
#include <QDir>
#include <QElapsedTimer>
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

    // Starts it with an output of 1280 by 1024 pixels at `scale` and waits for its socket. Says
    // why when it cannot.
    bool Start(int scale, QString* why)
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
        process_.setProcessEnvironment(Environment());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), renderer,
                        QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                        QStringLiteral("--scale=%1").arg(scale), QStringLiteral("--socket=") + Socket,
                        QStringLiteral("--idle-time=0"), QStringLiteral("--no-config"),
                        QStringLiteral("--debug")});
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
        return true;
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
        // with "position: (X1, Y1) -> (X2, Y2)" on the next line (whole numbers in Weston 10,
        // with decimals in later releases).
        static const QRegularExpression view(
            QStringLiteral("top-level window '([^\\n]*)' of ([^,\\n]*), 0x[0-9a-f]+\\):\\s*\\n\\s*position: "
                           "\\((-?\\d+)(?:\\.\\d+)?, (-?\\d+)(?:\\.\\d+)?\\) -> "
                           "\\((-?\\d+)(?:\\.\\d+)?, (-?\\d+)(?:\\.\\d+)?\\)"));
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
    QTemporaryDir runtime_;
    QTemporaryDir shots_;
    QProcess process_;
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
