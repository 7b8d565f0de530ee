// The windows beside the main window, Author Copies, Book Size and the Catalogue Editor, of the
// real executable under a window manager (openbox on the virtual X server), on the screen the test
// is given: 1920 by 1080 at scales 1 and 2, and 1366 by 768 at the scale QT_SCALE_FACTOR sets. The
// whole frame lies on the screen, title bar and borders included, beside the main window's where
// the screen has room for it there (for the two small windows on the large screen at scale 1, not
// at scale 2, a screen of 960 by 540, nor on the small one); and Author Copies stays there as a
// catalogue with a sales channel, opened from it, widens it.

#include "XSession.h"

#include <QProcess>
#include <QRect>
#include <QtTest>

#include <utility>

class TestBesideGeometry : public QObject {
    Q_OBJECT

    TWindowManager windowManager_;

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(windowManager_.Start(&why), qPrintable(why));
    }
    void cleanupTestCase() { windowManager_.Stop(); }

    void theFrameFitsTheScreen_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("scale");
        // Whether the window is small enough to open beside the main window on the large screen
        // at scale 1; the Catalogue Editor, on the program's catalogue, is not.
        QTest::addColumn<bool>("small");
        // At the scale the test is given, else at 1 and at 2.
        const QString given = qEnvironmentVariable("QT_SCALE_FACTOR");
        struct TWindow {
            const char* title;
            const char* key;
            bool small;
        };
        for (const TWindow& window : {TWindow{"Author Copies", "F4", true}, TWindow{"Book Size", "F5", true},
                                      TWindow{"Catalogue Editor - ZozivEduvodiriz.ini", "ctrl+e", false}}) {
            for (const char* scale : {"1", "2"}) {
                if (given.isEmpty() || given == scale)
                    QTest::addRow("%s at scale %s", window.title, scale)
                        << QString::fromLatin1(window.title) << QString::fromLatin1(window.key)
                        << QString::fromLatin1(scale) << window.small;
            }
        }
    }
    void theFrameFitsTheScreen()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QFETCH(QString, scale);
        QFETCH(bool, small);
        QProcess program;
        const XWindow main = StartProgramAt(program, scale);
        QVERIFY(!main.id.isEmpty());
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        const XWindow window = ShownWindow(program, title);
        QVERIFY(!window.id.isEmpty());

        const QRect screen = RootRect();
        QVERIFY(screen.isValid());
        const QRect mainFrame = FrameRect(main);
        QVERIFY(mainFrame.isValid());
        // Whether a frame as wide as `shown` fits between the main window's and the screen's edge.
        const auto room = [&](const QRect& shown) {
            return mainFrame.left() - screen.left() >= shown.width()
                   || screen.right() - mainFrame.right() >= shown.width();
        };
        const QRect frame = FrameWhen(window, [&](const QRect& shown) {
            return screen.contains(shown) && shown.height() > ClientRect(window).height()
                   && (!room(shown) || !shown.intersects(mainFrame));
        });
        QVERIFY2(screen.contains(frame), qPrintable(FrameText(frame)));
        QVERIFY(frame.height() > ClientRect(window).height()); // the title bar counted
        if (small)
            QCOMPARE(room(frame), scale == u"1" && screen.width() >= 1920);
        if (room(frame)) {
            QVERIFY2(!frame.intersects(mainFrame),
                     qPrintable(FrameText(frame) + QStringLiteral(" over the main window's ")
                                + FrameText(mainFrame)));
        }

        if (title != u"Author Copies") {
            QVERIFY(CloseWindowAndWait(main, program));
            QCOMPARE(program.exitCode(), 0);
            return;
        }

        // Open Catalogue… from this window, on a catalogue whose sales channel the caption of
        // Through Stores names: the window widens where it is, and its frame moves to stay on the
        // screen.
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+o")});
        const XWindow dialog = ShownWindow(program, QStringLiteral("Open Catalogue"));
        QVERIFY(!dialog.id.isEmpty());
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog.id});
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral(VOPRA_BUILD_DIR "/catalogues/wholesale.ini")});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        const QRect grown = FrameWhen(window, [&](const QRect& shown) {
            return shown.width() > frame.width() && screen.contains(shown);
        });
        QVERIFY2(grown.width() > frame.width(), qPrintable(FrameText(grown)));
        QVERIFY2(screen.contains(grown), qPrintable(FrameText(grown)));

        QVERIFY(CloseWindowAndWait(main, program));
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestBesideGeometry)
#include "tst_besidegeometry.moc"
