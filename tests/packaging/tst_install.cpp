// The installed program: `cmake --install` of this build into a scratch folder, with the layout
// a desktop installs, the library search paths of every executable built or installed, and the
// licences of every library the program and its Qt plugins need, held to the README's table.

#include "common/FileBytes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

// The files of every library an ELF file needs, as the loader resolves them: ldd lists the whole
// closure. A library that is not found is named as "not found: NAME".
QStringList NeededLibraries(const QString& path, bool* ok)
{
    const TRun run = Run(QStringLiteral("ldd"), {path});
    *ok = run.exitCode == 0;
    QStringList libraries;
    static const QRegularExpression resolved(QStringLiteral("^\\s*(\\S+) => (\\S+) \\("));
    static const QRegularExpression loader(QStringLiteral("^\\s*(/\\S+) \\("));
    static const QRegularExpression missing(QStringLiteral("^\\s*(\\S+) => not found"));
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (const QRegularExpressionMatch m = resolved.match(line); m.hasMatch())
            libraries << m.captured(2);
        else if (const QRegularExpressionMatch l = loader.match(line); l.hasMatch())
            libraries << l.captured(1);
        else if (const QRegularExpressionMatch n = missing.match(line); n.hasMatch())
            libraries << QStringLiteral("not found: ") + n.captured(1);
    }
    return libraries;
}

// The Debian package that installed each file, asked of dpkg once for all of them; a file no
// package holds is left out. On a merged /usr the loader may name /lib/... for a file the package
// lists as /usr/lib/..., or the other way round, so both are asked for.
QMap<QString, QString> PackagesOf(const QStringList& files)
{
    QMap<QString, QStringList> candidates;
    QStringList asked;
    for (const QString& file : files) {
        QStringList names{file, QFileInfo(file).canonicalFilePath()};
        for (const QString& name : QStringList(names))
            names << (name.startsWith(QStringLiteral("/usr/")) ? name.mid(4) : QStringLiteral("/usr") + name);
        names.removeDuplicates();
        candidates.insert(file, names);
        asked << names;
    }
    asked.removeDuplicates();
    // "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6"; a diverted file has a line of its own.
    const TRun run = Run(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("--search")} + asked);
    QMap<QString, QString> owners;
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.lastIndexOf(QStringLiteral(": /"));
        if (colon < 0 || line.startsWith(QStringLiteral("diversion")))
            continue;
        owners.insert(line.mid(colon + 2),
                      line.left(colon).section(u',', 0, 0).section(u':', 0, 0).trimmed());
    }
    QMap<QString, QString> packages;
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        for (const QString& name : it.value()) {
            if (owners.contains(name)) {
                packages.insert(it.key(), owners.value(name));
                break;
            }
        }
    }
    return packages;
}

// The README's licence table: each package it names (Debian 12's and Debian 13's names, each in
// backquotes in the first cell) with the licence written beside it.
QMap<QString, QString> LicenceTable()
{
    const QString readme = QString::fromUtf8(ReadAll(QStringLiteral(VOPRA_SOURCE_DIR "/README.md")));
    const qsizetype start = readme.indexOf(QStringLiteral("\n## Licences\n"));
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    QMap<QString, QString> table;
    static const QRegularExpression package(QStringLiteral("`([^`]+)`"));
    for (const QString& line : readme.mid(start, end < 0 ? -1 : end - start).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        if (!line.startsWith(u'|') || cells.size() < 4)
            continue;
        for (QRegularExpressionMatchIterator it = package.globalMatch(cells[1]); it.hasNext();)
            table.insert(it.next().captured(1), cells[2].trimmed());
    }
    return table;
}

// Whether a licence cell names a licence under which the package may ship the program as it
// does: the LGPL, a permissive licence, or the GPL with a library exception. A cell naming the
// GPL alone names none.
bool MayShip(const QString& licence)
{
    static const QRegularExpression allowed(
        QStringLiteral(
            "LGPL|MIT|Expat|BSD|ISC|Zlib|Apache|X11|FTL|Unicode|public domain|CC0|AFL|libpng|Boost|"
            "MPL|HPND|exception"),
        QRegularExpression::CaseInsensitiveOption);
    return allowed.match(licence).hasMatch();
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

        // The example catalogues, each as the sources hold it, and nothing else in their folder.
        const QDir examples(QStringLiteral(VOPRA_SOURCE_DIR "/data/catalogues"));
        const QStringList exampleNames =
            examples.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
        QVERIFY(!exampleNames.isEmpty());
        const QDir installedExamples(p + QStringLiteral("/share/vopra-calculator/catalogues"));
        QCOMPARE(
            installedExamples.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            exampleNames);
        for (const QString& name : exampleNames) {
            const QFileInfo installed(installedExamples.filePath(name));
            QVERIFY2(installed.isFile() && !installed.isSymLink(), qPrintable(name));
            QCOMPARE(ReadAll(installed.filePath()), ReadAll(examples.filePath(name)));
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
        // Open Catalogue… starts in the example catalogues' folder, found from the program's own.
        QVERIFY2(run.out.contains(QStringLiteral("Example catalogues are in ") + prefix
                                  + QStringLiteral("/share/vopra-calculator/catalogues.")),
                 qPrintable(run.out));
    }

    // Every library the installed program loads, and those of the Qt plugins it loads (the X11
    // platform, the input contexts, the icon image reader, the SVG icon engine, and the Wayland
    // platform with its shell integrations, title bars and graphics integrations), comes from a
    // package that the README's licence table names with a licence that allows shipping it.
    void everyLibraryItNeedsMayBeShipped()
    {
#ifdef VOPRA_SANITIZED
        QSKIP("a sanitizer build links the sanitizers' run-time libraries, which the package never ships");
#endif
        const QMap<QString, QString> table = LicenceTable();
        QVERIFY2(table.size() > 10, "no licence table in the README");
        QVERIFY(scratch_.isValid());
        const QString prefix = scratch_.filePath(QStringLiteral("licences"));
        QVERIFY(Install(prefix));
        QStringList files{prefix + QStringLiteral("/lib/vopra-calculator/") + Exe};
        const QDir plugins(QStringLiteral(VOPRA_QT_PLUGIN_DIR));
        for (const char* plugin :
             {"platforms/libqxcb.so", "imageformats/libqico.so", "iconengines/libqsvgicon.so"}) {
            QVERIFY2(plugins.exists(QString::fromLatin1(plugin)), plugin);
            files << plugins.filePath(QString::fromLatin1(plugin));
        }
        for (const char* folder : {"platforminputcontexts", "wayland-shell-integration",
                                   "wayland-decoration-client", "wayland-graphics-integration-client"}) {
            QDirIterator it(plugins.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.so")},
                            QDir::Files);
            while (it.hasNext())
                files << it.next();
        }
        // The Wayland platform, which the package recommends, with what it loads beside it.
        QDirIterator platforms(plugins.filePath(QStringLiteral("platforms")),
                               {QStringLiteral("libqwayland-*.so")}, QDir::Files);
        int waylandPlatforms = 0;
        for (; platforms.hasNext(); ++waylandPlatforms)
            files << platforms.next();
        QVERIFY2(waylandPlatforms > 0, "no Wayland platform plugin (qt6-wayland) to look at");

        QStringList libraries;
        for (const QString& file : files) {
            bool ok = false;
            const QStringList needed = NeededLibraries(file, &ok);
            QVERIFY2(ok && !needed.isEmpty(), qPrintable(file));
            for (const QString& library : needed)
                QVERIFY2(!library.startsWith(QStringLiteral("not found")), qPrintable(file + u' ' + library));
            libraries << needed;
        }
        libraries.removeDuplicates();
        const QMap<QString, QString> packages = PackagesOf(libraries);
        QStringList unnamed;
        QStringList forbidden;
        QSet<QString> seen;
        for (const QString& library : libraries) {
            const QString package = packages.value(library);
            QVERIFY2(!package.isEmpty(), qPrintable(QStringLiteral("no package holds ") + library));
            if (seen.contains(package))
                continue;
            seen.insert(package);
            if (!table.contains(package))
                unnamed << QStringLiteral("%1 (%2)").arg(package, library);
            else if (!MayShip(table.value(package)))
                forbidden << QStringLiteral("%1: %2").arg(package, table.value(package));
        }
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QStringLiteral("not in the README's licence table: ") + unnamed.join(", ")));
        QVERIFY2(forbidden.isEmpty(),
                 qPrintable(QStringLiteral("may not be shipped with the program: ") + forbidden.join("; ")));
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
