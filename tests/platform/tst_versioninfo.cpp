// The version block read back from an executable file: ELF files made by hand, each damaged in
// one field, the program's own build, and the system-error texts of the reports.

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"
#include "platform/VersionInfo.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <optional>

using namespace vopra;

namespace {

// Builds small ELF64 files in memory, damages a single property in most of them, and compares what
// ReadFileVersion and FileVersionText make of them with one expected text. Outcome turns both a
// returned version and a raised exception into such a text, so good and bad files share one table
// and one comparison. Each row carries bytes; the test body writes them into a scratch directory
// that init makes anew for each row and cleanup removes. The built executable is then read as it
// is, with its version changed and with its section renamed.
const QString RealExecutable = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz");

// "ReturnValue" when `work` returns, "ClassName: message" when it raises.
QString Outcome(const std::function<QString()>& work)
{
    try {
        return work();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message;
    }
}

// The one outcome of every damaged file in the table: code 61 is ENODATA on Linux. A file that
// opens but holds no usable version block gives the same text whatever the damage.
QString NoData()
{
    return QStringLiteral("EOSError: System Error.  Code: 61.\r\nNo data available");
}

QByteArray FixedPart(quint32 ms, quint32 ls, quint32 signature = VersionSignature)
{
    QByteArray out;
    // Thirteen words make 52 bytes. The signature is at byte 0, `ms` at byte 8 and `ls` at byte
    // 12; the version text is made from the halves of those two, so ms = (2 << 16) | 10 begins it
    // with "2.10".
    for (quint32 word : {signature, 0x00010000u, ms, ls, 0x00010000u, 0u, 0x3Fu, 0u, 0x4u, 0x1u, 0u, 0u, 0u})
        Put(out, word);
    return out;
}

// A small ELF64 file: the header, one data section, the section name table, then the section
// headers (null, data, names). The offsets let a row damage one field.
struct TElf {
    QByteArray bytes;
    // Byte position in `bytes` of the data section's 64-byte header. The null header lies just
    // before it, at dataHeader - 64, which the extended numbering rows rely on.
    qsizetype dataHeader = 0;
    qsizetype namesHeader = 0;
};

// Positions in the ELF64 file header of the section header offset, the section count and the index
// of the name table. They count from the start of the file.
constexpr qsizetype EShoff = 0x28, EShnum = 0x3C, EShstrndx = 0x3E;
// Positions inside one 64-byte section header; add dataHeader or namesHeader to get a place in the
// file.
constexpr qsizetype ShName = 0x00, ShType = 0x04, ShOffset = 0x18, ShSize = 0x20, ShLink = 0x28;

TElf Elf(const QByteArray& data, const QByteArray& sectionName = ".vopra_version")
{
    TElf elf;
    QByteArray& b = elf.bytes;
    // The length is given because these are raw bytes: the ELF magic, then 2 for 64-bit, 1 for
    // little-endian and 1 for the format version. The rows "32-bit class" and "big-endian"
    // overwrite bytes 4 and 5.
    b = QByteArray("\177ELF\x02\x01\x01", 7);
    b.resize(16, '\0');
    Put<quint16>(b, 2);  // executable
    Put<quint16>(b, 62); // x86-64
    Put<quint32>(b, 1);
    Put<quint64>(b, 0); // entry
    Put<quint64>(b, 0); // program headers
    Put<quint64>(b, 0); // section headers, set below
    Put<quint32>(b, 0);
    Put<quint16>(b, 64);
    Put<quint16>(b, 56);
    Put<quint16>(b, 0);
    Put<quint16>(b, 64);
    // Three section headers, and below it the index of the name table among them. Both must match
    // the header() calls at the end, in number and in order.
    Put<quint16>(b, 3);
    Put<quint16>(b, 2);
    const qsizetype dataAt = b.size();
    b.append(data);
    const qsizetype namesAt = b.size();
    // A name is an offset into this table. The leading zero byte is the empty name at 0, the
    // section name starts at 1, and ".shstrtab" follows its closing zero at sectionName.size() +
    // 2, which is 16 for ".vopra_version".
    const QByteArray names = QByteArray(1, '\0') + sectionName + '\0' + ".shstrtab" + '\0';
    b.append(names);
    // Rounds up to a multiple of 8, where the section headers start. With the 52-byte block: 64 +
    // 52 + 26 = 142, so 2 zero bytes are added and the headers begin at 144.
    b.resize((b.size() + 7) / 8 * 8, '\0');
    // Only now is the offset known, so it replaces the zero written with the file header.
    PutAt<quint64>(b, EShoff, static_cast<quint64>(b.size()));
    // Appends one section header and returns where it starts. The order and widths of the fields
    // are those of ELF64 and add up to 64 bytes.
    auto header = [&b](quint32 name, quint32 type, qsizetype offset, qsizetype size) {
        const qsizetype at = b.size();
        Put<quint32>(b, name);
        Put<quint32>(b, type);
        Put<quint64>(b, 0);
        Put<quint64>(b, 0);
        Put<quint64>(b, static_cast<quint64>(offset));
        Put<quint64>(b, static_cast<quint64>(size));
        Put<quint32>(b, 0);
        Put<quint32>(b, 0);
        Put<quint64>(b, 1);
        Put<quint64>(b, 0);
        return at;
    };
    header(0, 0, 0, 0);
    elf.dataHeader = header(1, 1, dataAt, data.size());
    elf.namesHeader = header(static_cast<quint32>(sectionName.size() + 2), 3, namesAt, names.size());
    return elf;
}

} // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT

    std::optional<TScratchDir> dir_;

    QString Place(const QString& name, const QByteArray& bytes) { return dir_->Place(name, bytes); }

private Q_SLOTS:
    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->Entered());
    }
    void cleanup() { dir_.reset(); }

    void readsTheFixedFileVersion_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("outcome");
        const QByteArray good = FixedPart((2u << 16) | 10u, (300u << 16) | 4000u);
        auto row = [](const char* name, const QByteArray& file, const QString& outcome) {
            QTest::newRow(name) << file << outcome;
        };
        // Each call builds a fresh file, so the damage of one row cannot reach another.
        auto damaged = [&good](const std::function<void(TElf&)>& damage) {
            TElf elf = Elf(good);
            damage(elf);
            return elf.bytes;
        };

        row("no leading zeros", Elf(good).bytes, "2.10.300.4000");
        // 0xFFFFFFFE splits into 65535 and 65534, 0x80000001 into 32768 and 1. Signed halves would
        // print as negative numbers.
        row("halves are unsigned", Elf(FixedPart(0xFFFFFFFEu, 0x80000001u)).bytes, "65535.65534.32768.1");
        // ELF's way to hold counts too large for 16 bits: a count of 0 and an index of 0xFFFF send
        // the reader to the null header, whose size field holds the count and whose link field
        // holds the name table's index.
        row("extended section numbering", damaged([](TElf& e) {
                PutAt<quint16>(e.bytes, EShnum, 0);
                PutAt<quint16>(e.bytes, EShstrndx, 0xFFFF);
                const qsizetype zero = e.dataHeader - 64;
                PutAt<quint64>(e.bytes, zero + ShSize, 3);
                PutAt<quint32>(e.bytes, zero + ShLink, 2);
            }),
            "2.10.300.4000");

        row("empty file", QByteArray(), NoData());
        row("not an ELF file", QByteArray(200, 'x'), NoData());
        row("32-bit class", damaged([](TElf& e) { e.bytes[4] = 1; }), NoData());
        row("big-endian", damaged([](TElf& e) { e.bytes[5] = 2; }), NoData());
        row("no version section", Elf(good, ".data").bytes, NoData());
        row("wrong signature", Elf(FixedPart(0x00020000u, 0u, 0xFEEF04BCu)).bytes, NoData());
        // One byte short of the 52.
        row("section shorter than the fixed part", Elf(good.left(51)).bytes, NoData());
        row("section without file data",
            damaged([](TElf& e) { PutAt<quint32>(e.bytes, e.dataHeader + ShType, 8); }), NoData());
        row("section data past the end", damaged([](TElf& e) {
                PutAt<quint64>(e.bytes, e.dataHeader + ShOffset, static_cast<quint64>(e.bytes.size() - 20));
            }),
            NoData());
        // The offset is 2^64 - 9; adding the 52 bytes of data wraps to 43, which looks like a
        // place inside the file. A bounds check that adds before comparing would accept it.
        row("section offset wraps around",
            damaged([](TElf& e) { PutAt<quint64>(e.bytes, e.dataHeader + ShOffset, ~quint64(0) - 8); }),
            NoData());
        row("section headers past the end", damaged([](TElf& e) {
                PutAt<quint64>(e.bytes, EShoff, static_cast<quint64>(e.bytes.size() - 32));
            }),
            NoData());
        row("too many section headers", damaged([](TElf& e) { PutAt<quint16>(e.bytes, EShnum, 0xFFFE); }),
            NoData());
        // 2^60 headers of 64 bytes are 2^66 bytes, which is 0 in 64 bits, so multiplying before
        // checking would let this count pass.
        row("huge extended section count", damaged([](TElf& e) {
                PutAt<quint16>(e.bytes, EShnum, 0);
                PutAt<quint64>(e.bytes, e.dataHeader - 64 + ShSize, quint64(1) << 60);
            }),
            NoData());
        // The three sections have the indexes 0 to 2.
        row("name table index out of range", damaged([](TElf& e) { PutAt<quint16>(e.bytes, EShstrndx, 3); }),
            NoData());
        row("name past the name table",
            damaged([](TElf& e) { PutAt<quint32>(e.bytes, e.dataHeader + ShName, 0x7FFFFFFF); }), NoData());
        // Fifteen bytes hold the leading zero and the 14 letters of the name but not its closing
        // zero, so reading on for the end would leave the table.
        row("name not ended in the table",
            damaged([](TElf& e) { PutAt<quint64>(e.bytes, e.namesHeader + ShSize, 15); }), NoData());
        row("cut inside the section headers", damaged([](TElf& e) { e.bytes.chop(10); }), NoData());
    }
    void readsTheFixedFileVersion()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, outcome);
        const QString path = Place(QStringLiteral("fixture"), file);
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(path)); }), outcome);
    }

    void unreadableFilesRaiseTheirSystemError()
    {
        QCOMPARE(Outcome([&] {
                     return FileVersionText(ReadFileVersion(dir_->filePath(QStringLiteral("absent"))));
                 }),
                 QStringLiteral("EOSError: System Error.  Code: 2.\r\nNo such file or directory"));
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(dir_->path())); }),
                 QStringLiteral("EOSError: System Error.  Code: 21.\r\nIs a directory"));
    }

    void readsTheBuiltExecutable()
    {
#ifdef VOPRA_NO_EXECUTABLE
        QSKIP("a core-only build has no executable");
#endif
        QVERIFY2(QFile::exists(RealExecutable), "build the ZozivEduvodiriz target first");
        QCOMPARE(Outcome([] { return FileVersionText(ReadFileVersion(RealExecutable)); }),
                 QStringLiteral("1.0.0.3"));

        const QByteArray exe = ReadAll(RealExecutable);
        QByteArray block;
        // The first four words of the block as the build writes it; the last two are version
        // 1.0.0.3.
        for (quint32 word : {VersionSignature, 0x00010000u, 0x00010000u, 0x00000003u})
            Put(block, word);
        QVERIFY(exe.contains(block));
        QByteArray patchedBlock = block;
        PutAt<quint32>(patchedBlock, 8, (2u << 16) | 10u);
        PutAt<quint32>(patchedBlock, 12, (300u << 16) | 4000u);
        // The debugging information may hold the block a second time; every copy is patched.
        QByteArray patched = exe;
        // Both blocks are 16 bytes long, so nothing in the file moves and its section offsets stay
        // right.
        patched.replace(block, patchedBlock);
        const QString patchedPath = Place(QStringLiteral("patched"), patched);
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(patchedPath)); }),
                 QStringLiteral("2.10.300.4000"));

        QByteArray renamed = exe;
        // The length of 15 takes in the closing zero, at which the constructor would otherwise
        // stop. One letter changes and the length stays, so only the lookup by name can fail.
        renamed.replace(QByteArray(".vopra_version\0", 15), QByteArray(".vopra_versiox\0", 15));
        const QString renamedPath = Place(QStringLiteral("renamed"), renamed);
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(renamedPath)); }), NoData());
    }

    void osErrorTextsNameTheCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << 0 << "A call to an OS function failed";
        QTest::newRow("ENOENT") << ENOENT << "System Error.  Code: 2.\r\nNo such file or directory";
        QTest::newRow("ENODATA") << ENODATA << "System Error.  Code: 61.\r\nNo data available";
        QTest::newRow("unknown") << 4321 << "System Error.  Code: 4321.\r\nUnknown error 4321";
    }
    void osErrorTextsNameTheCode()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        // The return type is written out because the lambda returns nothing itself; deduced as
        // void, it would not fit the std::function that Outcome takes.
        QCOMPARE(Outcome([code]() -> QString { RaiseLastOSError(code); }),
                 QStringLiteral("EOSError: ") + message);
    }
};

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
