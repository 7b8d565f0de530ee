// Loading time of the catalogue for growing numbers of formats, and of the largest count with
// three sections. The files are written before the timed part; each timed run creates a fresh
// reader, so the file is read and indexed anew; a file the user names is timed too.

#include "catalogue/ConfigLoader.h"
#include "platform/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using namespace vopra;

class BenchCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static QString FileFor(int count) { return QStringLiteral("catalogue%1.ini").arg(count); }

    static QByteArray Catalogue(int count)
    {
        QByteArray text = "[General]\nBookCount=" + QByteArray::number(count) + "\nPriceDate=2026-12-01\n";
        for (int n = 0; n < count; ++n) {
            const QByteArray number = QByteArray::number(n);
            text += "\n[Book" + number + "]\n";
            text += n % 2 ? "Quality=Premium\n" : "Quality=Standard\n";
            text += n % 3 ? "Style=Paperback\n" : "Style=Hardcover\n";
            text += "Color=Black & White\nPaperColor=Cream\nPaperWeight=60#\n";
            text += "PaperSize=6 x 9 (" + number + ")\n";
            text += "BasePrice=" + QByteArray::number(4.5 + n % 100 * 0.25) + "\n";
            text += "PricePerPage=0.0" + QByteArray::number(10 + n % 60) + "\n";
        }
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        for (const int count : {1000, 10000, 100000}) {
            QFile file(dir_.filePath(FileFor(count)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray text = Catalogue(count);
            QCOMPARE(file.write(text), text.size());
        }
    }

    void load_data()
    {
        QTest::addColumn<int>("count");
        for (const int count : {1000, 10000, 100000})
            QTest::addRow("%d formats", count) << count;
    }

    void load()
    {
        QFETCH(int, count);
        const QString path = dir_.filePath(FileFor(count));
        TCatalogue catalogue;
        QBENCHMARK {
            catalogue = TCatalogue();
            TIniFile IniFile(path);
            ReadCatalogue(IniFile, catalogue, TFormatSettings());
        }
        QCOMPARE(catalogue.Books.size(), count);
        QCOMPARE(catalogue.Books.back().PaperSize, QStringLiteral("6 x 9 (%1)").arg(count - 1));
    }

    // One timed load per size with the time per format, to show the growth at a glance.
    void perFormat()
    {
        for (const int count : {1000, 10000, 100000}) {
            QElapsedTimer timer;
            timer.start();
            TCatalogue catalogue;
            TIniFile IniFile(dir_.filePath(FileFor(count)));
            ReadCatalogue(IniFile, catalogue, TFormatSettings());
            const qint64 ns = timer.nsecsElapsed();
            QCOMPARE(catalogue.BookCount, count);
            qInfo("%6d formats: %8.2f ms, %6.0f ns per format", count, double(ns) / 1e6, double(ns) / count);
        }
        // A file the user names is read whole before it is indexed, its size checked first.
        for (const int count : {1000, 10000, 100000}) {
            QElapsedTimer timer;
            timer.start();
            const TCatalogue catalogue = ReadCatalogueFile(dir_.filePath(FileFor(count)), TFormatSettings());
            const qint64 ns = timer.nsecsElapsed();
            QCOMPARE(catalogue.BookCount, count);
            qInfo("%6d formats, named: %8.2f ms, %6.0f ns per format", count, double(ns) / 1e6,
                  double(ns) / count);
        }
    }

    // The count alone costs nothing: time and the growth of the peak resident memory.
    void largestCount()
    {
        const QString path = dir_.filePath(QStringLiteral("largest.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nBookCount=2147483647\n[Book0]\nQuality=Zero\n"
                   "[Book1000000]\nQuality=Million\n[Book2147483646]\nQuality=Last\n");
        file.close();
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer timer;
        timer.start();
        TCatalogue catalogue;
        TIniFile IniFile(path);
        ReadCatalogue(IniFile, catalogue, TFormatSettings());
        const qint64 ns = timer.nsecsElapsed();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        QCOMPARE(catalogue.Books.size(), 3);
        qInfo("BookCount=2147483647, 3 sections: %8.3f ms, peak RSS grew by %ld kB", double(ns) / 1e6,
              after.ru_maxrss - before.ru_maxrss);
    }
};

QTEST_GUILESS_MAIN(BenchCatalogue)
#include "bench_catalogue.moc"
