// The icon file's decoder: which image of the file becomes the picture.

#include "common/FileBytes.h"
#include "common/IconFileBytes.h"
#include "platform/widgets/IconFile.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace vopra;

namespace {

const QString RealIconFile = QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz.ico");
const QString IconName = QStringLiteral("ZozivEduvodiriz.ico");

} // namespace

class TestIconFile : public QObject {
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

    void theImageNearestTheLargeIconSizeIsChosen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("colour");
        const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 160, 0), blue = qRgb(0, 0, 220),
                   grey = qRgb(90, 90, 90);
        QTest::newRow("the build's icon file") << ReadAll(RealIconFile) << QSize(32, 32) << QColor();
        QTest::newRow("exact size among others")
            << IconFileBytes({{16, 32, red}, {48, 32, green}, {32, 32, blue}, {80, 32, grey}})
            << QSize(32, 32) << QColor(blue);
        QTest::newRow("more colours at the same size")
            << IconFileBytes({{32, 32, red}, {32, 8, green}}) << QSize(32, 32) << QColor(red);
        QTest::newRow("more colours, listed last")
            << IconFileBytes({{32, 8, green}, {32, 32, red}}) << QSize(32, 32) << QColor(red);
        QTest::newRow("nearest size wins over colours")
            << IconFileBytes({{16, 32, red}, {24, 8, green}, {48, 32, blue}}) << QSize(24, 24)
            << QColor(green);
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
};

QTEST_MAIN(TestIconFile)
#include "tst_iconfile.moc"
