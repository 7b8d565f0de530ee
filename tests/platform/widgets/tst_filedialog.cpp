// The folder a file dialog starts in: the one of the file last chosen in this run, else the one
// its caller names first, else the home folder; to write a file, only a folder the user may write
// into. The dialogs themselves, as the windows open them, are tested in tests/ui/tst_filedialogs.

#include "platform/widgets/FileDialog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vopra;

class TestFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void theStartFolder_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("start"); // "chosen", "first" or "home"
        QTest::newRow("nothing chosen yet") << ""
                                            << "first" << false << "first";
        QTest::newRow("nothing chosen yet, to write") << ""
                                                      << "first" << true << "first";
        QTest::newRow("no first folder") << ""
                                         << "" << false << "home";
        QTest::newRow("the first folder gone") << ""
                                               << "gone" << false << "home";
        QTest::newRow("chosen") << "chosen"
                                << "first" << false << "chosen";
        QTest::newRow("chosen, to write") << "chosen"
                                          << "first" << true << "chosen";
        QTest::newRow("the chosen folder gone") << "gone"
                                                << "first" << false << "first";
        QTest::newRow("chosen where no one may write") << "unwritable"
                                                       << "first" << false << "unwritable";
        QTest::newRow("to write, chosen where no one may write") << "unwritable"
                                                                 << "first" << true << "home";
        QTest::newRow("to write, nothing chosen, the first where no one may write")
            << ""
            << "unwritable" << true << "home";
    }
    void theStartFolder()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, first);
        QFETCH(bool, write);
        QFETCH(QString, start);
        const auto place = [this](const QString& name) {
            if (name.isEmpty())
                return QString();
            // A folder no one may write into, root included (who may write into any folder of
            // a file system that allows writing, whatever its permissions say).
            if (name == u"unwritable")
                return QStringLiteral("/proc/self");
            if (name == u"home")
                return QDir::homePath();
            const QString folder = dir_.filePath(name);
            if (name != u"gone")
                QDir().mkpath(folder);
            return folder;
        };
        QCOMPARE(FileDialogFolder(place(chosen), place(first), write ? TFileUse::Write : TFileUse::Read),
                 place(start));
    }
};

QTEST_GUILESS_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
