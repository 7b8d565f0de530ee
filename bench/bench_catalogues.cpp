// Eight catalogues of 200,000 formats in the Compare Formats window, in process on the offscreen
// platform, driven through the windows' own commands: Open Catalogue… in the main window, then
// Add Catalogue… seven times (each read from its file and added beside the others), sorting the
// 1.6 million rows by a column each way with no row, 1,000 and 20,000 rows selected (the sort
// finds each selected row's new place), and exporting the whole table as CSV, the first time
// (every row worked out then) and again. Each step is timed until its handler returns and the
// window has been painted. The catalogues are written to a scratch folder first, 34 MB each.
//
//   QT_QPA_PLATFORM=offscreen ./build/dev/bench/bench_catalogues
//
// Each figure is given twice: the time on the clock, which on a shared machine also holds
// whatever else ran meanwhile, and the processor time of this thread, which leaves out the
// work of other threads.

#include "LargeCatalogue.h"
#include "PeakResident.h"
#include "ShownMainWindow.h"
#include "ThreadTime.h"
#include "catalogue/ConfigLoader.h"
#include "platform/widgets/Application.h"
#include "pricing/PriceSplit.h"
#include "ui/CompareModel.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace vopra;

namespace {

constexpr qint32 FormatCount = 200'000;
constexpr int Catalogues = 8;

// Writes LargeCatalogue(FormatCount) under a service of its own, its prices a little dearer
// than the catalogue before it.
bool WriteCatalogue(const QString& file, int number)
{
    const TCatalogue formats = LargeCatalogue(FormatCount);
    QByteArray ini = QStringLiteral("[General]\nBookCount=%1\nService=Service %2\nAuthorShare=0.%3\n")
                         .arg(FormatCount)
                         .arg(number)
                         .arg(50 + number)
                         .toUtf8();
    ini.reserve(210 * FormatCount);
    for (qint32 i = 0; i < FormatCount; ++i) {
        const TBook& book = formats.Books[i];
        ini += QStringLiteral("[Book%1]\nQuality=%2\nStyle=%3\nColor=%4\nPaperColor=%5\nPaperWeight=%6\n"
                              "PaperSize=%7\nBasePrice=%8\nPricePerPage=%9\n")
                   .arg(QString::number(i), book.Quality, book.Style, book.Color, book.PaperColor,
                        book.PaperWeight, book.PaperSize,
                        QString::number(book.BasePrice + 0.1 * number, 'g', 17),
                        QString::number(book.PricePerPage, 'g', 17))
                   .toUtf8();
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(ini) == ini.size();
}

} // namespace

class BenchCatalogues : public QObject {
    Q_OBJECT

    TCompareForm* Compare() { return MainForm->findChild<TCompareForm*>(); }
    QTableView* Table() { return Compare()->findChild<QTableView*>(QStringLiteral("FormatTable")); }
    QString File(int number) const { return folder_.filePath(QStringLiteral("catalogue%1.ini").arg(number)); }

    // Runs `step` and the events it left, as the loop would, and reports its time.
    template <class TStep>
    void Timed(const QString& what, const TStep& step)
    {
        QElapsedTimer clock;
        clock.start();
        const double cpu = ThreadMs();
        step();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        qInfo("%s: clock %.0f ms, processor of this thread %.0f ms", qPrintable(what),
              double(clock.nsecsElapsed()) / 1e6, ThreadMs() - cpu);
    }

    void Press(const char* button)
    {
        QTest::mouseClick(Compare()->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        for (int number = 0; number < Catalogues; ++number)
            QVERIFY(WriteCatalogue(File(number), number));
        QVERIFY(ShowMainWindow(application_));
    }
    void cleanupTestCase() { application_.reset(); }

    void openAndAdd()
    {
        MainForm->AskCatalogueFileName = [this](QWidget*) { return File(0); };
        Timed(QStringLiteral("Open Catalogue\u2026 of 200,000 formats"),
              [&] { MainForm->findChild<QAction*>(QStringLiteral("OpenCatalogueAction"))->trigger(); });
        QCOMPARE(Catalogue.Books.size(), FormatCount);
        MainForm->CompareFormatsClick(MainForm);
        QVERIFY(QTest::qWaitForWindowExposed(Compare()));
        for (int number = 1; number < Catalogues; ++number) {
            Compare()->AskAddedCatalogueFileName = [this, number](QWidget*) { return File(number); };
            Timed(QStringLiteral("Add Catalogue\u2026 number %1 of 200,000 formats").arg(number + 1),
                  [&] { Press("AddCatalogueButton"); });
            QCOMPARE(Compare()->Model()->rowCount(), (number + 1) * FormatCount);
        }
        Timed(QStringLiteral("of which the reading of a catalogue of 200,000 formats alone"), [&] {
            QCOMPARE(ReadNamedCatalogueFile(File(0), TFormatSettings()).Books.size(), FormatCount);
        });
    }

    void sort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("selected");
        for (const int selected : {0, 1000, 20000}) {
            const QString rows =
                selected > 0 ? QStringLiteral(", %1 rows selected").arg(selected) : QString();
            for (const int column :
                 {TCompareModel::IndexColumn, TCompareModel::QualityColumn, TCompareModel::BaseColumn,
                  TCompareModel::YouColumn, TCompareModel::BreakEvenColumn, TCompareModel::TargetColumn,
                  TCompareModel::CopiesColumn, TCompareModel::ServiceColumn})
                QTest::addRow("%s%s", qPrintable(ColumnTitle(column)), qPrintable(rows))
                    << column << selected;
        }
    }
    void sort()
    {
        QFETCH(int, column);
        QFETCH(int, selected);
        // A block of rows selected, as a click and a shift-click select them.
        Table()->selectionModel()->select(
            QItemSelection(Compare()->Model()->index(0, 0), Compare()->Model()->index(selected - 1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const int section = Compare()->Model()->SectionOf(column);
        QVERIFY(section >= 0);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            Timed(QStringLiteral("sorting 1.6 million rows by %1, %2")
                      .arg(QString::fromLatin1(QTest::currentDataTag()), order == Qt::AscendingOrder
                                                                             ? QStringLiteral("ascending")
                                                                             : QStringLiteral("descending")),
                  [&] { Table()->sortByColumn(section, order); });
            QCOMPARE(Compare()->Model()->SortColumn(), column);
        }
    }

    void exportWholeTable()
    {
        const QString file = folder_.filePath(QStringLiteral("formats.csv"));
        Compare()->AskExportFileName = [file](QWidget*) { return file; };
        for (const char* time : {"the first time", "again"}) {
            QFile::remove(file);
            Timed(QStringLiteral("exporting 1.6 million rows as CSV, %1").arg(QString::fromLatin1(time)),
                  [&] { Press("ExportButton"); });
            QVERIFY(QFileInfo(file).size() > 100 * qint64{FormatCount});
        }
        qInfo("peak resident size: %ld MB", PeakResidentKb("/proc/self/status") / 1024);
    }

private:
    std::unique_ptr<TApplication> application_;
    QTemporaryDir folder_;
};

QTEST_MAIN(BenchCatalogues)
#include "bench_catalogues.moc"
