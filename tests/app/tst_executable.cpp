// Starts the real executable on a virtual X server and works it as a user would: clicks,
// keys, and the clipboard to read what a field shows.

#include "XSession.h"
#include "common/UiGeometry.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where a field lies in the main window's client area, from the window's layout file.
QRect FieldRect(const QString& field)
{
    return UiControlRect(QStringLiteral(VOPRA_SOURCE_DIR "/ui/MainUnit.ui"), field);
}

bool Named(const QList<XWindow>& windows, const QString& name)
{
    return std::any_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.name == name; });
}

XWindow WindowNamed(const QList<XWindow>& windows, const QString& name)
{
    for (const XWindow& w : windows)
        if (w.name == name)
            return w;
    return {};
}

} // namespace

// The program takes its decimal separator from the user's locale, so each run names one.
QProcessEnvironment ProgramEnvironment(const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

class TestExecutable : public QObject {
    Q_OBJECT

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
    void showsTheFirstFormatAndEndsWithZeroWhenClosed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("full stop") << "C.UTF-8"
                                   << QStringList{"0",      "Standard", "$4.50",   "$0.012",  "100",
                                                  "$04.50", "$03.00",   "-$00.30", "-$01.20", "$05.99"};
        // The sample catalogue writes its prices with a full stop, which a comma locale does
        // not read: its prices count as 0.
        QTest::newRow("comma") << "de_DE.UTF-8"
                               << QStringList{"0",      "Standard", "$0,00",  "$0,000", "100",
                                              "$00,00", "$03,00",   "$00,60", "$02,40", "$05,99"};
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
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), main.id});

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
};

QTEST_MAIN(TestExecutable)
#include "tst_executable.moc"
