// The real executable's command line, run with no display at all: --help and --version answer on
// standard output, anything else is a usage error on standard error with exit code 2.

#include "common/FileBytes.h"
#include "platform/VersionInfo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

// VOPRA_BUILD_DIR has to be a string literal, because the compiler joins it to the literal beside
// it.
const QString Program = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz");

// The defaults describe a run that did not end normally: -1 matches none of the exit codes the
// tests expect (0, 1 and 2).
struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `exe` to its end and returns its exit code and both streams. A failed start, a crash and a
// run over 30 s all return the default TRun.
TRun Run(const QString& exe, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the display of the desktop or X server the tests run
    // under. QT_QPA_PLATFORM goes too, since a platform set there could hide that the program
    // needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(exe, arguments);
    TRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The offsets of the fixed part of the version block in an executable's bytes: its signature
// followed by the structure version 1.0. Debugging information may hold a copy of it beside the
// section the reader reads.
QList<qsizetype> FixedParts(const QByteArray& bytes)
{
    QByteArray start;
    Put<quint32>(start, vopra::VersionSignature);
    Put<quint32>(start, 0x00010000u);
    QList<qsizetype> found;
    // The search goes on one byte after each hit and ends when indexOf returns -1; with no hit the
    // list stays empty.
    for (qsizetype at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at + 1))
        found << at;
    return found;
}

} // namespace

// Each test starts the executable through Run. The table-driven one matches both streams in full,
// the help test looks for paths in the text, and the last one runs patched copies.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls answersWithoutADisplay once for each row here. The column names must equal the
    // names given to QFETCH.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // a pattern the whole of standard output matches
        QTest::addColumn<QString>("err"); // the same for standard error
        // A dot does not match a line break by default, so (.|\n)* is what spans several lines.
        // The options must appear in this order.
        const QString usage = QStringLiteral("Usage: \\S*ZozivEduvodiriz \\[options\\]\\n(.|\\n)*"
                                             "  -h, --help +Show this help and end\\.\\n"
                                             "  -v, --version +Show the program's version and end\\.\\n"
                                             "  --catalogue <FILE> +Read the book formats (.|\\n)*\\.\\n");
        const QString version = QStringLiteral("Vopra Calculator 1\\.0\\.0\\.3\\n");
        // The message becomes part of a pattern, so its dots need escaping. The usage text must
        // follow after one blank line.
        auto error = [&](const char* message) {
            return QStringLiteral("ZozivEduvodiriz: ") + QString::fromLatin1(message)
                   + QStringLiteral("\\n\\n") + usage;
        };
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "";
        // Help wins although --version comes first.
        QTest::newRow("help before version") << QStringList{"--version", "--help"} << 0 << usage << "";
        QTest::newRow("unknown long option")
            << QStringList{"--bogus"} << 2 << "" << error("Unknown option 'bogus'\\.");
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << 2 << "" << error("Unknown option 'x'\\.");
        // Only the first fault is reported: the pattern leaves no room for a message about
        // 'offscreen'.
        QTest::newRow("a toolkit option")
            << QStringList{"--platform", "offscreen"} << 2 << "" << error("Unknown option 'platform'\\.");
        QTest::newRow("a value for --version")
            << QStringList{"--version=2"} << 2 << "" << error("Unexpected value after '--version'\\.");
        QTest::newRow("an argument") << QStringList{"book.ini"} << 2 << ""
                                     << error("Unexpected argument 'book\\.ini'\\.");
        QTest::newRow("an argument with --version")
            << QStringList{"--version", "x"} << 2 << "" << error("Unexpected argument 'x'\\.");
        QTest::newRow("--catalogue without a file")
            << QStringList{"--catalogue"} << 2 << "" << error("Missing value after '--catalogue'\\.");
        // An equals sign with nothing after it counts as an empty value, not as a missing one, and
        // has its own message.
        QTest::newRow("--catalogue with an empty file name")
            << QStringList{"--catalogue="} << 2 << "" << error("Missing file name after '--catalogue'\\.");
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRun run = Run(Program, arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Anchoring makes the pattern cover the whole stream. Without it, the empty pattern of the
        // error rows would match any output.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(out)).match(run.out).hasMatch(),
                 qPrintable(run.out));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(err)).match(run.err).hasMatch(),
                 qPrintable(run.err));
    }

    void helpNamesTheCatalogueBesideTheExecutable()
    {
        const TRun run = Run(Program, {QStringLiteral("--help")});
        QVERIFY2(run.out.contains(
                     QStringLiteral("Book formats are read from " VOPRA_BUILD_DIR "/ZozivEduvodiriz.ini.")),
                 qPrintable(run.out));
        QVERIFY2(
            run.out.contains(QStringLiteral("Example catalogues are in " VOPRA_BUILD_DIR "/catalogues.")),
            qPrintable(run.out));
    }

    // The version is the one in the executable's own version block, which the About window reads.
    void versionComesFromTheExecutablesVersionBlock()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes = ReadAll(Program);
        const QList<qsizetype> fixed = FixedParts(bytes);
        // With no offsets, the loops below would patch nothing.
        QVERIFY(!fixed.isEmpty());
        for (qsizetype at : fixed) {
            // The two version numbers follow the signature and structure version, 4 bytes each.
            // Each holds two parts, the first in its upper 16 bits: 2 and 10, then 300 and 4000,
            // give 2.10.300.4000.
            PutAt<quint32>(bytes, at + 8, (2u << 16) | 10u);
            PutAt<quint32>(bytes, at + 12, (300u << 16) | 4000u);
        }
        const QString changed = dir.filePath(QStringLiteral("changed"));
        QVERIFY(WriteAll(changed, bytes));
        // A file must be executable to be started; the owner gets no write permission.
        QVERIFY(QFile::setPermissions(changed, QFile::ReadOwner | QFile::ExeOwner));
        TRun run = Run(changed, {QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Vopra Calculator 2.10.300.4000\n"));

        // Without the signature there is no block: the reader's error, and no version.
        for (qsizetype at : fixed)
            PutAt<quint32>(bytes, at, 0u);
        // A second file, since the first no longer has write permission. The offsets found earlier
        // still hold for these bytes.
        const QString broken = dir.filePath(QStringLiteral("broken"));
        QVERIFY(WriteAll(broken, bytes));
        QVERIFY(QFile::setPermissions(broken, QFile::ReadOwner | QFile::ExeOwner));
        run = Run(broken, {QStringLiteral("--version")});
        // A failure to read the version ends with 1, apart from the 2 of a usage error.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, vopra::OSErrorMessage(ENODATA) + QStringLiteral("\n"));
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
