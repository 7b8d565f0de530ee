// Starts the real executable natively on a Wayland compositor (Weston, headless) and compares
// what it draws there with what it draws on the virtual X server this test runs under, with a
// window manager: the main window's client area must be the same, pixel for pixel, at scale 1 and
// at scale 2 (an output of scale 2 on Wayland, QT_SCALE_FACTOR=2 on X11). The compositor also
// tells the window's app ID, which must be the desktop entry's, and its title.

#include "WaylandSession.h"
#include "XSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {

const QString MainTitle = QStringLiteral("Vopra Calculator");

// The program as started from a terminal in the build folder, its decimal separator that of C.
QProcessEnvironment ProgramEnvironment(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

bool Start(QProcess& program, const QProcessEnvironment& environment)
{
    program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
    program.setProcessEnvironment(ProgramEnvironment(environment));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
    return program.waitForStarted();
}

bool OneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// What the X server shows of the window's client area once it is drawn and settled: two grabs in
// a row alike, of more than one colour.
QImage SettledXPicture(const XWindow& window)
{
    QImage last;
    QImage now;
    const bool settled = QTest::qWaitFor(
        [&] {
            last = now;
            now = QGuiApplication::primaryScreen()
                      ->grabWindow(window.id.toULongLong())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
            return !now.isNull() && now == last && !OneColour(now);
        },
        10000);
    return settled ? now : QImage();
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void drawsTheMainWindowAsOnX11WithTheEntrysAppId_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void drawsTheMainWindowAsOnX11WithTheEntrysAppId()
    {
        QFETCH(int, scale);

        // On X11, enlarged by Qt.
        QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
        x11.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        x11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess onX11;
        QVERIFY(Start(onX11, x11));
        const QList<XWindow> windows = WaitForWindows(onX11.processId(), [](const QList<XWindow>& w) {
            return !w.isEmpty() && w.front().name == MainTitle;
        });
        QVERIFY2(!windows.isEmpty() && windows.front().name == MainTitle, "no main window on X11");
        const QImage x11Picture = SettledXPicture(windows.front());
        StopProcess(onX11);
        QVERIFY2(!x11Picture.isNull(), "the main window on X11 was not drawn and settled within 10 s");
        QCOMPARE(x11Picture.size(), QSize(507, 341) * scale);

        // On Wayland, enlarged by the compositor's output scale.
        TWeston weston;
        QString why;
        QVERIFY2(weston.Start(scale, &why), qPrintable(why));
        QProcessEnvironment wayland = weston.Environment();
        wayland.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QProcess onWayland;
        QVERIFY(Start(onWayland, wayland));
        QList<TWaylandToplevel> toplevels;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         toplevels = weston.Toplevels();
                         return !toplevels.isEmpty() || onWayland.state() != QProcess::Running;
                     },
                     10000),
                 "no window on Wayland within 10 s");
        QVERIFY2(onWayland.state() == QProcess::Running, "the program ended on Wayland");
        QCOMPARE(toplevels.size(), 1);
        QCOMPARE(toplevels.front().title, MainTitle);
        QCOMPARE(toplevels.front().appId, QStringLiteral(VOPRA_APP_ID));

        // The client area lies inside the surface, below Qt's own title bar; it is looked for
        // there, in screenshots until it shows (the first may come before the window is drawn).
        const QRect surface(toplevels.front().area.topLeft() * scale, toplevels.front().area.size() * scale);
        std::optional<QPoint> found;
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage shot = weston.Screenshot();
                found = FindPicture(shot, x11Picture, surface);
                return found.has_value();
            },
            10000);
        QVERIFY2(shown,
                 qPrintable(QStringLiteral("the X11 client area is nowhere in the surface %1,%2 %3x%4 of the "
                                           "Wayland screenshot")
                                .arg(surface.x())
                                .arg(surface.y())
                                .arg(surface.width())
                                .arg(surface.height())));
        StopProcess(onWayland);
    }
};

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
