// The installed program: `cmake --install` of this build into a scratch folder, with the layout
// a desktop installs, and the library search paths of every executable built or installed.

#include "common/FileBytes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString Build = QStringLiteral(VOPRA_BUILD_DIR);
const QString Exe = QStringLiteral("ZozivEduvodiriz");

struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

TRun Run(const QString& program, const QStringList& arguments, const QString& destDir = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    if (!destDir.isEmpty())
        environment.insert(QStringLiteral("DESTDIR"), destDir);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool Install(const QString& prefix, const QString& destDir = {})
{
    const TRun run = Run(QStringLiteral(VOPRA_CMAKE_COMMAND),
                         {QStringLiteral("--install"), Build, QStringLiteral("--prefix"), prefix}, destDir);
    if (run.exitCode != 0)
        qWarning("cmake --install failed:\n%s%s", qPrintable(run.out), qPrintable(run.err));
    return run.exitCode == 0;
}

// What a symbolic link holds, as written.
QString LinkText(const QString& path)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QString() : QFile::decodeName(QByteArray(text, size));
}

bool IsElf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
           && file.read(4)
                  == QByteArrayLiteral("\x7f"
                                       "ELF");
}

// The RPATH and RUNPATH entries of an ELF file, as readelf shows its dynamic section.
QStringList SearchPathEntries(const QString& path, bool* ok)
{
    const TRun run =
        Run(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral("--wide"), path});
    *ok = run.exitCode == 0;
    QStringList entries;
    static const QRegularExpression line(
        QStringLiteral("\\((?:RPATH|RUNPATH)\\)\\s+Library r(?:un)?path: \\[(.*)\\]"));
    for (QRegularExpressionMatchIterator it = line.globalMatch(run.out); it.hasNext();)
        entries += it.next().captured(1).split(u':');
    return entries;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

private Q_SLOTS:
    void installsTheDesktopLayout_data()
    {
        QTest::addColumn<QString>("prefix"); // "<scratch>" stands for the scratch folder
        QTest::addColumn<bool>("destDir");
        QTest::addColumn<QString>("etc");  // the configuration folder, without DESTDIR
        QTest::addColumn<QString>("link"); // where the program folder's catalogue link points
        QTest::newRow("a prefix of one's own") << "<scratch>/own" << false << "<scratch>/own/etc"
                                               << "../../etc/vopra-calculator/ZozivEduvodiriz.ini";
        QTest::newRow("/usr, staged under DESTDIR") << "/usr" << true << "/etc"
                                                    << "/etc/vopra-calculator/ZozivEduvodiriz.ini";
        QTest::newRow("/opt/vopra, staged under DESTDIR")
            << "/opt/vopra" << true << "/etc/opt/vopra"
            << "/etc/opt/vopra/vopra-calculator/ZozivEduvodiriz.ini";
    }
    void installsTheDesktopLayout()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, destDir);
        QFETCH(QString, etc);
        QFETCH(QString, link);
        QVERIFY(scratch_.isValid());
        const QString row =
            scratch_.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u'/', u'_'));
        prefix.replace(QStringLiteral("<scratch>"), row);
        etc.replace(QStringLiteral("<scratch>"), row);
        link.replace(QStringLiteral("<scratch>"), row);
        const QString root = destDir ? row + QStringLiteral("/root") : QString();
        QVERIFY(Install(prefix, root));
        const QString p = root + prefix;

        const QFileInfo program(p + QStringLiteral("/lib/vopra-calculator/") + Exe);
        QVERIFY(program.isFile() && !program.isSymLink() && program.isExecutable());
        QCOMPARE(ReadAll(p + QStringLiteral("/lib/vopra-calculator/ZozivEduvodiriz.ico")),
                 ReadAll(Build + QStringLiteral("/ZozivEduvodiriz.ico")));
        const QFileInfo command(p + QStringLiteral("/bin/vopra-calculator"));
        QVERIFY(command.isSymLink());
        QCOMPARE(LinkText(command.filePath()), QStringLiteral("../lib/vopra-calculator/ZozivEduvodiriz"));
        QCOMPARE(command.canonicalFilePath(), program.canonicalFilePath());

        const QString catalogue = root + etc + QStringLiteral("/vopra-calculator/ZozivEduvodiriz.ini");
        const QByteArray sample = ReadAll(QStringLiteral(VOPRA_SOURCE_DIR "/data/ZozivEduvodiriz.ini"));
        QVERIFY(QFileInfo(catalogue).isFile() && !QFileInfo(catalogue).isSymLink());
        QCOMPARE(ReadAll(catalogue), sample);
        const QFileInfo catalogueLink(p + QStringLiteral("/lib/vopra-calculator/ZozivEduvodiriz.ini"));
        QVERIFY(catalogueLink.isSymLink());
        QCOMPARE(LinkText(catalogueLink.filePath()), link);

        for (const char* file :
             {"/share/applications/example.vopra.calculator.desktop",
              "/share/metainfo/example.vopra.calculator.metainfo.xml",
              "/share/icons/hicolor/scalable/apps/example.vopra.calculator.svg",
              "/share/man/man1/vopra-calculator.1.gz", "/share/doc/vopra-calculator/copyright",
              "/share/doc/vopra-calculator/changelog.gz"})
            QVERIFY2(QFileInfo(p + QString::fromLatin1(file)).isFile(), file);
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QString icon =
                p + QStringLiteral("/share/icons/hicolor/%1x%1/apps/example.vopra.calculator.png").arg(size);
            QCOMPARE(QImageReader(icon).size(), QSize(size, size));
        }

        // Installing again keeps the administrator's catalogue.
        QVERIFY(WriteAll(catalogue, QByteArrayLiteral("[General]\nBookCount=0\n")));
        QVERIFY(Install(prefix, root));
        QCOMPARE(ReadAll(catalogue), QByteArrayLiteral("[General]\nBookCount=0\n"));
        QVERIFY(QFileInfo(catalogueLink.filePath()).isSymLink());
    }

    // Started through the command, the program reads its files beside its own executable.
    void theCommandFindsTheProgramsFiles()
    {
        QVERIFY(scratch_.isValid());
        const QString prefix = scratch_.filePath(QStringLiteral("command"));
        QVERIFY(Install(prefix));
        const QString command = prefix + QStringLiteral("/bin/vopra-calculator");
        TRun run = Run(command, {QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Vopra Calculator 1.0.0.3\n"));
        run = Run(command, {QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Book formats are read from ") + prefix
                                  + QStringLiteral("/lib/vopra-calculator/ZozivEduvodiriz.ini.")),
                 qPrintable(run.out));
    }

    // An empty entry, or one relative to the current folder or to $ORIGIN, would let a library
    // lying in some folder be loaded in place of the system's. The installed program has none.
    void noExecutableSearchesLibrariesOutsideTheSystem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("installed");
        QVERIFY(scratch_.isValid());
        const QString prefix = scratch_.filePath(QStringLiteral("searchpath"));
        QVERIFY(Install(prefix));
        QTest::newRow("installed program") << prefix + QStringLiteral("/lib/vopra-calculator/") + Exe << true;
        QDirIterator it(Build, QDir::Files | QDir::Executable, QDirIterator::Subdirectories);
        int built = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/CMakeFiles/")) || !IsElf(path))
                continue;
            QTest::newRow(qPrintable(QDir(Build).relativeFilePath(path))) << path << false;
            ++built;
        }
        QVERIFY2(built > 1, "no executables found in the build folder");
    }
    void noExecutableSearchesLibrariesOutsideTheSystem()
    {
        QFETCH(QString, path);
        QFETCH(bool, installed);
        bool ok = false;
        const QStringList entries = SearchPathEntries(path, &ok);
        QVERIFY2(ok, "readelf could not read the file");
        if (installed)
            QCOMPARE(entries, QStringList());
        for (const QString& entry : entries)
            QVERIFY2(entry.startsWith(u'/') && !entry.contains(QStringLiteral("ORIGIN")),
                     qPrintable(QStringLiteral("search path entry \"%1\"").arg(entry)));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
