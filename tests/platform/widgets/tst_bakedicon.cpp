// Icons rendered at build time against Qt's SVG icon engine drawing the same art at run time:
// the same image to the last bit at the standard scales, which need no SVG engine, and at any
// other scale, in every mode.

#include "platform/widgets/BakedIcon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

using namespace vopra;

Q_DECLARE_METATYPE(QIcon::Mode)

namespace {

bool SvgIconEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqsvgicon");
}

QStringList Icons()
{
    QStringList paths;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
        paths << QStringLiteral(":/icons/") + name;
    return paths;
}

} // namespace

class TestBakedIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First, while nothing in this process has used the SVG icon engine.
    void theStandardScalesNeedNoSvgEngine()
    {
        QVERIFY(!SvgIconEngineLoaded());
        QVERIFY(Icons().size() >= 10);
        for (const QString& path : Icons())
            for (const qreal scale : {1.0, 1.5, 2.0})
                QVERIFY(!BakedIcon(path).pixmap(QSize(16, 16), scale).isNull());
        QVERIFY(!SvgIconEngineLoaded());
    }

    void everyImageIsTheSvgEnginesToTheLastBit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QIcon::Mode>("mode");
        for (const QString& path : Icons())
            for (const qreal scale : {1.0, 1.25, 1.5, 2.0, 3.0})
                for (const QIcon::Mode mode :
                     {QIcon::Normal, QIcon::Active, QIcon::Disabled, QIcon::Selected})
                    QTest::addRow("%s at %g, mode %d", qPrintable(path), scale, int(mode))
                        << path << scale << mode;
    }
    void everyImageIsTheSvgEnginesToTheLastBit()
    {
        QFETCH(QString, path);
        QFETCH(qreal, scale);
        QFETCH(QIcon::Mode, mode);
        const QPixmap baked = BakedIcon(path).pixmap(QSize(16, 16), scale, mode);
        const QPixmap drawn = QIcon(path).pixmap(QSize(16, 16), scale, mode);
        QVERIFY(!drawn.isNull());
        QCOMPARE(baked.devicePixelRatio(), drawn.devicePixelRatio());
        QCOMPARE(baked.size(), drawn.size());
        QVERIFY(baked.toImage() == drawn.toImage());
    }

    void theOnStateAndOtherShapesAreTheSvgEngines()
    {
        const QString path = Icons().front();
        QVERIFY(BakedIcon(path).pixmap(QSize(16, 16), 1.0, QIcon::Normal, QIcon::On).toImage()
                == QIcon(path).pixmap(QSize(16, 16), 1.0, QIcon::Normal, QIcon::On).toImage());
        QVERIFY(BakedIcon(path).pixmap(QSize(24, 16), 1.0).toImage()
                == QIcon(path).pixmap(QSize(24, 16), 1.0).toImage());
        QCOMPARE(BakedIcon(path).actualSize(QSize(16, 16)), QIcon(path).actualSize(QSize(16, 16)));
    }
};

QTEST_MAIN(TestBakedIcon)
#include "tst_bakedicon.moc"
