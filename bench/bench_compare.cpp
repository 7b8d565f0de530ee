// The Compare Formats window with the sample catalogue and with 100,000 formats, in process on the
// offscreen platform: opening it the first time (built on the spot), opening it again, and each
// refresh after a keystroke or a price step in the main window, each until the window has been
// painted; costs to recover, prices ending in .99 and a second catalogue of 100,000 formats;
// sorting by a column; the CSV of the whole table. A frame at 60 Hz is 16.7 ms. Reads
// bench_compare.ini beside this executable (the sample catalogue) and then replaces the
// catalogue in memory.
//
//   QT_QPA_PLATFORM=offscreen ./build/dev/bench/bench_compare
//
// Each figure is given twice: the processor time of this thread, and the time on the clock,
// which on a shared machine also holds whatever else ran meanwhile.

#include "LargeCatalogue.h"
#include "ShownMainWindow.h"
#include "ThreadTime.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/SpinEdit.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"
#include "ui/ComparePlot.h"
#include "ui/CompareUnit.h"
#include "ui/MainUnit.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

using namespace vopra;

namespace {

constexpr qint32 FormatCount = 100'000;

struct TFigures {
    QList<double> wall;
    QList<double> cpu;
    static QString Summary(QList<double> ms)
    {
        std::sort(ms.begin(), ms.end());
        return QStringLiteral("median %1, max %2")
            .arg(ms[ms.size() / 2], 0, 'f', 2)
            .arg(ms.back(), 0, 'f', 2);
    }
    QString Text() const
    {
        return QStringLiteral("processor %1 ms; clock %2 ms; %3 runs")
            .arg(Summary(cpu), Summary(wall))
            .arg(wall.size());
    }
};

// Counts the paintings of a widget, so that every frame measured is known to have painted.
class TPaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class BenchCompare : public QObject {
    Q_OBJECT

    TCompareForm* Compare() { return MainForm->findChild<TCompareForm*>(); }
    TSpinEdit* Pages() { return MainForm->findChild<TSpinEdit*>(QStringLiteral("SpinEdit1")); }
    QTableView* Table() { return Compare()->findChild<QTableView*>(QStringLiteral("FormatTable")); }

    // Runs `step` and paints the Compare window, as one frame would.
    template <class TStep>
    void Frame(TFigures& figures, const TStep& step)
    {
        const int paintsBefore = counter_.paints;
        QElapsedTimer clock;
        clock.start();
        const double cpu = ThreadMs();
        step();
        // What the step changed is painted as the event loop would, the plot's scene included.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        figures.cpu << ThreadMs() - cpu;
        figures.wall << double(clock.nsecsElapsed()) / 1e6;
        if (mustPaint_)
            QVERIFY(counter_.paints > paintsBefore);
    }

    void TypePages(TFigures& figures)
    {
        Pages()->setFocus();
        for (int round = 0; round < 20; ++round) {
            for (const char key : {'2', '5', '0'}) {
                Frame(figures, [&] { QTest::keyClick(Pages(), key); });
            }
            Pages()->selectAll();
        }
    }

    // Opens a new Compare window (the old one, if any, destroyed), opens it again, types page
    // counts and steps the price, each a frame.
    void OpenAndFollow(const char* catalogue)
    {
        delete Compare();
        TFigures open;
        Frame(open, [&] {
            MainForm->CompareFormatsClick(MainForm);
            WatchPaints();
        });
        QCOMPARE(Compare()->Model()->rowCount(), Catalogue.Books.size());
        qInfo("%s: opening it the first time (built then): %s", catalogue, qPrintable(open.Text()));

        TFigures reopen;
        for (int i = 0; i < 10; ++i) {
            Compare()->close();
            Frame(reopen, [&] { MainForm->CompareFormatsClick(MainForm); });
        }
        qInfo("%s: opening it again: %s", catalogue, qPrintable(reopen.Text()));

        TFigures keys;
        TypePages(keys);
        qInfo("%s: keystroke in the page count: %s", catalogue, qPrintable(keys.Text()));

        TFigures steps;
        for (int i = 0; i < 40; ++i)
            Frame(steps, [&] { QTest::mouseClick(UpArrow(), Qt::LeftButton); });
        qInfo("%s: price step: %s", catalogue, qPrintable(steps.Text()));
    }

    // Writes LargeCatalogue(FormatCount) with `terms` in [General], every price per page dearer
    // by `dearer`, and, with `renamed`, one format in 2,000 given a new name.
    static bool WriteCatalogue(const QString& file, const QString& terms, double dearer, bool renamed)
    {
        const TCatalogue formats = LargeCatalogue(FormatCount);
        QString ini = QStringLiteral("[General]\nBookCount=%1\n%2").arg(FormatCount).arg(terms);
        for (qint32 i = 0; i < FormatCount; ++i) {
            const TBook& book = formats.Books[i];
            ini +=
                QStringLiteral("[Book%1]\nQuality=%2\nStyle=%3\nColor=%4\nPaperColor=%5\nPaperWeight=%6\n"
                               "PaperSize=%7\nBasePrice=%8\nPricePerPage=%9\n")
                    .arg(QString::number(i), renamed && i % 2000 == 0 ? QStringLiteral("New") : book.Quality,
                         book.Style, book.Color, book.PaperColor, book.PaperWeight, book.PaperSize,
                         QString::number(book.BasePrice, 'g', 17),
                         QString::number(book.PricePerPage + dearer, 'g', 17));
        }
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(ini.toUtf8()) > 0;
    }

    void WatchPaints()
    {
        Table()->viewport()->installEventFilter(&counter_);
        Compare()->findChild<TComparePlot*>(QStringLiteral("Chart"))->installEventFilter(&counter_);
    }

    TTimerSpeedButton* UpArrow()
    {
        return MainForm->findChild<TSpinButton*>(QStringLiteral("SpinButton1"))->UpButton();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(ShowMainWindow(application_)); }
    void cleanupTestCase() { application_.reset(); }

    // The first window of the process also pays for what Qt sets up once (the table's and the
    // plot's fonts and styles); the second shows what a window costs by itself.
    void sampleCatalogue()
    {
        QCOMPARE(Catalogue.Books.size(), 16);
        OpenAndFollow("16 formats, first window of the process");
        OpenAndFollow("16 formats");
    }

    void largeCatalogue()
    {
        // Each text its own, as reading a catalogue file gives them.
        TCatalogue formats = LargeCatalogue(FormatCount);
        SeparateTexts(formats);
        MainForm->ReplaceFormats(std::move(formats));
        OpenAndFollow("100,000 formats");

        // What a refresh is made of.
        mustPaint_ = false;
        TFigures unchanged;
        for (int i = 0; i < 40; ++i)
            Frame(unchanged, [&] { MainForm->RefreshPrice(); });
        qInfo("refresh with nothing changed (main window, table cells, no new plot): %s",
              qPrintable(unchanged.Text()));
        TFigures table;
        for (int i = 0; i < 40; ++i)
            Frame(table, [&] { Table()->viewport()->update(); });
        qInfo("painting the table alone: %s", qPrintable(table.Text()));
        TFigures rows;
        for (int i = 0; i < 40; ++i)
            Frame(rows, [&] { Compare()->Model()->SetInputs({100 + i, 5.99, 1.0}); });
        qInfo("computing the rows shown and painting them: %s", qPrintable(rows.Text()));
        mustPaint_ = true;

        TFigures scrolled;
        for (int i = 0; i < 20; ++i) {
            Frame(scrolled, [&] {
                Table()->scrollTo(Compare()->Model()->index((i * 4999) % FormatCount, 0));
                QTest::mouseClick(UpArrow(), Qt::LeftButton);
            });
        }
        qInfo("scrolling anywhere, then a price step: %s", qPrintable(scrolled.Text()));
    }

    // Costs to recover, prices that end in .99, and a second catalogue of 100,000 formats read
    // from a file: every price per page a tenth of a cent dearer, 50 formats gone, 50 new.
    void compareWithAnotherCatalogue()
    {
        QVERIFY(otherFolder_.isValid());
        const QString file = otherFolder_.filePath(QStringLiteral("other.ini"));
        QVERIFY(WriteCatalogue(file, QString(), 0.001, true));
        auto* costs = Compare()->findChild<QLineEdit*>(QStringLiteral("CostsEdit"));
        costs->setText(QStringLiteral("5000"));
        QTest::keyClick(costs, Qt::Key_Return);
        Compare()->findChild<QComboBox*>(QStringLiteral("EndingBox"))->setCurrentIndex(1);
        Compare()->AskCatalogueFileName = [file](QWidget*) { return file; };
        TFigures open;
        Frame(open, [&] {
            QTest::mouseClick(Compare()->findChild<QPushButton*>(QStringLiteral("CompareCatalogueButton")),
                              Qt::LeftButton);
        });
        // And the format in words, which the window shows.
        QCOMPARE(Compare()->Model()->columnCount(), static_cast<int>(ShownColumns(false, true).size()) + 1);
        QCOMPARE(Compare()->Model()->rowCount(), FormatCount + 50);
        qInfo("reading, matching and showing a second catalogue of 100,000: %s", qPrintable(open.Text()));
        TFigures keys;
        TypePages(keys);
        qInfo("keystroke in the page count with both catalogues: %s", qPrintable(keys.Text()));
    }

    void sortAndFollow_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("Index") << int(TCompareModel::IndexColumn);
        QTest::newRow("Quality") << int(TCompareModel::QualityColumn);
        QTest::newRow("Base Price") << int(TCompareModel::BaseColumn);
        QTest::newRow("Your Make") << int(TCompareModel::YouColumn);
        QTest::newRow("Break-even Price") << int(TCompareModel::BreakEvenColumn);
        QTest::newRow("Copies to Recover") << int(TCompareModel::CopiesColumn);
        QTest::newRow("Other Your Make") << int(TCompareModel::OtherYouColumn);
        QTest::newRow("Other Break-even Price") << int(TCompareModel::OtherBreakEvenColumn);
        QTest::newRow("Change in Your Make") << int(TCompareModel::ChangeColumn);
    }
    void sortAndFollow()
    {
        QFETCH(int, column);
        QVERIFY(Compare() && Compare()->isVisible());
        const int section = Compare()->Model()->SectionOf(column);
        TFigures sort;
        // Catalogue order changes nothing and so paints nothing.
        mustPaint_ = false;
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
            Frame(sort, [&] { Table()->sortByColumn(section, order); });
        mustPaint_ = true;
        qInfo("sorting: %s", qPrintable(sort.Text()));
        TFigures keys;
        TypePages(keys);
        qInfo("keystroke in the page count while sorted: %s", qPrintable(keys.Text()));
        TFigures steps;
        for (int i = 0; i < 20; ++i)
            Frame(steps, [&] { QTest::mouseClick(UpArrow(), Qt::LeftButton); });
        qInfo("price step while sorted: %s", qPrintable(steps.Text()));
        if (TComparison::OrderFollowsEveryInput(column)) {
            // The order is made again once the inputs rest, not at each keystroke.
            TFigures again;
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                Frame(again, [&] { Table()->sortByColumn(section, order); });
            qInfo("the order made again once typing pauses: %s", qPrintable(again.Text()));
        }
    }

    void exportWholeTable()
    {
        const double cpu = ThreadMs();
        const QByteArray csv = CompareCsv(*Compare()->Model(), FormatSettings);
        qInfo("CSV of %d rows (%lld bytes), every row computed: processor %.1f ms", FormatCount,
              static_cast<long long>(csv.size()), ThreadMs() - cpu);
        QCOMPARE(csv.count('\n'), Compare()->Model()->rowCount() + 1);
    }

    // Two more services of 100,000 formats each beside the main catalogue's, each under terms of
    // its own, sorted by Your Make: every keystroke and price step orders 300,000 rows together.
    void servicesSideBySide()
    {
        // After the slots before it, which open the window.
        QVERIFY(Compare() && Compare()->isVisible());
        QTest::mouseClick(Compare()->findChild<QPushButton*>(QStringLiteral("StopComparingButton")),
                          Qt::LeftButton);
        const QString store = otherFolder_.filePath(QStringLiteral("store.ini"));
        const QString press = otherFolder_.filePath(QStringLiteral("press.ini"));
        QVERIFY(WriteCatalogue(
            store, QStringLiteral("Service=Store\nDistributionRate=0.4\nAuthorShare=0.6\n"), 0.0, false));
        QVERIFY(WriteCatalogue(press, QStringLiteral("Service=Press\nAuthorShare=0.7\nSalesTax=0.07\n"),
                               0.002, false));
        TFigures add;
        for (const QString& file : {store, press}) {
            Compare()->AskAddedCatalogueFileName = [file](QWidget*) { return file; };
            Frame(add, [&] {
                QTest::mouseClick(Compare()->findChild<QPushButton*>(QStringLiteral("AddCatalogueButton")),
                                  Qt::LeftButton);
            });
        }
        QCOMPARE(Compare()->Model()->rowCount(), 3 * FormatCount);
        qInfo("reading and adding a catalogue of 100,000: %s", qPrintable(add.Text()));
        // The searched prices are worked out for the rows that decide the merged order.
        const std::pair<int, const char*> columns[] = {{TCompareModel::YouColumn, "Your Make"},
                                                       {TCompareModel::BreakEvenColumn, "Break-even Price"},
                                                       {TCompareModel::TargetColumn, "Price for Target"}};
        for (const auto& [column, title] : columns) {
            TFigures sort;
            const int section = Compare()->Model()->SectionOf(column);
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                Frame(sort, [&] { Table()->sortByColumn(section, order); });
            qInfo("three services: sorting by %s: %s", title, qPrintable(sort.Text()));
            TFigures keys;
            TypePages(keys);
            qInfo("three services: keystroke in the page count sorted by %s: %s", title,
                  qPrintable(keys.Text()));
            TFigures steps;
            for (int i = 0; i < 40; ++i)
                Frame(steps, [&] { QTest::mouseClick(UpArrow(), Qt::LeftButton); });
            qInfo("three services: price step sorted by %s: %s", title, qPrintable(steps.Text()));
        }
    }

    // Three catalogues of 100,000 formats, each sold through two channels: six services, 600,000
    // rows ordered together by Your Make at every keystroke and price step.
    void channelsSideBySide()
    {
        QVERIFY(Compare() && Compare()->isVisible());
        while (Compare()->Model()->CatalogueCount() > 1)
            Compare()->Model()->RemoveCatalogue(Compare()->Model()->CatalogueCount() - 1);
        const QString channel = QStringLiteral("[Channel1]\nName=Expanded\nDistributionRate=0.6\n");
        const QString main = otherFolder_.filePath(QStringLiteral("main channels.ini"));
        const QString store = otherFolder_.filePath(QStringLiteral("store channels.ini"));
        const QString press = otherFolder_.filePath(QStringLiteral("press channels.ini"));
        QVERIFY(WriteCatalogue(main, channel, 0.0, false));
        QVERIFY(WriteCatalogue(
            store, QStringLiteral("Service=Store\nDistributionRate=0.4\nAuthorShare=0.6\n") + channel, 0.0,
            false));
        QVERIFY(WriteCatalogue(press,
                               QStringLiteral("Service=Press\nAuthorShare=0.7\nSalesTax=0.07\n") + channel,
                               0.002, false));
        MainForm->AskCatalogueFileName = [main](QWidget*) { return main; };
        MainForm->OpenCatalogueClick(nullptr);
        for (const QString& file : {store, press}) {
            Compare()->AskAddedCatalogueFileName = [file](QWidget*) { return file; };
            QTest::mouseClick(Compare()->findChild<QPushButton*>(QStringLiteral("AddCatalogueButton")),
                              Qt::LeftButton);
        }
        QCOMPARE(Compare()->Model()->rowCount(), 6 * FormatCount);
        TFigures sort;
        const int you = Compare()->Model()->SectionOf(TCompareModel::YouColumn);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
            Frame(sort, [&] { Table()->sortByColumn(you, order); });
        qInfo("six channels: sorting by Your Make: %s", qPrintable(sort.Text()));
        TFigures keys;
        TypePages(keys);
        qInfo("six channels: keystroke in the page count sorted by Your Make: %s", qPrintable(keys.Text()));
        TFigures steps;
        for (int i = 0; i < 40; ++i)
            Frame(steps, [&] { QTest::mouseClick(UpArrow(), Qt::LeftButton); });
        qInfo("six channels: price step sorted by Your Make: %s", qPrintable(steps.Text()));
    }

private:
    std::unique_ptr<TApplication> application_;
    TPaintCounter counter_;
    QTemporaryDir otherFolder_;
    bool mustPaint_ = true;
};

QTEST_MAIN(BenchCompare)
#include "bench_compare.moc"
