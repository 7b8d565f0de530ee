// The About window: its version caption, the picture read from the icon file beside the
// executable, the reports when the picture fails, its layout, and how it is shown, placed and
// closed. The version reader and the icon-file decoder have tests of their own.
//
// This test executable carries a version block of its own (7.8.9.10), as the program's build
// gives the program one, so that the window's creation gets past the version to the picture.
// Its icon file is tst_about.ico beside it, as the program's is ZozivEduvodiriz.ico beside the
// program; each test places what it needs there and removes it again. The tests run in an empty
// folder of their own, which must play no part.

#include "common/FileBytes.h"
#include "common/IconFileBytes.h"
#include "common/ModalBoxCloser.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/VersionInfo.h"
#include "platform/widgets/Application.h"
#include "ui/AboutUnit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <optional>

using namespace vopra;

namespace {

[[gnu::used, gnu::section(".vopra_version")]] const TVersionBlock TestVersionBlock = {
    {VersionSignature, 0x00010000u, (7u << 16) | 8u, (9u << 16) | 10u, (1u << 16), 0u, 0x3Fu, 0u, 0x4u, 0x1u,
     0u, 0u, 0u},
    "FileVersion=7.8.9.10\0",
};

const QString OwnVersionCaption = QStringLiteral("Vopra Calculator v7.8.9.10");
const QString RealIconFile = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz.ico");

// Where the window looks for its picture: beside this executable, named after it.
QString IconBesideExe()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tst_about.ico");
}

void RemoveIconBesideExe()
{
    QFile::remove(IconBesideExe());
    QDir().rmdir(IconBesideExe());
}

// The application with a plain main window and the About window, created as at start-up. The
// closer records (and dismisses) the reports of the About window's creation.
struct TStartUp {
    TApplication application;
    std::optional<ModalBoxCloser> closer{std::in_place};
    TForm* main = nullptr;

    TStartUp()
    {
        application.MainFormOnTaskBar = true;
        application.CreateForm(main);
        main->setFixedSize(507, 341);
        application.CreateForm(AboutForm);
    }
    ~TStartUp() { AboutForm = nullptr; }

    template <class T = QWidget>
    T* Control(const char* name) const
    {
        return AboutForm->findChild<T*>(QString::fromLatin1(name));
    }
};

// Shows the About window modally and runs `whileShown` once it is active. A watchdog hides it
// if it stays open, so a window that fails to close fails the test instead of blocking it.
// Returns ShowModal's result, or -1 when the watchdog had to act.
int ShowAbout(const std::function<void()>& whileShown)
{
    bool stuck = false;
    QTimer::singleShot(0, AboutForm, [&whileShown] {
        // Where the window system activates windows, ShowModal has asked it to.
        if (WindowSystemActivates()
                ? QTest::qWaitFor([] { return QApplication::activeWindow() == AboutForm; })
                : ActivateWindow(AboutForm))
            whileShown();
        else
            QFAIL("the About window did not become active");
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, AboutForm, [&stuck] {
        stuck = true;
        AboutForm->hide();
    });
    watchdog.start(5000);
    const int result = AboutForm->ShowModal();
    return stuck ? -1 : result;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    std::optional<TScratchDir> dir_;

    static void Place(const QString& path, const QByteArray& bytes)
    {
        if (!WriteAll(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
    }

private Q_SLOTS:
    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->Entered());
        RemoveIconBesideExe();
        QVERIFY(!QFileInfo::exists(IconBesideExe()));
    }
    void cleanup()
    {
        RemoveIconBesideExe();
        dir_.reset();
    }

    void creationReportsAndGoesOn_data()
    {
        // Beside the executable: "file", "folder" or "nothing"; "current folder" puts the file,
        // by this executable's name and by the program's, in the folder the test runs in instead.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        const QString path = IconBesideExe();
        const QByteArray good = IconFileBytes({{32, 32, qRgb(10, 20, 30)}});
        QTest::newRow("missing") << "nothing" << QByteArray()
                                 << "Cannot open file \"" + path + "\". No such file or directory.";
        QTest::newRow("only in the current folder")
            << "current folder" << good << "Cannot open file \"" + path + "\". No such file or directory.";
        QTest::newRow("a folder") << "folder" << QByteArray()
                                  << "Cannot open file \"" + path + "\". Is a directory.";
        QTest::newRow("empty") << "file" << QByteArray() << "Stream read error.";
        QTest::newRow("five bytes") << "file" << good.left(5) << "Stream read error.";
        QByteArray cursor = good;
        PutAt<quint16>(cursor, 2, 2);
        QTest::newRow("type 2") << "file" << cursor << "Icon image is not valid.";
        QTest::newRow("no images") << "file" << IconFileBytes({}) << "Icon image is not valid.";
        QTest::newRow("directory cut short") << "file" << good.left(20) << "Icon image is not valid.";
        QByteArray beyond = good;
        PutAt<quint32>(beyond, 6 + 12, static_cast<quint32>(good.size() + 100));
        QTest::newRow("image data past the end") << "file" << beyond << "Unable to read image data.";
        QTest::newRow("pixel data cut short")
            << "file" << good.left(good.size() - 100) << "Unable to read image data.";
        QByteArray threeBits = good;
        PutAt<quint16>(threeBits, 6 + 16 + 14, 3);
        QTest::newRow("no such bit depth") << "file" << threeBits << "Unable to read image data.";
    }
    void creationReportsAndGoesOn()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, file);
        QFETCH(QString, report);
        if (place == u"file")
            Place(IconBesideExe(), file);
        else if (place == u"folder")
            QVERIFY(QDir().mkdir(IconBesideExe()));
        else if (place == u"current folder")
            for (const char* name : {"tst_about.ico", "ZozivEduvodiriz.ico"})
                Place(dir_->filePath(QString::fromLatin1(name)), file);

        TStartUp run;
        QCOMPARE(run.closer->seen.size(), 1);
        QCOMPARE(run.closer->seen.front().text, report);
        QCOMPARE(run.closer->seen.front().title, run.application.Title);
        QCOMPARE(run.closer->seen.front().icon, QMessageBox::Critical);
        QCOMPARE(run.closer->seen.front().owner.data(), run.application.HiddenWindow());

        QVERIFY(AboutForm);
        QCOMPARE(run.application.Forms().size(), size_t(2));
        QVERIFY(!AboutForm->isVisible());
        QCOMPARE(run.Control<QLabel>("Label1")->text(), OwnVersionCaption);
        QVERIFY(run.Control<QLabel>("Image1")->pixmap().isNull());

        // Showing it later reports nothing more: the closer sees only the window itself.
        AboutForm->ShowModal(); // returns once the closer has closed it: its returning is the check
        QCOMPARE(run.closer->seen.size(), 2);
        QCOMPARE(run.closer->seen.back().title, QStringLiteral("About"));
        QVERIFY(run.Control<QLabel>("Image1")->pixmap().isNull());
    }

    void thePictureIsReadOnceAtCreation()
    {
        QVERIFY2(QFile::exists(RealIconFile), "build the ZozivEduvodiriz target first");
        Place(IconBesideExe(), ReadAll(RealIconFile));
        TStartUp run;
        QVERIFY(run.closer->seen.isEmpty());
        QCOMPARE(run.Control<QLabel>("Label1")->text(), OwnVersionCaption);
        QLabel* image = run.Control<QLabel>("Image1");
        QCOMPARE(image->pixmap().size(), QSize(32, 32));

        QVERIFY(QFile::remove(IconBesideExe()));
        AboutForm->ShowModal(); // returns once the closer has closed it: its returning is the check
        QCOMPARE(run.closer->seen.size(), 1);
        QCOMPARE(run.closer->seen.front().title, QStringLiteral("About"));
        QCOMPARE(image->pixmap().size(), QSize(32, 32));
    }

    void controlsSitWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("followsText");
        auto row = [](const char* name, const char* parent, QRect r, bool followsText = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << r
                                << followsText;
        };
        row("Panel1", "AboutForm", {0, 0, 520, 155});
        row("Image1", "Panel1", {16, 19, 49, 45});
        row("Label1", "Panel1", {69, 24, 149, 16}, true);
        row("Label2", "Panel1", {69, 46, 203, 13}, true);
        row("SpeedButton1", "Panel1", {287, 19, 23, 22});
        row("SpeedButton2", "Panel1", {287, 59, 23, 22});
        row("SpeedButton3", "Panel1", {287, 39, 23, 22});
        row("SpeedButton4", "Panel1", {287, 79, 23, 22});
        row("LinkLabel1", "Panel1", {316, 21, 151, 17}, true);
        row("Panel2", "Panel1", {0, 114, 520, 41});
        row("Button1", "Panel2", {212, 8, 75, 25});
        row("LinkLabel4", "Panel1", {316, 84, 44, 17}, true);
        row("LinkLabel3", "Panel1", {316, 64, 45, 17}, true);
        row("LinkLabel2", "Panel1", {316, 44, 50, 17}, true);
    }
    void controlsSitWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, followsText);
        TStartUp run;
        auto* control = AboutForm->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), geometry.topLeft());
        if (auto* label = qobject_cast<QLabel*>(control); label && followsText) {
            // The size follows the text, which is never cut off.
            const QFontMetrics metrics(label->font());
            QVERIFY(label->width() >= metrics.horizontalAdvance(label->text()));
            QVERIFY(label->height() >= metrics.height());
            QVERIFY(label->geometry().right() < 520);
        } else {
            QCOMPARE(control->size(), geometry.size());
        }
    }

    void windowAndControlsHaveTheirDesignedSettings()
    {
        TStartUp run;
        QCOMPARE(AboutForm->objectName(), QStringLiteral("AboutForm"));
        QCOMPARE(AboutForm->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutForm->size(), QSize(520, 155));
        QCOMPARE(AboutForm->minimumSize(), QSize(520, 155));
        QCOMPARE(AboutForm->maximumSize(), QSize(520, 155));
        QCOMPARE(AboutForm->parentWidget(), run.main);
        QCOMPARE(AboutForm->font().pixelSize(), 11);
        QCOMPARE(AboutForm->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(!AboutForm->font().bold());
        QCOMPARE(run.Control<QLabel>("Label1")->font().pixelSize(), 13);
        QVERIFY(run.Control<QLabel>("Label1")->font().bold());
        QCOMPARE(run.Control<QLabel>("Label2")->font().pixelSize(), 11);
        QVERIFY(!run.Control<QLabel>("Label2")->text().isEmpty());
        QVERIFY(run.Control<QLabel>("Image1")->hasScaledContents());
        for (const char* name : {"Panel1", "Panel2"})
            QCOMPARE(run.Control<QFrame>(name)->frameShape(), QFrame::NoFrame);

        for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
            auto* button = run.Control<QToolButton>(name);
            QVERIFY2(button, name);
            QVERIFY(!button->autoRaise());
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!button->defaultAction());
        }
        const QStringList links{QStringLiteral("www.vopra.example"), QStringLiteral("Facebook"),
                                QStringLiteral("Google+"), QStringLiteral("LinkedIn")};
        for (int i = 0; i < 4; ++i) {
            auto* link = run.Control<QLabel>(qPrintable(QStringLiteral("LinkLabel%1").arg(i + 1)));
            QCOMPARE(link->text(), links[i]);
            QCOMPARE(link->textFormat(), Qt::PlainText);
            QVERIFY(!link->openExternalLinks());
            QCOMPARE(link->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(link->focusPolicy(), Qt::NoFocus);
            QVERIFY(!link->font().underline());
        }
        auto* ok = run.Control<QPushButton>("Button1");
        QCOMPARE(ok->text(), QStringLiteral("&Ok"));
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(ok->iconSize(), QSize(16, 16));
        QVERIFY(ok->autoDefault());
    }

    void firstShowingCentresOverTheMainWindow_data()
    {
        QTest::addColumn<QPoint>("mainAt"); // relative to the available area's top left
        QTest::addColumn<QPoint>("aboutAt");
        // 507 x 341 over 520 x 155: -13 / 2 truncates to -6, 186 / 2 is 93.
        QTest::newRow("inside the area") << QPoint(200, 150) << QPoint(194, 243);
        QTest::newRow("at the area's corner") << QPoint(0, 0) << QPoint(0, 93);
        QTest::newRow("above and left of the area") << QPoint(-100, -300) << QPoint(0, 0);
    }
    void firstShowingCentresOverTheMainWindow()
    {
        SKIP_WHERE_THE_COMPOSITOR_PLACES_AND_ACTIVATES("where a window goes");
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, aboutAt);
        TStartUp run;
        run.closer.reset();
        const QPoint origin = run.main->screen()->availableGeometry().topLeft();
        run.main->move(origin + mainAt);
        run.main->show();
        QVERIFY(ActivateWindow(run.main));

        QPoint shownAt;
        QCOMPARE(ShowAbout([&] {
                     shownAt = AboutForm->frameGeometry().topLeft();
                     AboutForm->move(origin + QPoint(37, 48));
                     QTest::mouseClick(run.Control("Button1"), Qt::LeftButton);
                 }),
                 mrCancel);
        QCOMPARE(shownAt, origin + aboutAt);

        // Later showings keep the last place, wherever the main window has gone since.
        run.main->move(origin + QPoint(120, 130));
        QCOMPARE(ShowAbout([&] {
                     shownAt = AboutForm->frameGeometry().topLeft();
                     AboutForm->close();
                 }),
                 mrCancel);
        QCOMPARE(shownAt, origin + QPoint(37, 48));
    }

    void onlyTheOkButtonAndTheCloseBoxCloseIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Return") << "return";
        QTest::newRow("Space") << "space";
        QTest::newRow("access key") << "alt+o";
        QTest::newRow("close box") << "close box";
    }
    void onlyTheOkButtonAndTheCloseBoxCloseIt()
    {
        QFETCH(QString, how);
        TStartUp run;
        run.closer.reset();
        run.main->show();
        QVERIFY(ActivateWindow(run.main));
        auto* ok = run.Control<QPushButton>("Button1");

        const int result = ShowAbout([&] {
            QCOMPARE(QApplication::focusWidget(), ok);
            QCOMPARE(QApplication::activeModalWidget(), AboutForm);
            QWindow* window = AboutForm->windowHandle();
            // How a compositor learns which window it belongs to, where the program cannot place it.
            QCOMPARE(window->transientParent(), run.main->windowHandle());
            QTest::keyClick(window, Qt::Key_Escape);
            for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                     "LinkLabel1", "LinkLabel2", "LinkLabel3", "LinkLabel4"})
                QTest::mouseClick(run.Control(name), Qt::LeftButton);
            QVERIFY(AboutForm->isVisible());
            QCOMPARE(QApplication::focusWidget(), ok);
            QVERIFY(!QApplication::activePopupWidget());

            if (how == u"click")
                QTest::mouseClick(ok, Qt::LeftButton);
            else if (how == u"enter")
                QTest::keyClick(window, Qt::Key_Enter);
            else if (how == u"return")
                QTest::keyClick(window, Qt::Key_Return);
            else if (how == u"space")
                QTest::keyClick(window, Qt::Key_Space);
            else if (how == u"alt+o")
                QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
            else
                window->close();
        });
        QCOMPARE(result, mrCancel);
        QVERIFY(!AboutForm->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(run.main->isVisible());
        // Closing only hid it: it shows again.
        QCOMPARE(ShowAbout([] { AboutForm->close(); }), mrCancel);
    }
};

VOPRA_WINDOW_TEST_MAIN(TestAbout)
#include "tst_about.moc"
