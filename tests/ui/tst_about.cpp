// The About window: the version read back from an executable file, the picture read from the
// icon file in the current directory, the reports when either fails, its layout, and how it is
// shown, placed and closed.
//
// This test executable carries a version block of its own (7.8.9.10), as the program's build
// gives the program one, so that the window's creation gets past the version to the picture.

#include "common/ModalBoxCloser.h"
#include "platform/Exceptions.h"
#include "platform/VersionInfo.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/IconFile.h"
#include "ui/AboutUnit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <optional>

using namespace vopra;

namespace {

[[gnu::used, gnu::section(".vopra_version")]] const TVersionBlock TestVersionBlock = {
    {VersionSignature, 0x00010000u, (7u << 16) | 8u, (9u << 16) | 10u, (1u << 16), 0u, 0x3Fu, 0u,
     0x4u, 0x1u, 0u, 0u, 0u},
    "FileVersion=7.8.9.10\0",
};

const QString OwnVersionCaption = QStringLiteral("Vopra Calculator v7.8.9.10");
const QString RealExecutable = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz");
const QString RealIconFile = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz.ico");
const QString IconName = QStringLiteral("ZozivEduvodiriz.ico");

template <class T>
void Put(QByteArray& out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

template <class T>
void PutAt(QByteArray& out, qsizetype at, T value)
{
    qToLittleEndian(value, out.data() + at);
}

// "ReturnValue" when `work` returns, "ClassName: message" when it raises.
QString Outcome(const std::function<QString()>& work)
{
    try {
        return work();
    } catch (const Exception& e) {
        return QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message;
    }
}

QString NoData()
{
    return QStringLiteral("EOSError: System Error.  Code: 61.\r\nNo data available");
}

QByteArray FixedPart(quint32 ms, quint32 ls, quint32 signature = VersionSignature)
{
    QByteArray out;
    for (quint32 word : {signature, 0x00010000u, ms, ls, 0x00010000u, 0u, 0x3Fu, 0u, 0x4u, 0x1u, 0u, 0u, 0u})
        Put(out, word);
    return out;
}

// A small ELF64 file: the header, one data section, the section name table, then the section
// headers (null, data, names). The offsets let a row damage one field.
struct TElf {
    QByteArray bytes;
    qsizetype dataHeader = 0;
    qsizetype namesHeader = 0;
};

constexpr qsizetype EShoff = 0x28, EShnum = 0x3C, EShstrndx = 0x3E;
constexpr qsizetype ShName = 0x00, ShType = 0x04, ShOffset = 0x18, ShSize = 0x20, ShLink = 0x28;

TElf Elf(const QByteArray& data, const QByteArray& sectionName = ".vopra_version")
{
    TElf elf;
    QByteArray& b = elf.bytes;
    b = QByteArray("\x7F" "ELF\x02\x01\x01", 7);
    b.resize(16, '\0');
    Put<quint16>(b, 2);      // executable
    Put<quint16>(b, 62);     // x86-64
    Put<quint32>(b, 1);
    Put<quint64>(b, 0);      // entry
    Put<quint64>(b, 0);      // program headers
    Put<quint64>(b, 0);      // section headers, set below
    Put<quint32>(b, 0);
    Put<quint16>(b, 64);
    Put<quint16>(b, 56);
    Put<quint16>(b, 0);
    Put<quint16>(b, 64);
    Put<quint16>(b, 3);
    Put<quint16>(b, 2);
    const qsizetype dataAt = b.size();
    b.append(data);
    const qsizetype namesAt = b.size();
    const QByteArray names = QByteArray(1, '\0') + sectionName + '\0' + ".shstrtab" + '\0';
    b.append(names);
    b.resize((b.size() + 7) / 8 * 8, '\0');
    PutAt<quint64>(b, EShoff, static_cast<quint64>(b.size()));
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

struct TIconImage {
    int size;
    int bits; // 32 or 8
    QRgb colour;
};

// One icon image: the bitmap header with doubled height, the pixels bottom-up (a palette whose
// entry 1 is the colour for 8 bits), then the AND mask. The top-left pixel is transparent.
QByteArray Dib(const TIconImage& image)
{
    const int n = image.size;
    QByteArray out;
    Put<quint32>(out, 40);
    Put<qint32>(out, n);
    Put<qint32>(out, n * 2);
    Put<quint16>(out, 1);
    Put<quint16>(out, static_cast<quint16>(image.bits));
    for (int i = 0; i < 6; ++i)
        Put<quint32>(out, 0);
    auto bgra = [&out](QRgb c, int alpha) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(alpha));
    };
    if (image.bits == 8) {
        bgra(qRgb(0, 0, 0), 0);
        bgra(image.colour, 0);
        out.append(254 * 4, '\0');
    }
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            if (image.bits == 32)
                bgra(image.colour, x == 0 && y == 0 ? 0 : 255);
            else
                out.append('\1');
        }
        if (image.bits == 8)
            out.append((4 - n % 4) % 4, '\0');
    }
    const int maskStride = (n + 31) / 32 * 4;
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        if (y == 0)
            row[0] = '\x80';
        out.append(row);
    }
    return out;
}

QByteArray IconFileBytes(const QList<TIconImage>& images, quint16 type = 1)
{
    QByteArray out;
    Put<quint16>(out, 0);
    Put<quint16>(out, type);
    Put<quint16>(out, static_cast<quint16>(images.size()));
    QByteArray data;
    const qsizetype first = 6 + 16 * images.size();
    for (const TIconImage& image : images) {
        const QByteArray dib = Dib(image);
        out.append(static_cast<char>(image.size));
        out.append(static_cast<char>(image.size));
        out.append('\0'); // colour count: 0 for 256 colours and more
        out.append('\0');
        Put<quint16>(out, 1);
        Put<quint16>(out, static_cast<quint16>(image.bits));
        Put<quint32>(out, static_cast<quint32>(dib.size()));
        Put<quint32>(out, static_cast<quint32>(first + data.size()));
        data.append(dib);
    }
    return out + data;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The application with a plain main window and the About window, created as at start-up. The
// closer records (and dismisses) the reports of the About window's creation.
struct TStartUp {
    TApplication application;
    std::optional<ModalBoxCloser> closer{std::in_place};
    TForm* main = nullptr;

    TStartUp()
    {
        application.MainFormOnTaskBar = true;
        application.CreateForm(main);
        main->setFixedSize(507, 341);
        application.CreateForm(AboutForm);
    }
    ~TStartUp() { AboutForm = nullptr; }

    template <class T = QWidget>
    T* Control(const char* name) const
    {
        return AboutForm->findChild<T*>(QString::fromLatin1(name));
    }
};

// Shows the About window modally and runs `whileShown` once it is active. A watchdog hides it
// if it stays open, so a window that fails to close fails the test instead of blocking it.
// Returns ShowModal's result, or -1 when the watchdog had to act.
int ShowAbout(const std::function<void()>& whileShown)
{
    bool stuck = false;
    QTimer::singleShot(0, AboutForm, [&whileShown] {
        if (QTest::qWaitFor([] { return QApplication::activeWindow() == AboutForm; }))
            whileShown();
        else
            QFAIL("the About window did not become active");
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, AboutForm, [&stuck] {
        stuck = true;
        AboutForm->hide();
    });
    watchdog.start(5000);
    const int result = AboutForm->ShowModal();
    return stuck ? -1 : result;
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;
    QString savedDir_;

    QString Place(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_->filePath(name);
        if (!WriteAll(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        dir_.emplace();
        QVERIFY(dir_->isValid());
        savedDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(savedDir_);
        dir_.reset();
    }

    void readsTheFixedFileVersion_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("outcome");
        const QByteArray good = FixedPart((2u << 16) | 10u, (300u << 16) | 4000u);
        auto row = [](const char* name, const QByteArray& file, const QString& outcome) {
            QTest::newRow(name) << file << outcome;
        };
        auto damaged = [&good](const std::function<void(TElf&)>& damage) {
            TElf elf = Elf(good);
            damage(elf);
            return elf.bytes;
        };

        row("no leading zeros", Elf(good).bytes, "2.10.300.4000");
        row("halves are unsigned", Elf(FixedPart(0xFFFFFFFEu, 0x80000001u)).bytes, "65535.65534.32768.1");
        row("extended section numbering", damaged([](TElf& e) {
                PutAt<quint16>(e.bytes, EShnum, 0);
                PutAt<quint16>(e.bytes, EShstrndx, 0xFFFF);
                const qsizetype zero = e.dataHeader - 64;
                PutAt<quint64>(e.bytes, zero + ShSize, 3);
                PutAt<quint32>(e.bytes, zero + ShLink, 2);
            }), "2.10.300.4000");

        row("empty file", QByteArray(), NoData());
        row("not an ELF file", QByteArray(200, 'x'), NoData());
        row("32-bit class", damaged([](TElf& e) { e.bytes[4] = 1; }), NoData());
        row("big-endian", damaged([](TElf& e) { e.bytes[5] = 2; }), NoData());
        row("no version section", Elf(good, ".data").bytes, NoData());
        row("wrong signature", Elf(FixedPart(0x00020000u, 0u, 0xFEEF04BCu)).bytes, NoData());
        row("section shorter than the fixed part", Elf(good.left(51)).bytes, NoData());
        row("section without file data", damaged([](TElf& e) { PutAt<quint32>(e.bytes, e.dataHeader + ShType, 8); }), NoData());
        row("section data past the end", damaged([](TElf& e) {
                PutAt<quint64>(e.bytes, e.dataHeader + ShOffset, static_cast<quint64>(e.bytes.size() - 20));
            }), NoData());
        row("section offset wraps around", damaged([](TElf& e) {
                PutAt<quint64>(e.bytes, e.dataHeader + ShOffset, ~quint64(0) - 8);
            }), NoData());
        row("section headers past the end", damaged([](TElf& e) {
                PutAt<quint64>(e.bytes, EShoff, static_cast<quint64>(e.bytes.size() - 32));
            }), NoData());
        row("too many section headers", damaged([](TElf& e) { PutAt<quint16>(e.bytes, EShnum, 0xFFFE); }), NoData());
        row("huge extended section count", damaged([](TElf& e) {
                PutAt<quint16>(e.bytes, EShnum, 0);
                PutAt<quint64>(e.bytes, e.dataHeader - 64 + ShSize, quint64(1) << 60);
            }), NoData());
        row("name table index out of range", damaged([](TElf& e) { PutAt<quint16>(e.bytes, EShstrndx, 3); }), NoData());
        row("name past the name table", damaged([](TElf& e) { PutAt<quint32>(e.bytes, e.dataHeader + ShName, 0x7FFFFFFF); }), NoData());
        row("name not ended in the table", damaged([](TElf& e) { PutAt<quint64>(e.bytes, e.namesHeader + ShSize, 15); }), NoData());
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
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(dir_->filePath(QStringLiteral("absent")))); }),
                 QStringLiteral("EOSError: System Error.  Code: 2.\r\nNo such file or directory"));
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(dir_->path())); }),
                 QStringLiteral("EOSError: System Error.  Code: 21.\r\nIs a directory"));
    }

    void theBuiltExecutable()
    {
        QVERIFY2(QFile::exists(RealExecutable), "build the ZozivEduvodiriz target first");
        QCOMPARE(Outcome([] { return FileVersionText(ReadFileVersion(RealExecutable)); }),
                 QStringLiteral("1.0.0.3"));

        const QByteArray exe = ReadAll(RealExecutable);
        QByteArray block;
        for (quint32 word : {VersionSignature, 0x00010000u, 0x00010000u, 0x00000003u})
            Put(block, word);
        QVERIFY(exe.contains(block));
        QByteArray patchedBlock = block;
        PutAt<quint32>(patchedBlock, 8, (2u << 16) | 10u);
        PutAt<quint32>(patchedBlock, 12, (300u << 16) | 4000u);
        // The debugging information may hold the block a second time; every copy is patched.
        QByteArray patched = exe;
        patched.replace(block, patchedBlock);
        const QString patchedPath = Place(QStringLiteral("patched"), patched);
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(patchedPath)); }),
                 QStringLiteral("2.10.300.4000"));

        QByteArray renamed = exe;
        renamed.replace(QByteArray(".vopra_version\0", 15), QByteArray(".vopra_versiox\0", 15));
        const QString renamedPath = Place(QStringLiteral("renamed"), renamed);
        QCOMPARE(Outcome([&] { return FileVersionText(ReadFileVersion(renamedPath)); }), NoData());
    }

    void osErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << 0 << "A call to an OS function failed";
        QTest::newRow("ENOENT") << ENOENT << "System Error.  Code: 2.\r\nNo such file or directory";
        QTest::newRow("ENODATA") << ENODATA << "System Error.  Code: 61.\r\nNo data available";
        QTest::newRow("unknown") << 4321 << "System Error.  Code: 4321.\r\nUnknown error 4321";
    }
    void osErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(Outcome([code]() -> QString { RaiseLastOSError(code); }), QStringLiteral("EOSError: ") + message);
    }

    void creationReportsAndGoesOn_data()
    {
        QTest::addColumn<QString>("place"); // "file", "folder" or "nothing"
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        const QString path = QStringLiteral("<dir>/") + IconName;
        const QByteArray good = IconFileBytes({{32, 32, qRgb(10, 20, 30)}});
        QTest::newRow("missing") << "nothing" << QByteArray()
                                 << "Cannot open file \"" + path + "\". No such file or directory.";
        QTest::newRow("a folder") << "folder" << QByteArray() << "Cannot open file \"" + path + "\". Is a directory.";
        QTest::newRow("empty") << "file" << QByteArray() << "Stream read error.";
        QTest::newRow("five bytes") << "file" << good.left(5) << "Stream read error.";
        QByteArray cursor = good;
        PutAt<quint16>(cursor, 2, 2);
        QTest::newRow("type 2") << "file" << cursor << "Icon image is not valid.";
        QTest::newRow("no images") << "file" << IconFileBytes({}) << "Icon image is not valid.";
        QTest::newRow("directory cut short") << "file" << good.left(20) << "Icon image is not valid.";
        QByteArray beyond = good;
        PutAt<quint32>(beyond, 6 + 12, static_cast<quint32>(good.size() + 100));
        QTest::newRow("image data past the end") << "file" << beyond << "Unable to read image data.";
        QTest::newRow("pixel data cut short") << "file" << good.left(good.size() - 100) << "Unable to read image data.";
        QByteArray threeBits = good;
        PutAt<quint16>(threeBits, 6 + 16 + 14, 3);
        QTest::newRow("no such bit depth") << "file" << threeBits << "Unable to read image data.";
    }
    void creationReportsAndGoesOn()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, file);
        QFETCH(QString, report);
        if (place == u"file")
            Place(IconName, file);
        else if (place == u"folder")
            QVERIFY(QDir(dir_->path()).mkdir(IconName));
        report.replace(QStringLiteral("<dir>"), QDir::currentPath());

        TStartUp run;
        QCOMPARE(run.closer->seen.size(), 1);
        QCOMPARE(run.closer->seen.front().text, report);
        QCOMPARE(run.closer->seen.front().title, run.application.Title);
        QCOMPARE(run.closer->seen.front().icon, QMessageBox::Critical);
        QCOMPARE(run.closer->seen.front().owner.data(), run.application.HiddenWindow());

        QVERIFY(AboutForm);
        QCOMPARE(run.application.Forms().size(), size_t(2));
        QVERIFY(!AboutForm->isVisible());
        QCOMPARE(run.Control<QLabel>("Label1")->text(), OwnVersionCaption);
        QVERIFY(run.Control<QLabel>("Image1")->pixmap().isNull());

        // Showing it later reports nothing more: the closer sees only the window itself.
        QCOMPARE(AboutForm->ShowModal(), mrCancel);
        QCOMPARE(run.closer->seen.size(), 2);
        QCOMPARE(run.closer->seen.back().title, QStringLiteral("About"));
        QVERIFY(run.Control<QLabel>("Image1")->pixmap().isNull());
    }

    void thePictureIsReadOnceAtCreation()
    {
        QVERIFY2(QFile::exists(RealIconFile), "build the ZozivEduvodiriz target first");
        Place(IconName, ReadAll(RealIconFile));
        TStartUp run;
        QVERIFY(run.closer->seen.isEmpty());
        QCOMPARE(run.Control<QLabel>("Label1")->text(), OwnVersionCaption);
        QLabel* image = run.Control<QLabel>("Image1");
        QCOMPARE(image->pixmap().size(), QSize(32, 32));

        QVERIFY(QFile::remove(IconName));
        QCOMPARE(AboutForm->ShowModal(), mrCancel);
        QCOMPARE(run.closer->seen.size(), 1);
        QCOMPARE(run.closer->seen.front().title, QStringLiteral("About"));
        QCOMPARE(image->pixmap().size(), QSize(32, 32));
    }

    void theImageNearestTheLargeIconSizeIsChosen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");
        const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 160, 0), blue = qRgb(0, 0, 220), grey = qRgb(90, 90, 90);
        QTest::newRow("the build's icon file") << ReadAll(RealIconFile) << QSize(32, 32) << QColor();
        QTest::newRow("exact size among others")
            << IconFileBytes({{16, 32, red}, {48, 32, green}, {32, 32, blue}, {80, 32, grey}}) << QSize(32, 32)
            << QColor(blue);
        QTest::newRow("more colours at the same size")
            << IconFileBytes({{32, 32, red}, {32, 8, green}}) << QSize(32, 32) << QColor(red);
        QTest::newRow("more colours, listed last")
            << IconFileBytes({{32, 8, green}, {32, 32, red}}) << QSize(32, 32) << QColor(red);
        QTest::newRow("nearest size wins over colours")
            << IconFileBytes({{16, 32, red}, {24, 8, green}, {48, 32, blue}}) << QSize(24, 24) << QColor(green);
        QTest::newRow("equally near: the larger")
            << IconFileBytes({{16, 32, red}, {48, 32, blue}}) << QSize(48, 48) << QColor(blue);
        QTest::newRow("type 0 header")
            << IconFileBytes({{16, 32, red}, {32, 32, blue}}, 0) << QSize(32, 32) << QColor(blue);
    }
    void theImageNearestTheLargeIconSizeIsChosen()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        QVERIFY2(!file.isEmpty(), "build the ZozivEduvodiriz target first");
        Place(IconName, file);
        const QImage image = LoadIconFile(IconName);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        if (colour.isValid())
            QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), colour);
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("followsText");
        auto row = [](const char* name, const char* parent, QRect r, bool followsText = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << r << followsText;
        };
        row("Panel1", "AboutForm", {0, 0, 520, 155});
        row("Image1", "Panel1", {16, 19, 49, 45});
        row("Label1", "Panel1", {69, 24, 149, 16}, true);
        row("Label2", "Panel1", {69, 46, 203, 13}, true);
        row("SpeedButton1", "Panel1", {287, 19, 23, 22});
        row("SpeedButton2", "Panel1", {287, 59, 23, 22});
        row("SpeedButton3", "Panel1", {287, 39, 23, 22});
        row("SpeedButton4", "Panel1", {287, 79, 23, 22});
        row("LinkLabel1", "Panel1", {316, 21, 151, 17}, true);
        row("Panel2", "Panel1", {0, 114, 520, 41});
        row("Button1", "Panel2", {212, 8, 75, 25});
        row("LinkLabel4", "Panel1", {316, 84, 44, 17}, true);
        row("LinkLabel3", "Panel1", {316, 64, 45, 17}, true);
        row("LinkLabel2", "Panel1", {316, 44, 50, 17}, true);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, followsText);
        TStartUp run;
        auto* control = AboutForm->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), geometry.topLeft());
        if (auto* label = qobject_cast<QLabel*>(control); label && followsText) {
            // The size follows the text, which is never cut off.
            const QFontMetrics metrics(label->font());
            QVERIFY(label->width() >= metrics.horizontalAdvance(label->text()));
            QVERIFY(label->height() >= metrics.height());
            QVERIFY(label->geometry().right() < 520);
        } else {
            QCOMPARE(control->size(), geometry.size());
        }
    }

    void windowAndControlSettings()
    {
        TStartUp run;
        QCOMPARE(AboutForm->objectName(), QStringLiteral("AboutForm"));
        QCOMPARE(AboutForm->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutForm->size(), QSize(520, 155));
        QCOMPARE(AboutForm->minimumSize(), QSize(520, 155));
        QCOMPARE(AboutForm->maximumSize(), QSize(520, 155));
        QCOMPARE(AboutForm->parentWidget(), run.main);
        QCOMPARE(AboutForm->font().pixelSize(), 11);
        QCOMPARE(AboutForm->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(!AboutForm->font().bold());
        QCOMPARE(run.Control<QLabel>("Label1")->font().pixelSize(), 13);
        QVERIFY(run.Control<QLabel>("Label1")->font().bold());
        QCOMPARE(run.Control<QLabel>("Label2")->font().pixelSize(), 11);
        QVERIFY(!run.Control<QLabel>("Label2")->text().isEmpty());
        QVERIFY(run.Control<QLabel>("Image1")->hasScaledContents());
        for (const char* name : {"Panel1", "Panel2"})
            QCOMPARE(run.Control<QFrame>(name)->frameShape(), QFrame::NoFrame);

        for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) {
            auto* button = run.Control<QToolButton>(name);
            QVERIFY2(button, name);
            QVERIFY(!button->autoRaise());
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->iconSize(), QSize(16, 16));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(!button->defaultAction());
        }
        const QStringList links{QStringLiteral("www.vopra.example"), QStringLiteral("Facebook"),
                                QStringLiteral("Google+"), QStringLiteral("LinkedIn")};
        for (int i = 0; i < 4; ++i) {
            auto* link = run.Control<QLabel>(qPrintable(QStringLiteral("LinkLabel%1").arg(i + 1)));
            QCOMPARE(link->text(), links[i]);
            QCOMPARE(link->textFormat(), Qt::PlainText);
            QVERIFY(!link->openExternalLinks());
            QCOMPARE(link->textInteractionFlags(), Qt::NoTextInteraction);
            QCOMPARE(link->focusPolicy(), Qt::NoFocus);
            QVERIFY(!link->font().underline());
        }
        auto* ok = run.Control<QPushButton>("Button1");
        QCOMPARE(ok->text(), QStringLiteral("&Ok"));
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(ok->iconSize(), QSize(16, 16));
        QVERIFY(ok->autoDefault());
    }

    void firstShowingCentresOverTheMainWindow_data()
    {
        QTest::addColumn<QPoint>("mainAt");  // relative to the available area's top left
        QTest::addColumn<QPoint>("aboutAt");
        // 507 x 341 over 520 x 155: -13 / 2 truncates to -6, 186 / 2 is 93.
        QTest::newRow("inside the area") << QPoint(200, 150) << QPoint(194, 243);
        QTest::newRow("at the area's corner") << QPoint(0, 0) << QPoint(0, 93);
        QTest::newRow("above and left of the area") << QPoint(-100, -300) << QPoint(0, 0);
    }
    void firstShowingCentresOverTheMainWindow()
    {
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, aboutAt);
        TStartUp run;
        run.closer.reset();
        const QPoint origin = run.main->screen()->availableGeometry().topLeft();
        run.main->move(origin + mainAt);
        run.main->show();
        run.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.main));

        QPoint shownAt;
        QCOMPARE(ShowAbout([&] {
                     shownAt = AboutForm->frameGeometry().topLeft();
                     AboutForm->move(origin + QPoint(37, 48));
                     QTest::mouseClick(run.Control("Button1"), Qt::LeftButton);
                 }),
                 mrCancel);
        QCOMPARE(shownAt, origin + aboutAt);

        // Later showings keep the last place, wherever the main window has gone since.
        run.main->move(origin + QPoint(120, 130));
        QCOMPARE(ShowAbout([&] {
                     shownAt = AboutForm->frameGeometry().topLeft();
                     AboutForm->close();
                 }),
                 mrCancel);
        QCOMPARE(shownAt, origin + QPoint(37, 48));
    }

    void onlyTheOkButtonAndTheCloseBoxCloseIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Return") << "return";
        QTest::newRow("Space") << "space";
        QTest::newRow("access key") << "alt+o";
        QTest::newRow("close box") << "close box";
    }
    void onlyTheOkButtonAndTheCloseBoxCloseIt()
    {
        QFETCH(QString, how);
        TStartUp run;
        run.closer.reset();
        run.main->show();
        run.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.main));
        auto* ok = run.Control<QPushButton>("Button1");

        const int result = ShowAbout([&] {
            QCOMPARE(QApplication::focusWidget(), ok);
            QCOMPARE(QApplication::activeModalWidget(), AboutForm);
            QWindow* window = AboutForm->windowHandle();
            QTest::keyClick(window, Qt::Key_Escape);
            for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                     "LinkLabel1", "LinkLabel2", "LinkLabel3", "LinkLabel4"})
                QTest::mouseClick(run.Control(name), Qt::LeftButton);
            QVERIFY(AboutForm->isVisible());
            QCOMPARE(QApplication::focusWidget(), ok);
            QVERIFY(!QApplication::activePopupWidget());

            if (how == u"click")
                QTest::mouseClick(ok, Qt::LeftButton);
            else if (how == u"enter")
                QTest::keyClick(window, Qt::Key_Enter);
            else if (how == u"return")
                QTest::keyClick(window, Qt::Key_Return);
            else if (how == u"space")
                QTest::keyClick(window, Qt::Key_Space);
            else if (how == u"alt+o")
                QTest::keyClick(window, Qt::Key_O, Qt::AltModifier);
            else
                window->close();
        });
        QCOMPARE(result, mrCancel);
        QVERIFY(!AboutForm->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(run.main->isVisible());
        // Closing only hid it: it shows again.
        QCOMPARE(ShowAbout([] { AboutForm->close(); }), mrCancel);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
