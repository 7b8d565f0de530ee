// SaveWholeFile on a file system that fills up. CTest runs this test through tests/small-disk.sh,
// in a mount namespace of its own with an empty 256 kB tmpfs on VOPRA_SMALL_DISK: a write there
// really meets a full disk, and nothing else fills.

#include "platform/Exceptions.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QStorageInfo>
#include <QtTest>

using namespace vopra;

namespace {

constexpr qint64 DiskSize = 256 * 1024;

// Text lines numbered from 0, so that a piece lost or repeated shows.
QByteArray Lines(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += QByteArray::number(line).rightJustified(9) + "\r\n";
    bytes.truncate(size);
    return bytes;
}

} // namespace

class TestSaveWholeFile : public QObject {
    Q_OBJECT

    QDir disk_{QStringLiteral(VOPRA_SMALL_DISK)};

    QStringList Entries() const
    {
        return disk_.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    qint64 Free() const { return QStorageInfo(disk_).bytesAvailable(); }

private Q_SLOTS:
    void initTestCase()
    {
        const QStorageInfo storage(disk_);
        QVERIFY2(storage.rootPath() == disk_.path() && storage.bytesTotal() == DiskSize,
                 qPrintable(disk_.path()
                            + QStringLiteral(" is no file system of 256 kB of its own: run this test through "
                                             "CTest, which mounts one there (tests/small-disk.sh)")));
        QCOMPARE(Entries(), QStringList());
    }
    void cleanup()
    {
        for (const QString& name : Entries())
            QVERIFY(disk_.remove(name));
    }

    void aFileThatFitsIsWritten()
    {
        const QByteArray bytes = Lines(100 * 1024);
        SaveWholeFile(disk_.filePath(QStringLiteral("formats.csv")), bytes);
        QCOMPARE(Entries(), QStringList{"formats.csv"});
        QFile written(disk_.filePath(QStringLiteral("formats.csv")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == bytes);
    }

    void aFullDiskLeavesNoFile_data()
    {
        // What the disk has free before the save, and the file's size.
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("size");
        QTest::newRow("larger than the disk") << DiskSize << 400 * 1024LL;
        QTest::newRow("a small file into the last page") << 4096LL << 10 * 1024LL;
        QTest::newRow("the disk full already") << 0LL << 1024LL;
    }
    void aFullDiskLeavesNoFile()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, size);
        QStringList before;
        if (free < Free()) {
            QFile filler(disk_.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            QCOMPARE(filler.write(QByteArray(Free() - free, 'f')), DiskSize - free);
            filler.close();
            before << QStringLiteral("filler");
        }
        QCOMPARE(Free(), free);

        const QString file = disk_.filePath(QStringLiteral("formats.csv"));
        try {
            SaveWholeFile(file, Lines(size));
            QFAIL("saved on a full disk");
        } catch (const EOSError& e) {
            QCOMPARE(WithFinalPeriod(e.Message), "Could not write " + file + ": No space left on device.");
        }
        QCOMPARE(Entries(), before);
        QCOMPARE(Free(), free);
    }
};

QTEST_GUILESS_MAIN(TestSaveWholeFile)
#include "tst_savewholefile.moc"
