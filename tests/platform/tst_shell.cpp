// Runs the shell program once for each way a run can end and checks the exit code, the order
// of the clean-up and, in the sanitizer build, that nothing leaks.

#include <QtTest>

// Each data row starts a child process of its own, since an ending takes the whole process with it
// and could not be checked from inside the test.
class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachEndingGivesItsExitCodeAndOrder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("output");
        QTest::newRow("normal end") << "normal" << 0
                                    << QStringList{"shown main",   "run returned", "destroy about",
                                                   "destroy main", "exit 0",       "finalized"};
        QTest::newRow("halt while creating")
            << "halt-create" << 4
            << QStringList{"box [Error] Configuration file x could not be found.", "destroy main", "exit 4",
                           "finalized"};
        // The one row without an "exit" line in its output, so the code 3 shows only in the exit
        // code of the process.
        QTest::newRow("halt inside the loop")
            << "halt-loop" << 3 << QStringList{"shown main", "destroy about", "destroy main", "finalized"};
        QTest::newRow("construction fails")
            << "ctor-throws" << 1
            << QStringList{"box [Application Error] Exception EReadError in module shell_child at "
                           "<address>.<CRLF>Error reading AboutForm.Image1.Picture.<CRLF>",
                           "destroy main", "exit 1", "finalized"};
    }
    void eachEndingGivesItsExitCodeAndOrder()
    {
        QFETCH(QString, scenario);
        QFETCH(int, exitCode);
        QFETCH(QStringList, output);
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(VOPRA_BUILD_DIR "/tests/platform/shell_child"), {scenario});
        QVERIFY(child.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        // The address depends on where the module is loaded, so 16 upper-case hex digits between "
        // at " and a full stop become a fixed word that the row can name.
        out.replace(QRegularExpression(QStringLiteral(" at [0-9A-F]{16}\\.")),
                    QStringLiteral(" at <address>."));
        // Has to come before the split: a CRLF inside a box text would otherwise cut that text
        // into several entries.
        out.replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>"));
        QStringList lines = out.split(u'\n');
        // Output that ends in a line feed leaves an empty last piece after the split.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        QCOMPARE(lines, output);
        QVERIFY2(!err.contains(QLatin1String("Sanitizer")), qPrintable(err));
        // Checked first because the exit code has no meaning after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
