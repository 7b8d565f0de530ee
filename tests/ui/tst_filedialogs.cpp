// Where the program's file dialogs start: Open Catalogue…, Add Catalogue…, Compare with
// Catalogue… and Export CSV… in the folder of the file last chosen in any of them in this run, in
// the example catalogues' folder before that; for the export a folder the user may not write into
// is no start, the home folder is. Nothing of it is written anywhere. The dialogs are the ones the
// windows open, answered here as a user would. This executable lives in a folder of its own with
// an examples folder "catalogues" beside it, as the program has.

#include "common/Catalogues.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace vopra;

namespace {

// What a file dialog showed as it opened.
struct TSeenDialog {
    QString title;
    QString folder;
    QString selected; // the file name it suggests, in its folder
    QPointer<QWidget> owner;
};

// A folder no one may write into, root included (who may write into any folder of a file system
// that allows writing, whatever its permissions say).
const QString UnwritableFolder = QStringLiteral("/proc/self");

} // namespace

class TestFileDialogs : public MainWindowFixture {
    Q_OBJECT

    QTemporaryDir configHome_;
    TScratchDir dir_;
    // Boxes other than the file dialogs, which the test does not expect.
    QStringList otherBoxes_;
    // The dialogs an answer left open, closed by the test so that it goes on.
    QStringList unclosed_;

    TCompareForm* Compare() { return Window<TCompareForm>(); }
    static QString Examples()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/catalogues");
    }
    QString Folder(const QString& name)
    {
        QDir(dir_.path()).mkpath(name);
        return QDir(dir_.path()).filePath(name);
    }

    // Opens a file dialog with `open` (which returns once the dialog is closed) and hands it to
    // `answer`, which accepts or rejects it; what the dialog showed as it opened.
    TSeenDialog UseFileDialog(const std::function<void()>& open,
                              const std::function<void(QFileDialog*)>& answer)
    {
        TSeenDialog seen;
        bool answered = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || answered) {
                otherBoxes_ << modal->windowTitle();
                modal->close();
                return;
            }
            answered = true;
            seen = {dialog->windowTitle(), dialog->directory().absolutePath(),
                    dialog->selectedFiles().value(0), dialog->parentWidget()};
            answer(dialog);
            if (dialog->isVisible()) {
                unclosed_ << dialog->windowTitle();
                dialog->reject();
            }
        });
        poll.start();
        open();
        return seen;
    }
    static void Choose(QFileDialog* dialog, const QString& file)
    {
        // Typed into the file name field, as a user does: selectFile leaves a field that has the
        // focus as it is, and the dialog may have the focus by now or not.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        // As the dialog's Open button does.
        QMetaObject::invokeMethod(dialog, "accept");
    }
    void Press(const char* button) { Click(button, Compare()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo(Examples()).isDir());
        // Where Qt would keep a settings file, were one written.
        QVERIFY(configHome_.isValid());
        qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
        QVERIFY(dir_.Entered());
    }
    void init()
    {
        ResetProgram();
        otherBoxes_.clear();
        unclosed_.clear();
        QVERIFY(Start(dir_.Place(QStringLiteral("main.ini"), StandardCatalogue)));
        // The test answers the dialogs itself.
        closer_.reset();
        QVERIFY(OpenWindow<TCompareForm>(Qt::Key_F3));
    }
    void cleanup()
    {
        Stop();
        QCOMPARE(unclosed_, QStringList());
    }

    // Each dialog starts where the last chosen file lies, whichever dialog chose it; Cancel
    // chooses nothing, wherever the dialog was left.
    void eachDialogStartsInTheFolderLastUsed()
    {
        const QString prices = Folder(QStringLiteral("prices"));
        const QString shop = dir_.Place(QStringLiteral("prices/shop.ini"), ShopCatalogue);
        const QString elsewhere = Folder(QStringLiteral("elsewhere"));
        const QString other = dir_.Place(QStringLiteral("elsewhere/other.ini"), StandardCatalogue);

        TSeenDialog seen = UseFileDialog([&] { Press("AddCatalogueButton"); },
                                         [&](QFileDialog* dialog) { Choose(dialog, shop); });
        QCOMPARE(seen.title, QStringLiteral("Add Catalogue"));
        QCOMPARE(seen.folder, Examples());
        QCOMPARE(Compare()->Model()->CatalogueCount(), 2);

        seen = UseFileDialog([&] { Press("CompareCatalogueButton"); },
                             [&](QFileDialog* dialog) {
                                 dialog->setDirectory(elsewhere);
                                 dialog->reject();
                             });
        QCOMPARE(seen.title, QStringLiteral("Compare with Catalogue"));
        QCOMPARE(seen.folder, prices);

        // The export keeps its suggested name, in the folder last used.
        seen = UseFileDialog([&] { Press("ExportButton"); }, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(seen.title, QStringLiteral("Export CSV"));
        QCOMPARE(seen.folder, prices);
        QCOMPARE(seen.selected, QDir(prices).filePath(QStringLiteral("formats.csv")));

        // Ctrl+O in the Compare window: the main window's dialog, over this one. The window is active
        // again, as a window manager makes it when the dialog closes.
        QVERIFY(ActivateWindow(Compare()));
        seen = UseFileDialog([&] { QTest::keyClick(Compare(), Qt::Key_O, Qt::ControlModifier); },
                             [&](QFileDialog* dialog) { Choose(dialog, other); });
        QCOMPARE(seen.title, QStringLiteral("Open Catalogue"));
        QCOMPARE(seen.owner, Compare());
        QCOMPARE(seen.folder, prices);
        QCOMPARE(MainForm->CatalogueFile(), other);

        seen = UseFileDialog([&] { Press("AddCatalogueButton"); },
                             [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(seen.folder, elsewhere);
        QCOMPARE(otherBoxes_, QStringList());

        // Nothing of it was written.
        QDirIterator written(configHome_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
    }

    // A file read from a folder the user may not write into: the next catalogue is looked for
    // there, the export starts in the home folder, with its suggested name.
    void theExportStartsWhereTheUserMayWrite()
    {
        application_->ChosenFileFolder = UnwritableFolder;
        TSeenDialog seen = UseFileDialog([&] { Press("AddCatalogueButton"); },
                                         [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(seen.folder, UnwritableFolder);
        seen = UseFileDialog([&] { Press("ExportButton"); }, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(seen.folder, QDir::homePath());
        QCOMPARE(seen.selected, QDir::home().filePath(QStringLiteral("formats.csv")));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
