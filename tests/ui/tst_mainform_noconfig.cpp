// The main window when no catalogue lies beside the executable: there is no
// tst_mainform_noconfig.ini.

#include "common/ModalBoxCloser.h"
#include "common/WindowTestMain.h"
#include "platform/ExeInfo.h"
#include "platform/widgets/Application.h"
#include "ui/MainUnit.h"

#include <QtTest>

using namespace vopra;

// Creates the main window with no catalogue to read and checks that one error box appears before
// EHalt leaves CreateForm with exit code 1. The exception is caught here, so the state left behind
// can be examined.
class TestMainFormNoConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMissingConfigurationIsToldThenStopsTheProgram()
    {
        TApplication application;
        ModalBoxCloser closer;
        // Starts at a value the halt does not use, so a CreateForm that returns normally fails the
        // check.
        int exitCode = -1;
        try {
            application.CreateForm(MainForm);
        } catch (const EHalt& halt) {
            exitCode = halt.ExitCode;
        }
        QCOMPARE(exitCode, 1);
        QCOMPARE(closer.seen.size(), 1);
        const SeenBox& box = closer.seen.front();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.text, QStringLiteral("Configuration file ") + ExeName()
                               + QStringLiteral(".ini could not be found."));
        // MainForm is already set and the form already listed although CreateForm threw; it was
        // just never shown.
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(Catalogue.BookCount, 0);
        QCOMPARE(application.Forms().size(), size_t(1));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainFormNoConfig)
#include "tst_mainform_noconfig.moc"
