/*
 * Checks how the application shell reports exceptions, creates its windows, runs the loop and
 * destroys the windows. A test makes its own TApplication inside the QApplication that the test
 * main supplies, then drives it through Dispatch, CreateForm or Run. The recording form writes its
 * creation and destruction into a shared event list, while its static members choose how
 * construction goes and note what it saw. Where an error box is expected, a ModalBoxCloser has to
 * exist before the call that raises it, because the box is shown inside that call and its contents
 * are read afterwards. The shared list and the statics outlive a test, so they are reset before
 * the next.
 */
#include "common/ModalBoxCloser.h"
#include "platform/widgets/Application.h"

#include <QtTest>

#include <memory>

using namespace vopra;

namespace {

// Forms still alive when a test ends add their "destroy" lines after its last comparison, so a
// test that wants to see them has to end the application's scope first.
QStringList events;

class TRecordingForm : public TForm {
public:
    // Passed to CreateForm as the variable to fill, and compared with this in the constructor to
    // learn whether it was filled before the constructor ran.
    static inline TRecordingForm* reference = nullptr;
    static inline bool referenceSetDuringConstruction = false;
    static inline bool throwInConstructor = false;
    static inline std::function<void()> onCreate;

    explicit TRecordingForm(QWidget* parent) : TForm(parent)
    {
        // Recorded ahead of the possible throw, so the failed construction can be examined too. A
        // form whose constructor throws has no destructor run and leaves no "destroy" line.
        referenceSetDuringConstruction = (reference == this);
        if (throwInConstructor)
            throw EReadError(QStringLiteral("Error reading form"));
        // The comparison prints as 1 or 0, so "create 1" in the lists below means that the sender
        // was the form itself.
        OnCreate = [this](QObject* Sender) {
            events << QStringLiteral("create %1").arg(Sender == this);
            // Runs after the event is logged, so an error thrown here still leaves "create 1" in
            // front of whatever the hook logged.
            if (onCreate)
                onCreate();
        };
    }
    ~TRecordingForm() override { events << QStringLiteral("destroy ") + objectName(); }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function and each data row. A failed check returns
        // from its test early, so resetting at the end of a test would not be enough.
        events.clear();
        TRecordingForm::reference = nullptr;
        TRecordingForm::referenceSetDuringConstruction = false;
        TRecordingForm::throwInConstructor = false;
        TRecordingForm::onCreate = nullptr;
    }

    void reportShowsOneStopBoxTitledWithTheApplicationTitle_data()
    {
        QTest::addColumn<bool>("withActiveWindow");
        QTest::newRow("owned by the active window") << true;
        QTest::newRow("owned by the hidden window") << false;
    }
    void reportShowsOneStopBoxTitledWithTheApplicationTitle()
    {
        QFETCH(bool, withActiveWindow);
        TApplication app;
        app.Title = QStringLiteral("Zoziveduvodiriz");
        std::unique_ptr<QWidget> active;
        if (withActiveWindow) {
            active = std::make_unique<QWidget>();
            active->show();
            active->activateWindow();
            // Activation is granted by the window system some time after the request. Without the
            // wait the report could still find no active window and take the hidden one as owner.
            QVERIFY(QTest::qWaitForWindowActive(active.get()));
        }
        ModalBoxCloser closer;
        bool afterThrow = false;
        app.Dispatch(nullptr, [&] {
            throw EConvertError(QStringLiteral("'abc' is not a valid floating point value"));
            afterThrow = true;
        });
        QVERIFY(!afterThrow);
        QCOMPARE(closer.seen.size(), 1);
        const SeenBox& box = closer.seen.front();
        QCOMPARE(box.title, QStringLiteral("Zoziveduvodiriz"));
        // The message was thrown without a full stop; the report adds one.
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid floating point value."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.owner.data(), withActiveWindow ? active.get() : app.HiddenWindow());
        QVERIFY(!app.HiddenWindow()->isVisible());
    }

    void reportTakesEveryKindOfException_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty message") << 0 << QString();
        // The expected text is what the standard library's what() returns, with the full stop
        // added.
        QTest::newRow("standard exception") << 1 << QStringLiteral("std::bad_alloc.");
        QTest::newRow("unknown type") << 2 << QString();
        QTest::newRow("nested chain") << 3 << QStringLiteral("Range check error.");
    }
    void reportTakesEveryKindOfException()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TApplication app;
        ModalBoxCloser closer;
        app.Dispatch(nullptr, [kind] {
            switch (kind) {
            case 0: throw EConvertError(QString());
            case 1: throw std::bad_alloc();
            case 2: throw 42;
            // The inner ERangeError has the text and the outer Exception is empty. The expected
            // "Range check error." shows that the report takes its message from the nested
            // exception.
            default: try { throw ERangeError(QStringLiteral("Range check error"));
                } catch (...) {
                    std::throw_with_nested(Exception(QString()));
                }
            }
        });
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen.front().text, text);
    }

    void abortIsSilent()
    {
        TApplication app;
        ModalBoxCloser closer;
        int after = 0;
        app.Dispatch(nullptr, [] { throw EAbort(QStringLiteral("Operation aborted")); });
        // A second handler on the same application shows that an abort ends its own handler and
        // not the dispatching of later ones.
        app.Dispatch(nullptr, [&] { ++after; });
        QVERIFY(closer.seen.isEmpty());
        QCOMPARE(after, 1);
    }

    // The window icon, read from the icon group this executable carries as the program does, is
    // the group's PNG images as Qt's reader decodes them, to the last bit, at every size.
    void windowIconIsTheIconGroupsPngImages()
    {
        TApplication app;
        const QIcon icon = QApplication::windowIcon();
        // Sorted by name because the sizes gathered from these files are compared, in order, with
        // the icon's own list of sizes.
        const QFileInfoList pngs = QDir(QStringLiteral(VOPRA_BUILD_DIR "/MAINICON"))
                                       .entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        // Keeps the loop from passing without having compared anything when the folder is missing
        // or empty.
        QVERIFY(pngs.size() >= 5);
        QList<QSize> sizes;
        for (const QFileInfo& png : pngs) {
            const QImage decoded(png.filePath(), "png");
            QVERIFY2(!decoded.isNull(), qPrintable(png.filePath()));
            sizes << decoded.size();
            const QImage shown = icon.pixmap(decoded.size(), 1.0).toImage();
            // The decoded file also goes through a QPixmap, so both sides have had the same pixel
            // format conversion.
            QCOMPARE(shown, QPixmap::fromImage(decoded).toImage());
        }
        QCOMPARE(icon.availableSizes(), sizes);
    }

    void referenceIsSetBeforeConstruction()
    {
        TApplication app;
        app.CreateForm(TRecordingForm::reference);
        QVERIFY(TRecordingForm::referenceSetDuringConstruction);
        QVERIFY(TRecordingForm::reference);
        QCOMPARE(app.MainForm(), TRecordingForm::reference);
        QCOMPARE(events, QStringList{QStringLiteral("create 1")});
    }

    void onCreateErrorIsReportedAndCreationGoesOn()
    {
        TApplication app;
        ModalBoxCloser closer;
        TRecordingForm::onCreate = [] {
            events << QStringLiteral("before");
            // An error from OnCreate is reported in a box and the form stays, whereas one from the
            // constructor leaves CreateForm, as failedConstructionResetsTheReference shows.
            throw EFOpenError(QStringLiteral("Cannot open file \"/x/a.ico\". No such file or directory"));
        };
        app.CreateForm(TRecordingForm::reference);
        TRecordingForm::onCreate = nullptr;
        TRecordingForm* second = nullptr;
        app.CreateForm(second);
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen.front().text,
                 QStringLiteral("Cannot open file \"/x/a.ico\". No such file or directory."));
        QCOMPARE(closer.seen.front().owner.data(), app.HiddenWindow());
        QVERIFY(TRecordingForm::reference);
        QCOMPARE(app.MainForm(), TRecordingForm::reference);
        QCOMPARE(app.Forms().size(), size_t(2));
        // MainFormOnTaskBar is not set here, so the second form has no parent;
        // laterWindowsAreOwnedByTheMainWindow sets it and expects the main window.
        QCOMPARE(second->parentWidget(), nullptr);
        QCOMPARE(events, (QStringList{QStringLiteral("create 1"), QStringLiteral("before"),
                                      QStringLiteral("create 1")}));
    }

    void failedConstructionResetsTheReference()
    {
        TApplication app;
        TRecordingForm::throwInConstructor = true;
        bool passed = false;
        try {
            app.CreateForm(TRecordingForm::reference);
        } catch (const EReadError& e) {
            passed = e.Message == QStringLiteral("Error reading form");
        }
        QVERIFY(passed);
        // The variable was filled while the constructor ran, so the null below comes from
        // CreateForm clearing it and not from its never having been set.
        QVERIFY(TRecordingForm::referenceSetDuringConstruction);
        QCOMPARE(TRecordingForm::reference, nullptr);
        QVERIFY(app.Forms().empty());
        QCOMPARE(app.MainForm(), nullptr);
    }

    void laterWindowsAreOwnedByTheMainWindow()
    {
        TApplication app;
        app.MainFormOnTaskBar = true;
        TRecordingForm* main = nullptr;
        TRecordingForm* about = nullptr;
        app.CreateForm(main);
        app.CreateForm(about);
        QCOMPARE(main->parentWidget(), nullptr);
        QCOMPARE(about->parentWidget(), main);
        QVERIFY(about->isWindow());
        // The native window exists before the loop has started, though nothing is shown yet.
        QVERIFY(main->testAttribute(Qt::WA_WState_Created));
        QVERIFY(!main->isVisible());
    }

    void closingTheMainWindowEndsTheLoopAndDestroysWindowsLastFirst()
    {
        {
            // Lives in an inner block so that its destruction, which destroys the forms, comes
            // before the events are compared.
            TApplication app;
            app.MainFormOnTaskBar = true;
            TRecordingForm* main = nullptr;
            TRecordingForm* about = nullptr;
            app.CreateForm(main);
            main->setObjectName(QStringLiteral("main"));
            app.CreateForm(about);
            about->setObjectName(QStringLiteral("about"));
            // Fires once Run is turning the loop. "shown 1" therefore proves that Run showed the
            // main window, as nothing in the test does.
            QTimer::singleShot(0, main, [main] {
                events << QStringLiteral("shown %1").arg(main->isVisible());
                main->close();
            });
            app.Run();
            events << QStringLiteral("run returned");
        }
        QCOMPARE(events, (QStringList{QStringLiteral("create 1"), QStringLiteral("create 1"),
                                      QStringLiteral("shown 1"), QStringLiteral("run returned"),
                                      QStringLiteral("destroy about"), QStringLiteral("destroy main")}));
    }

    void closingAnotherWindowOnlyHidesIt()
    {
        TApplication app;
        app.MainFormOnTaskBar = true;
        TRecordingForm* main = nullptr;
        TRecordingForm* about = nullptr;
        app.CreateForm(main);
        app.CreateForm(about);
        bool aboutHiddenWhileLoopRuns = false;
        QTimer::singleShot(0, about, [&] {
            about->show();
            about->close();
            // Queued for a later turn of the loop. Had closing the other window ended the loop,
            // this would not run and the flag would stay false.
            QTimer::singleShot(0, main, [&] {
                aboutHiddenWhileLoopRuns = !about->isVisible();
                main->close();
            });
        });
        app.Run();
        QVERIFY(aboutHiddenWhileLoopRuns);
        // Both forms are still held: the closed one was hidden, not destroyed.
        QCOMPARE(app.Forms().size(), size_t(2));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
