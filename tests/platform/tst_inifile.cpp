/*
 * Checks TIniFile by writing small files into a temporary folder and reading them back, so the
 * expected results spell out the rules of the format and the cases in which the caller's default
 * comes back. Several tests come in pairs: a function ending in _data fills a table, and Qt Test
 * runs the function of the same name once per row, which fetches its cells by column name. The
 * last test calls ReadWholeFile directly instead. Tests share the temporary folder, a file counter
 * and the global FormatSettings, which is reset after each run.
 */
#include "common/UnreadableFiles.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace vopra;

namespace {

QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding, bool withMark)
{
    QStringEncoder encoder(encoding,
                           withMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // The encoder returns a lazy object that refers back to it; the QByteArray return type forces
    // the conversion while the encoder still exists.
    return encoder.encode(text);
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Raised before each use, giving f1.ini, f2.ini and so on, so no row overwrites a file written
    // for another.
    int fileCount_ = 0;

    // Opened without QIODevice::Text, so line ends reach the disk as given, which the CR and CRLF
    // rows need. The QFile destructor flushes and closes before the caller uses the path. A
    // failure ends the whole run: QVERIFY leaves by a plain return, which a function returning a
    // value cannot use.
    QString WriteFile(const QByteArray& contents)
    {
        const QString path = dir_.filePath(QStringLiteral("f%1.ini").arg(++fileCount_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    // Runs before the first test; if it fails, Qt Test runs none of the others.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Runs after each test function and after each data row, so a changed FormatSettings cannot
    // leak into the next one.
    void cleanup() { FormatSettings = TFormatSettings(); }

    void readStringFollowsTheProfileRules_data();
    void readStringFollowsTheProfileRules();
    void encodingsAreDetected_data();
    void encodingsAreDetected();
    void valuesAreCutAt2047Characters_data();
    void valuesAreCutAt2047Characters();
    void unreadableFilesReadAsEmpty();
    void fileWithoutReadRightReadsAsEmpty();
    void creatingTouchesNoFileAndTheFileIsReadOnce();
    void readIntegerFallsBackOnBadText_data();
    void readIntegerFallsBackOnBadText();
    void readFloatFallsBackOnBadText_data();
    void readFloatFallsBackOnBadText();
    void readFloatUsesTheGivenDecimalSeparator();
    void aFileGrownPastTheLimitWhileReadIsRefusedWithItsSize();
    void readFloatPassesOverflowOn();
    void sectionExistsIgnoresCaseAndBlanks();
};

void TestIniFile::readStringFollowsTheProfileRules_data()
{
    // QFETCH looks columns up by these names and checks their types, so a change here must be
    // repeated in the test function.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString S = QStringLiteral("S");
    const QString K = QStringLiteral("K");
    // Must equal the default passed in the test function. A row expecting this text says the key
    // was not found; a row expecting "" says it was found with an empty value.
    const QString absent = QStringLiteral("<default>");

    QTest::newRow("plain") << QByteArray("[S]\nK=v\n") << S << K << "v";
    QTest::newRow("section and key case") << QByteArray("[general]\nbookCOUNT=3\n") << "GENERAL"
                                          << "BookCount"
                                          << "3";
    QTest::newRow("non-ASCII case") << QByteArray("[Ärger]\nSchlüssel=1\n") << "äRGER"
                                    << "SCHLÜSSEL"
                                    << "1";
    // Blanks go from around the brackets, inside them, and around key and value; the one within "v
    // w" stays.
    QTest::newRow("blanks around names and value")
        << QByteArray(" \t[ \tS \t] \t\n \tK \t= \tv w \t\n") << S << K << "v w";
    QTest::newRow("blanks inside a name") << QByteArray("[My Book]\nPaper Color=Cream\n") << "my book"
                                          << "paper color"
                                          << "Cream";
    // Quoting is how a value keeps its outer blanks: the quotes go, the two blanks on each side
    // stay.
    QTest::newRow("double quotes") << QByteArray("[S]\nK=\"  v  \"\n") << S << K << "  v  ";
    // Blanks are trimmed before quotes are looked for; otherwise the value would begin with a
    // blank and keep its quotes.
    QTest::newRow("single quotes") << QByteArray("[S]\nK= 'v' \n") << S << K << "v";
    QTest::newRow("only one pair removed") << QByteArray("[S]\nK=\"\"v\"\"\n") << S << K << "\"v\"";
    QTest::newRow("quotes that do not match") << QByteArray("[S]\nK=\"v'\n") << S << K << "\"v'";
    QTest::newRow("quotes not around the whole value")
        << QByteArray("[S]\nK=\"a\" b\n") << S << K << "\"a\" b";
    // This single character is both first and last, yet it is not a pair and must not be stripped.
    QTest::newRow("lone quote") << QByteArray("[S]\nK=\"\n") << S << K << "\"";
    QTest::newRow("empty quotes") << QByteArray("[S]\nK=\"\"\n") << S << K << "";
    QTest::newRow("comment line") << QByteArray("[S]\n;K=1\nK=2\n") << S << K << "2";
    QTest::newRow("indented comment") << QByteArray("[S]\n \t;K=1\n") << S << K << absent;
    QTest::newRow("commented section") << QByteArray(";[S]\nK=1\n") << S << K << absent;
    QTest::newRow("semicolon inside a value") << QByteArray("[S]\nK=a ; b\n") << S << K << "a ; b";
    QTest::newRow("hash starts no comment") << QByteArray("[S]\n#K=1\n") << S << "#K"
                                            << "1";
    // The line is split at its first equals sign, giving K and a=b.
    QTest::newRow("equals sign inside a value") << QByteArray("[S]\nK=a=b\n") << S << K << "a=b";
    // A bare K is no key at all, so it does not count as the first occurrence and hide K=2.
    QTest::newRow("line without equals sign") << QByteArray("[S]\nK\nK=2\n") << S << K << "2";
    QTest::newRow("key before any section") << QByteArray("K=1\n[S]\n") << S << K << absent;
    QTest::newRow("text after the section header") << QByteArray("[S] ; note\nK=v\n") << S << K << "v";
    // Without its closing bracket, [T opens no section, so K still belongs to [S].
    QTest::newRow("header without bracket ignored") << QByteArray("[S]\n[T\nK=v\n") << S << K << "v";
    QTest::newRow("present but empty") << QByteArray("[S]\nK=\n") << S << K << "";
    QTest::newRow("present but blank") << QByteArray("[S]\nK= \t\n") << S << K << "";
    QTest::newRow("missing key") << QByteArray("[S]\nL=1\n") << S << K << absent;
    QTest::newRow("missing section") << QByteArray("[T]\nK=1\n") << S << K << absent;
    QTest::newRow("key of another section") << QByteArray("[S]\n[T]\nK=1\n") << S << K << absent;
    QTest::newRow("empty file") << QByteArray() << S << K << absent;
    QTest::newRow("repeated key: first wins") << QByteArray("[S]\nK=1\nk=2\n") << S << K << "1";
    QTest::newRow("repeated section: first wins") << QByteArray("[S]\nK=1\n[T]\n[s]\nK=2\n") << S << K << "1";
    // The search stops at the first [S]; L stands only in the second and is not found.
    QTest::newRow("repeated section: keys not merged")
        << QByteArray("[S]\nK=1\n[S]\nL=2\n") << S << "L" << absent;
    QTest::newRow("no line end at the end") << QByteArray("[S]\nK=v") << S << K << "v";
    QTest::newRow("CRLF") << QByteArray("[S]\r\nK=v\r\nL=w\r\n") << S << K << "v";
    QTest::newRow("CRLF, last key") << QByteArray("[S]\r\nK=v\r\nL=w\r\n") << S << "L"
                                    << "w";
    QTest::newRow("lone CR") << QByteArray("[S]\rK=v\rL=w") << S << K << "v";
    // CRLF, a lone CR and a lone LF all end lines here; the empty lines they produce between the
    // others are passed over.
    QTest::newRow("mixed line ends") << QByteArray("[T]\r\n\r[S]\n\rK=v\r\n") << S << K << "v";
}

void TestIniFile::readStringFollowsTheProfileRules()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    TIniFile ini(WriteFile(contents));
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
}

// One value is written in each encoding. In the Windows-1252 row, byte E8 would open a UTF-8
// sequence but is followed by "m", so the whole file is invalid UTF-8. Its last four bytes, which
// alone would form the clef, therefore become four characters, 9D turning into U+009D.
void TestIniFile::encodingsAreDetected_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    // The section header on the first line shows that a byte-order mark is not part of it.
    const QString value = QStringLiteral("Crème – “ivory” 𝄞");
    // In UTF-8 the value holds characters of one, two, three and four bytes; in UTF-16 the clef
    // takes a surrogate pair.
    const QString text = QStringLiteral("[Book0]\r\nPaperColor=") + value + QStringLiteral("\r\n");
    QTest::newRow("UTF-8") << Encoded(text, QStringConverter::Utf8, false) << value;
    QTest::newRow("UTF-8 with mark") << Encoded(text, QStringConverter::Utf8, true) << value;
    QTest::newRow("UTF-16 LE with mark") << Encoded(text, QStringConverter::Utf16LE, true) << value;
    QTest::newRow("UTF-16 BE with mark") << Encoded(text, QStringConverter::Utf16BE, true) << value;
    // A legacy file is not valid UTF-8, so every byte is one Windows-1252 character, even
    // where a few bytes would form a valid UTF-8 sequence.
    QTest::newRow("Windows-1252") << QByteArray(
        "[Book0]\r\nPaperColor=Cr\xE8me \x96 \x93ivory\x94 \xF0\x9D\x84\x9E\r\n")
                                  << QStringLiteral("Crème – “ivory” ð\u009D„ž");
}

void TestIniFile::encodingsAreDetected()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

    TIniFile ini(WriteFile(contents));
    // The names differ in case from the file's. With an empty default, a mark left stuck to the
    // header would hide the section and fail the comparison.
    QCOMPARE(ini.ReadString(QStringLiteral("book0"), QStringLiteral("papercolor"), QString()), expected);
}

void TestIniFile::valuesAreCutAt2047Characters_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    const QByteArray a2047(2047, 'a');
    QTest::newRow("2047 kept") << a2047 << QString(2047, u'a');
    QTest::newRow("2048 cut") << a2047 + 'b' << QString(2047, u'a');
    QTest::newRow("5000 cut") << QByteArray(5000, 'a') << QString(2047, u'a');
    // Cutting first would count the two blanks and the opening quote, leaving only 2044 letters.
    QTest::newRow("cut after quotes and blanks removed") << "  \"" + a2047 + "bc\"  " << QString(2047, u'a');
    // 2046 letters and a surrogate pair make 2048 units, so the cut splits the pair and leaves the
    // high half, D834, alone.
    QTest::newRow("counted in UTF-16 code units")
        << QByteArray(2046, 'a') + "\xF0\x9D\x84\x9E" << QString(2046, u'a') + QChar(0xD834);
}

void TestIniFile::valuesAreCutAt2047Characters()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);

    TIniFile ini(WriteFile("[S]\nK=" + value + "\nL=next\n"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), expected);
    // The rest of a cut value must not spill over into the following line.
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("L"), QString()), QStringLiteral("next"));
}

void TestIniFile::unreadableFilesReadAsEmpty()
{
    const QString S = QStringLiteral("S");
    const QString K = QStringLiteral("K");
    const QString fallback = QStringLiteral("<default>");

    TIniFile missing(dir_.filePath(QStringLiteral("missing.ini")));
    QCOMPARE(missing.ReadString(S, K, fallback), fallback);
    // The defaults 7 and 2.5 are not zero, so a reader that answered zero would be noticed.
    QCOMPARE(missing.ReadInteger(S, K, 7), 7);
    QCOMPARE(missing.ReadFloat(S, K, 2.5, TFormatSettings()), 2.5);

    TIniFile missingFolder(dir_.filePath(QStringLiteral("no/such/folder.ini")));
    QCOMPARE(missingFolder.ReadString(S, K, fallback), fallback);

    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
    TIniFile directory(dir_.filePath(QStringLiteral("folder.ini")));
    QCOMPARE(directory.ReadString(S, K, fallback), fallback);

    // Devices are never read: /dev/zero would never end.
    if (QFileInfo::exists(QStringLiteral("/dev/zero"))) {
        TIniFile device(QStringLiteral("/dev/zero"));
        QCOMPARE(device.ReadString(S, K, fallback), fallback);
    }

    // Nor is a pipe opened, which would wait for a writer; and a file whose reading fails, or
    // that the system will not look at, reads as empty too.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* kind : {"named pipe", "socket", "symbolic-link loop", "I/O error"}) {
        const TUnreadableFile file = PlaceUnreadable(folder.path(), QString::fromLatin1(kind));
        // A kind that comes back without a path is skipped silently, so fewer than four may be
        // tested.
        if (file.Path.isEmpty())
            continue;
        TIniFile ini(file.Path);
        // The message names the kind, as the loop would otherwise not show which one failed.
        QVERIFY2(ini.SectionNames().isEmpty(), kind);
        QCOMPARE(ini.ReadString(S, K, fallback), fallback);
    }
}

void TestIniFile::fileWithoutReadRightReadsAsEmpty()
{
    const QString locked = WriteFile("[S]\nK=v\n");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QFile probe(locked);
    // An account such as root can open the file despite its permissions; the test would then prove
    // nothing, so it is skipped.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    TIniFile unreadable(locked);
    QCOMPARE(unreadable.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TestIniFile::creatingTouchesNoFileAndTheFileIsReadOnce()
{
    // A folder of its own, because the listings below must show nothing but this test's files.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QString path = empty.filePath(QStringLiteral("late.ini"));

    TIniFile ini(path);
    QCOMPARE(ini.FileName(), path);
    QVERIFY(QDir(empty.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // The file appears after the reader was created: the first read still finds it.
    {
        // The block destroys the QFile, which flushes and closes it before the reader looks.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[S]\nK=first\n");
    }
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("first"));

    // Read once: a later change to the file is not seen by the same reader.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[S]\nK=second\n");
    }
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("first"));

    // A reader on a missing file neither creates it nor anything beside it.
    const QString missing = empty.filePath(QStringLiteral("never.ini"));
    {
        // The block ends the reader before the checks, so anything its destructor wrote would be
        // seen too.
        TIniFile never(missing);
        QCOMPARE(never.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("late.ini")});
}

void TestIniFile::readIntegerFallsBackOnBadText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("K=12") << 12;
    QTest::newRow("negative") << QByteArray("K=-3") << -3;
    QTest::newRow("blanks trimmed by the file") << QByteArray("K= \t12 \t") << 12;
    QTest::newRow("quoted leading space") << QByteArray("K=\" 12\"") << 12;
    // The number may have a blank before it but not after, unlike ReadFloat, which accepts both.
    QTest::newRow("quoted trailing space") << QByteArray("K=\"12 \"") << -99;
    QTest::newRow("hexadecimal 0x") << QByteArray("K=0x1F") << 31;
    QTest::newRow("hexadecimal $") << QByteArray("K=$ff") << 255;
    // Hexadecimal digits fill all 32 bits and are taken as signed, so $FFFFFFFF is -1.
    QTest::newRow("top bit set") << QByteArray("K=$FFFFFFFF") << -1;
    QTest::newRow("letter after digits") << QByteArray("K=2x") << -99;
    QTest::newRow("fraction") << QByteArray("K=1.5") << -99;
    // One more than the largest int, 2147483647: a decimal number is refused rather than wrapped.
    QTest::newRow("beyond 32 bits") << QByteArray("K=2147483648") << -99;
    QTest::newRow("empty") << QByteArray("K=") << -99;
    QTest::newRow("absent") << QByteArray("L=1") << -99;
}

void TestIniFile::readIntegerFallsBackOnBadText()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);

    TIniFile ini(WriteFile("[S]\n" + line + "\n"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), -99), expected);
}

void TestIniFile::readFloatFallsBackOnBadText_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal") << QByteArray("K=0.012") << 0.012;
    QTest::newRow("negative") << QByteArray("K=-4.5") << -4.5;
    QTest::newRow("exponent") << QByteArray("K=1.5e1") << 15.0;
    QTest::newRow("lone separator") << QByteArray("K=.") << 0.0;
    QTest::newRow("quoted with spaces") << QByteArray("K=\" 2.5 \"") << 2.5;
    // The default settings use a point, so the whole text is refused; it is not read as 4 up to
    // the comma.
    QTest::newRow("wrong separator") << QByteArray("K=4,5") << -1.25;
    QTest::newRow("letters") << QByteArray("K=abc") << -1.25;
    // Beyond even the 80-bit extended range, about 1.2e4932, the text counts as bad and gives the
    // default. 1e309 fits that range but not a double, and throws instead, as
    // readFloatPassesOverflowOn checks.
    QTest::newRow("beyond the extended range") << QByteArray("K=1e5000") << -1.25;
    QTest::newRow("empty") << QByteArray("K=") << -1.25;
    QTest::newRow("absent") << QByteArray("L=1") << -1.25;
}

void TestIniFile::readFloatFallsBackOnBadText()
{
    QFETCH(QByteArray, line);
    QFETCH(double, expected);

    TIniFile ini(WriteFile("[S]\n" + line + "\n"));
    // QCOMPARE allows doubles a tiny relative difference, so the last digits need not match
    // exactly.
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("K"), -1.25, TFormatSettings()), expected);
}

void TestIniFile::readFloatUsesTheGivenDecimalSeparator()
{
    TIniFile ini(WriteFile("[S]\nComma=4,5\nStop=4.5\n"));
    TFormatSettings settings;
    // One reader must answer by the settings of each call: 4,5 gives 4.5 now and the default once
    // the separator is a point.
    settings.DecimalSeparator = u',';
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Comma"), -1.0, settings), 4.5);
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Stop"), -1.0, settings), -1.0);
    settings.DecimalSeparator = u'.';
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Comma"), -1.0, settings), -1.0);
    QCOMPARE(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Stop"), -1.0, settings), 4.5);
}

void TestIniFile::readFloatPassesOverflowOn()
{
    // A double ends near 1.8e308, and its smallest positive value is about 4.9e-324, so these
    // overflow upwards, overflow downwards and vanish.
    TIniFile ini(WriteFile("[S]\nBig=1e309\nSmall=-1e309\nTiny=1e-400\n"));
    try {
        ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Big"), 0.0, TFormatSettings());
        QFAIL("no EOverflow for 1e309");
    } catch (const EOverflow& e) {
        QCOMPARE(e.Message, QStringLiteral("Floating point overflow"));
    }
    QVERIFY_THROWS_EXCEPTION(
        EOverflow, ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Small"), 0.0, TFormatSettings()));
    // Too small for a double is no error: it becomes zero.
    const double tiny = ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Tiny"), -1.0, TFormatSettings());
    QCOMPARE(tiny, 0.0);
    // QCOMPARE treats -0.0 as equal to 0.0, so the sign is checked separately.
    QVERIFY(!std::signbit(tiny));
}

void TestIniFile::sectionExistsIgnoresCaseAndBlanks()
{
    // Book0 has no keys and must still count as existing; Book2 is commented out.
    TIniFile ini(WriteFile("[Book0]\n[ Book1 ]\nK=1\n;[Book2]\n"));
    QVERIFY(ini.SectionExists(QStringLiteral("book0")));
    QVERIFY(ini.SectionExists(QStringLiteral("BOOK1")));
    QVERIFY(!ini.SectionExists(QStringLiteral("Book2")));
    // The name must match as a whole, not as the beginning of Book0.
    QVERIFY(!ini.SectionExists(QStringLiteral("Book")));
}

// A file that grows while it is read, past the limit of what may be read: refused, its size what
// the system gives once it has grown, not the bytes read before the reading stopped.
void TestIniFile::aFileGrownPastTheLimitWhileReadIsRefusedWithItsSize()
{
    const QString path = WriteFile(QByteArray(100, 'a'));
    bool grown = false;
    // At 100 bytes the file starts within the limit of 200, so only its growth can cause the
    // refusal. The flag makes the callback append once, however often it is called, which fixes
    // the final size at 1100.
    const TWholeFile read = ReadWholeFile(path, 200, [&](qint64, qint64) {
        if (!grown) {
            QFile file(path);
            grown = file.open(QIODevice::Append) && file.write(QByteArray(1000, 'b')) == 1000;
        }
        return true;
    });
    // If the callback never ran or its append failed, the checks below would say nothing about
    // growth.
    QVERIFY(grown);
    QCOMPARE(read.Failure, TFileFailure::TooLarge);
    QCOMPARE(read.Size, qint64(1100));
    // A refused file hands over none of the bytes already read.
    QVERIFY(read.Bytes.isEmpty());
}

// Builds a main with QCoreApplication, so no display is needed. The .moc include must follow
// because a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
