// Starts the real executable on a virtual X server with a window manager and works it as a user
// would: clicks, keys, the clipboard to read what a field shows, and the windows' close boxes.

#include "XSession.h"
#include "common/UiGeometry.h"

#include <algorithm>
#include <cstdlib>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where a field lies in the main window's client area, from the window's layout file.
QRect FieldRect(const QString& field)
{
    return UiControlRect(QStringLiteral(VOPRA_SOURCE_DIR "/ui/MainUnit.ui"), field);
}

// The artwork of an icon as it shows at 16 by 16 pixels.
QImage RenderIcon(const QString& name)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QSvgRenderer artwork(QStringLiteral(VOPRA_SOURCE_DIR "/data/icons/") + name);
    QPainter painter(&icon);
    artwork.render(&painter);
    return icon;
}

// The pixels that the artwork covers fully: wherever the icon is drawn, these show exactly its
// colours whatever lies beneath.
QList<QPoint> SolidPixels(const QImage& icon)
{
    QList<QPoint> solid;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                solid << QPoint(x, y);
    return solid;
}

bool SameColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
           && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// Whether the icon shows anywhere inside `area` of a window's picture.
bool ShowsIcon(const QImage& shot, const QRect& area, const QImage& icon)
{
    const QList<QPoint> solid = SolidPixels(icon);
    const QRect inside = area & shot.rect();
    for (int top = inside.top(); top + icon.height() <= inside.bottom() + 1; ++top)
        for (int left = inside.left(); left + icon.width() <= inside.right() + 1; ++left)
            if (std::all_of(solid.begin(), solid.end(), [&](const QPoint& p) {
                    return SameColour(shot.pixel(left + p.x(), top + p.y()), icon.pixel(p));
                }))
                return true;
    return false;
}

// What the X server shows of a window's client area.
QImage WindowPicture(const XWindow& window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.id.toULongLong()).toImage();
}

struct IconButton {
    QString name;
    QRect geometry; // in the window's client area
    QString icon;
};

} // namespace

Q_DECLARE_METATYPE(QList<IconButton>)

// The program takes its decimal separator from the user's locale, so each run names one.
QProcessEnvironment ProgramEnvironment(const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

// Starts the built program from the build folder, as from a terminal there.
bool StartProgram(QProcess& program)
{
    program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
    return program.waitForStarted();
}

class TestExecutable : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

    // What a field shows, copied from it the way a user would.
    QString FieldText(const XWindow& window, const QString& field)
    {
        const QRect rect = FieldRect(field);
        if (rect.isEmpty())
            return QStringLiteral("<no such field>");
        const QPoint centre = rect.center();
        QGuiApplication::clipboard()->clear();
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                 QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QString text;
        if (!QTest::qWaitFor([&] { return !(text = QGuiApplication::clipboard()->text()).isEmpty(); }, 5000))
            return QStringLiteral("<nothing copied>");
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void showsTheFirstFormatAndEndsWithZeroWhenClosed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("full stop") << "C.UTF-8"
                                   << QStringList{"0",      "Standard", "$4.50",   "$0.012",  "100",
                                                  "$04.50", "$03.00",   "-$00.30", "-$01.20", "$05.99"};
        // The sample catalogue writes its prices with a full stop, which a comma locale reads
        // in the catalogue as well; every amount is shown with the comma.
        QTest::newRow("comma") << "de_DE.UTF-8"
                               << QStringList{"0",      "Standard", "$4,50",   "$0,012",  "100",
                                              "$04,50", "$03,00",   "-$00,30", "-$01,20", "$05,99"};
    }
    void showsTheFirstFormatAndEndsWithZeroWhenClosed()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, shown);
        // Started from a folder without the program's files, as from a launcher: no report of a
        // missing icon file comes before the main window.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QProcess program;
        program.setWorkingDirectory(elsewhere.path());
        program.setProcessEnvironment(ProgramEnvironment(locale));
        program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
        QVERIFY(program.waitForStarted());
        const QList<XWindow> windows = WaitForWindows(program.processId(), [](const QList<XWindow>& w) {
            return Named(w, QStringLiteral("Vopra Calculator"));
        });
        QCOMPARE(windows.size(), 1);
        const XWindow main = windows.front();
        QCOMPARE(main.name, QStringLiteral("Vopra Calculator"));
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main.id});

        const QStringList fields{"Edit10", "Edit1",  "Edit7",  "Edit8",  "SpinEdit1",
                                 "Edit9",  "Edit11", "Edit12", "Edit13", "Edit14"};
        QStringList texts;
        for (const QString& field : fields)
            texts << FieldText(main, field);
        QCOMPARE(texts, shown);

        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The icons are SVG artwork drawn through Qt's SVG icon engine, a plugin that a system can
    // lack while the program still starts: then the buttons show their captions alone. So this
    // looks at what the X server shows, for each button the artwork's fully covered pixels.
    void everyButtonShowsItsIcon_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<IconButton>>("buttons");
        QTest::newRow("main window") << "Vopra Calculator"
                                     << QList<IconButton>{{"Button1", {12, 304, 75, 25}, "previous.svg"},
                                                          {"Button2", {93, 304, 75, 25}, "next.svg"},
                                                          {"Button5", {254, 304, 75, 25}, "calculate.svg"},
                                                          {"Button3", {335, 304, 75, 25}, "about.svg"},
                                                          {"Button4", {416, 304, 75, 25}, "close.svg"}};
        QTest::newRow("About window")
            << "About"
            << QList<IconButton>{{"SpeedButton1", {287, 19, 23, 22}, "web.svg"},
                                 {"SpeedButton3", {287, 39, 23, 22}, "facebook.svg"},
                                 {"SpeedButton2", {287, 59, 23, 22}, "gplus.svg"},
                                 {"SpeedButton4", {287, 79, 23, 22}, "linkedin.svg"},
                                 {"Button1", {212, 114 + 8, 75, 25}, "check.svg"}};
    }
    void everyButtonShowsItsIcon()
    {
        QFETCH(QString, window);
        QFETCH(QList<IconButton>, buttons);
        QProcess program;
        QVERIFY(StartProgram(program));
        const XWindow main = ShownWindow(program, QStringLiteral("Vopra Calculator"));
        QVERIFY(!main.id.isEmpty());
        XWindow looked = main;
        if (window != main.name) {
            const QPoint about = FieldRect(QStringLiteral("Button3")).center();
            RunTool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--window"), main.id,
                     QString::number(about.x()), QString::number(about.y()), QStringLiteral("click"),
                     QStringLiteral("1")});
            looked = ShownWindow(program, window);
            QVERIFY(!looked.id.isEmpty());
        }

        for (const IconButton& button : buttons) {
            const QImage icon = RenderIcon(button.icon);
            QVERIFY2(SolidPixels(icon).size() >= 8, qPrintable(button.icon));
            // The window may not be painted yet when it first shows.
            QVERIFY2(QTest::qWaitFor([&] { return ShowsIcon(WindowPicture(looked), button.geometry, icon); },
                                     5000),
                     qPrintable(QStringLiteral("%1 shows no %2").arg(button.name, button.icon)));
        }

        // The About window is modal: its close box ends it first, then the main window's.
        if (looked.id != main.id) {
            AskToClose(looked);
            QVERIFY(!Named(WaitForWindows(program.processId(),
                                          [&](const QList<XWindow>& w) { return !Named(w, window); }),
                           window));
        }
        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The close box of a window that has only just shown, before any input reached it.
    void endsAtTheFirstCloseRequestAsSoonAsItShows()
    {
        QProcess program;
        QVERIFY(StartProgram(program));
        const XWindow main = ShownWindow(program, QStringLiteral("Vopra Calculator"));
        QVERIFY(!main.id.isEmpty());
        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void aMissingConfigurationStopsWithOneAndNoWindow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString exe = dir.filePath(QStringLiteral("ZozivEduvodiriz"));
        QVERIFY(QFile::copy(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), exe));
        QProcess program;
        program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        const QList<XWindow> windows = WaitForWindows(
            program.processId(), [](const QList<XWindow>& w) { return Named(w, QStringLiteral("Error")); });
        const XWindow box = WindowNamed(windows, QStringLiteral("Error"));
        QVERIFY(!box.id.isEmpty());
        QVERIFY(!Named(windows, QStringLiteral("Vopra Calculator")));

        QVERIFY(CloseWindowAndWait(box, program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
    }

    // --catalogue FILE: the file read instead of the one beside the program; one that cannot be
    // used is told in a box, and the program ends with 1 without a window.
    void theCatalogueOptionNamesTheFileRead_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no such file
        QTest::addColumn<QString>("bookPrice");   // empty: the start-up ends with a box
        QTest::newRow("euros") << QByteArray(
            "[General]\nBookCount=1\nCurrency=\xe2\x82\xac\nCurrencyAfter=1\n"
            "[Book0]\nBasePrice=1\nPricePerPage=0.01\n")
                               << QStringLiteral("05.99 \u20ac");
        QTest::newRow("missing") << QByteArray() << QString();
        QTest::newRow("not a catalogue") << QByteArray("no catalogue\n") << QString();
        QTest::newRow("bad terms") << QByteArray("[General]\nBookCount=1\nSalesTax=7%\n") << QString();
    }
    void theCatalogueOptionNamesTheFileRead()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, bookPrice);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("chosen.ini"));
        if (!contents.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size());
        }
        QProcess program;
        program.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"),
                      {QStringLiteral("--catalogue"), file});
        QVERIFY(program.waitForStarted());
        const QString expected =
            bookPrice.isEmpty() ? QStringLiteral("Error") : QStringLiteral("Vopra Calculator");
        const QList<XWindow> windows =
            WaitForWindows(program.processId(), [&](const QList<XWindow>& w) { return Named(w, expected); });
        const XWindow shown = WindowNamed(windows, expected);
        QVERIFY(!shown.id.isEmpty());
        if (bookPrice.isEmpty())
            QVERIFY(!Named(windows, QStringLiteral("Vopra Calculator")));
        else
            QCOMPARE(FieldText(shown, QStringLiteral("Edit14")), bookPrice);
        QVERIFY(CloseWindowAndWait(shown, program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), bookPrice.isEmpty() ? 1 : 0);
    }
};

QTEST_MAIN(TestExecutable)
#include "tst_executable.moc"
