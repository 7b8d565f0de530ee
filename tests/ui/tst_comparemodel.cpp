// The Compare Formats table's model without its window: its cells, their values and colours,
// its sorts and how they follow the inputs, and its sources, under Qt's model tester. Mostly the
// formats of tst_compareform.ini (formats 0, 1 and 3 have sections, formats 2, 4 and 5 none) at
// 100 pages, $05.99 and the target $01.00, as the window starts.

#include "catalogue/ConfigLoader.h"
#include "common/Catalogues.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "ui/CompareModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QtTest>

#include <memory>

using namespace vopra;

namespace {

// The inputs the window starts at: 100 pages, $05.99, the target $01.00, no costs, any cent.
TCompareInputs Start()
{
    return {100, 5.99, 1.0};
}

// A row as its service and name say it, which no order changes.
QString RowKey(const TCompareModel& model, int row)
{
    const TSource source = model.SourceAt(row);
    return QStringLiteral("%1.%2 %3").arg(source.Catalogue).arg(source.Channel).arg(model.RowName(row));
}

} // namespace

class TestCompareModel : public QObject {
    Q_OBJECT

    // The cell of a TCompareColumn, wherever the columns shown put it.
    static QModelIndex CellIndex(const TCompareModel& model, int row, int column)
    {
        return model.index(row, model.SectionOf(column));
    }
    static QString Cell(const TCompareModel& model, int row, int column)
    {
        return CellIndex(model, row, column).data().toString();
    }
    static QVariant Value(const TCompareModel& model, int row, int column)
    {
        return CellIndex(model, row, column).data(TCompareModel::ValueRole);
    }
    static QStringList Column(const TCompareModel& model, int column)
    {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << Cell(model, row, column);
        return cells;
    }
    static int RowOf(const TCompareModel& model, qint32 format)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.FormatAt(row) == format)
                return row;
        }
        return -1;
    }
    static QList<qint32> FormatOrder(const TCompareModel& model)
    {
        QList<qint32> formats;
        for (int row = 0; row < model.rowCount(); ++row)
            formats << model.FormatAt(row);
        return formats;
    }
    static QStringList RowKeys(const TCompareModel& model)
    {
        QStringList keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys << RowKey(model, row);
        return keys;
    }
    // Sorts by a TCompareColumn as the header's clicks do: ascending first, descending at the
    // second.
    static void SortBy(TCompareModel& model, int column, Qt::SortOrder order)
    {
        model.sort(model.SectionOf(column), Qt::AscendingOrder);
        if (order == Qt::DescendingOrder)
            model.sort(model.SectionOf(column), Qt::DescendingOrder);
    }

    // The catalogue the window tests start on, read as the main window reads it.
    bool ReadTestCatalogue()
    {
        file_ = QFINDTESTDATA("tst_compareform.ini");
        if (file_.isEmpty())
            return false;
        catalogue_ = ReadCatalogueFile(file_, FormatSettings);
        return true;
    }
    // The model on the main catalogue at the window's first inputs, watched by Qt's tester.
    TCompareModel& Model(const TCompareInputs& inputs = Start())
    {
        model_ = std::make_unique<TCompareModel>(catalogue_, file_);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model_->SetInputs(inputs);
        return *model_;
    }

    // Persistent indexes on rows spread over the table, each with the row it stands on, to see
    // that they follow their rows through a new order.
    struct TPinned {
        QPersistentModelIndex index;
        QString row;
        int column;
    };
    QList<TPinned> Pin(const TCompareModel& model)
    {
        QList<TPinned> pinned;
        const int rows = model.rowCount();
        for (const int row : {0, rows / 2, rows - 1}) {
            const int section = (row * 3) % model.columnCount();
            pinned << TPinned{QPersistentModelIndex(model.index(row, section)), RowKey(model, row), section};
        }
        return pinned;
    }
    // Whether every pinned index still stands on its row and its column; says which does not.
    static bool StillOnTheirRows(const TCompareModel& model, const QList<TPinned>& pinned)
    {
        for (const TPinned& pin : pinned) {
            if (!pin.index.isValid() || pin.index.column() != pin.column
                || RowKey(model, pin.index.row()) != pin.row) {
                qWarning() << pin.row << "now at" << pin.index.row() << pin.index.column()
                           << (pin.index.isValid() ? RowKey(model, pin.index.row()) : QString());
                return false;
            }
        }
        return true;
    }

    TScratchDir dir_;
    TCatalogue catalogue_;
    QString file_;
    std::unique_ptr<TCompareModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;

private Q_SLOTS:
    void init()
    {
        catalogue_ = TCatalogue{};
        file_.clear();
        FormatSettings = TFormatSettings{};
    }
    void cleanup()
    {
        tester_.reset();
        model_.reset();
    }

    // Formats without a section share one last row, however many there are.
    void aHugeCountWithFewSectionsKeepsTheTableSmall()
    {
        catalogue_ = CatalogueMaker()
                         .Section(0, Format(QStringLiteral("a"), 4.5, 0.012))
                         .Section(2147483646, Format(QStringLiteral("b"), 8.25, 0.02))
                         .Count(2147483647);
        catalogue_.BookIndex = 5;
        const TCompareModel& model = Model();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(Cell(model, 2, TCompareModel::QualityColumn),
                 QStringLiteral("2147483645 formats without a section"));
        QCOMPARE(model.CurrentRow(), 2);
        QCOMPARE(model.FormatAt(2), 1);
        QCOMPARE(Cell(model, 2, TCompareModel::BaseColumn), QStringLiteral("$00.00"));
        QCOMPARE(Cell(model, 1, TCompareModel::IndexColumn), QStringLiteral("2147483646"));
    }

    void sortingIsByValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QList<qint32>>("formats");
        // Bases 10, 9, 100, -5, -1, 0.5, 20, 3, 7.25, 11, 2, 1000; qualities as below.
        QTest::newRow("Index, descending") << int(TCompareModel::IndexColumn) << Qt::DescendingOrder
                                           << QList<qint32>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("Your Make, descending") << int(TCompareModel::YouColumn) << Qt::DescendingOrder
                                               << QList<qint32>{3, 4, 5, 10, 7, 8, 1, 0, 9, 6, 2, 11};
        QTest::newRow("Quality, case aside") << int(TCompareModel::QualityColumn) << Qt::AscendingOrder
                                             << QList<qint32>{1, 5, 7, 9, 11, 0, 2, 4, 6, 8, 10, 3};
    }
    void sortingIsByValue()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QList<qint32>, formats);
        const double bases[] = {10, 9, 100, -5, -1, 0.5, 20, 3, 7.25, 11, 2, 1000};
        const char* qualities[] = {"b", "A", "b", "d", "C", "a", "c", "A", "c", "a", "C", "a"};
        CatalogueMaker twelve;
        for (qint32 i = 0; i < 12; ++i)
            twelve.Format(Format(QString::fromLatin1(qualities[i]), bases[i], 0.0));
        catalogue_ = twelve;
        TCompareModel& model = Model();
        SortBy(model, column, order);
        QCOMPARE(FormatOrder(model), formats);
    }

    void aSortedTableStaysSortedAndKeepsItsSelection()
    {
        // At 100 pages format 1 costs less to print than format 0; from 126 pages on, more.
        catalogue_ = CatalogueMaker().Formats(
            {Format(QStringLiteral("flat"), 6.0, 0.0), Format(QStringLiteral("steep"), 1.0, 0.2),
             Format(QStringLiteral("mid"), 5.0, 0.011), Format(QStringLiteral("free"), 0.0, 0.0)});
        TCompareModel& model = Model();
        QItemSelectionModel selection(&model);
        SortBy(model, TCompareModel::YouColumn, Qt::AscendingOrder);
        QCOMPARE(FormatOrder(model), (QList<qint32>{0, 2, 1, 3}));
        selection.select(model.index(RowOf(model, 1), 0),
                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        model.SetInputs({200, 5.99, 1.0});
        QCOMPARE(FormatOrder(model), (QList<qint32>{1, 2, 0, 3}));
        const QModelIndexList selected = selection.selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(model.FormatAt(selected.front().row()), 1);
        for (int row = 1; row < model.rowCount(); ++row)
            QVERIFY(Value(model, row - 1, TCompareModel::YouColumn).toDouble()
                    <= Value(model, row, TCompareModel::YouColumn).toDouble());
    }

    // Sorted by the copies before the costs are given: the order follows the costs and the
    // price, and the rows that never recover the costs go last in both directions.
    void theOrderByTheCopiesFollowsTheCostsAndThePrice()
    {
        QVERIFY(ReadTestCatalogue());
        TCompareModel& model = Model({100, 9.73, 1.0});
        SortBy(model, TCompareModel::CopiesColumn, Qt::AscendingOrder);
        // No costs: every row alike, in catalogue order.
        QCOMPARE(FormatOrder(model), (QList<qint32>{0, 1, 3, 2}));
        model.SetInputs({100, 9.73, 1.0, 29.0});
        // 8 copies for the formats without a section, 100 for format 0, never for 3 and 1.
        QCOMPARE(FormatOrder(model), (QList<qint32>{2, 0, 3, 1}));
        model.sort(model.SectionOf(TCompareModel::CopiesColumn), Qt::DescendingOrder);
        QCOMPARE(FormatOrder(model), (QList<qint32>{0, 2, 3, 1}));
        // At $5.99 format 0 never recovers them either: after the 13 copies, in both directions.
        model.SetInputs({100, 5.99, 1.0, 29.0});
        QCOMPARE(Cell(model, RowOf(model, 2), TCompareModel::CopiesColumn), QStringLiteral("13"));
        QCOMPARE(FormatOrder(model), (QList<qint32>{2, 0, 3, 1}));
    }

    // Each side is priced under its own catalogue's terms: the same format where distribution
    // takes 40 % and the author all the rest.
    void theOtherCatalogueIsPricedUnderItsOwnTerms()
    {
        QVERIFY(ReadTestCatalogue());
        const QString file =
            dir_.Place(QStringLiteral("other terms.ini"),
                       "[General]\nBookCount=1\nDistributionRate=0.4\nAuthorShare=1\n"
                       "[Book0]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\nPaperColor=White\n"
                       "PaperWeight=50#\nPaperSize=6 x 9\nBasePrice=4.5\nPricePerPage=0.012\n");
        TCompareModel& model = Model();
        // A loss in the change takes the colour of Your Make's losses, as the window gives it.
        const QColor loss(200, 0, 0);
        std::array<QColor, TCompareModel::ColumnCount> colours;
        colours[TCompareModel::YouColumn] = colours[TCompareModel::ChangeColumn] = loss;
        model.SetColumnColors(colours);
        QVERIFY(model.CompareWith(file).isEmpty());
        // At $5.99: 5.99 - 2.396 - 4.50 = -0.906 there, against 0.8 * (2.995 - 4.50) = -1.204 here;
        // it breaks even where 0.6 * price reaches 4.495, at $7.50.
        const int row = RowOf(model, 0);
        QCOMPARE((QStringList{Cell(model, row, TCompareModel::YouColumn),
                              Cell(model, row, TCompareModel::OtherYouColumn),
                              Cell(model, row, TCompareModel::OtherBreakEvenColumn),
                              Cell(model, row, TCompareModel::ChangeColumn)}),
                 (QStringList{"-$01.20", "-$00.91", "$07.50", "$00.29"}));
        // A gain is not in the colour of a loss.
        const QVariant gain = CellIndex(model, row, TCompareModel::ChangeColumn).data(Qt::ForegroundRole);
        QVERIFY(!gain.isValid() || gain.value<QBrush>().color() != loss);
    }

    // Compared with a catalogue that swaps the prices per page of formats 0 and 1 and sorted by
    // the change, the order is 0, 1, 3, 2 at 100 pages, where nothing changes; at 300 pages
    // format 0 makes 0.8 * 200 * 0.008 = $1.28 less there and format 1 as much more, and the
    // order becomes 0, 3, 2, 1 once the inputs rest.
    void theOrderByTheChangeFollowsOnceTypingPauses()
    {
        QVERIFY(ReadTestCatalogue());
        QByteArray ini = ReadAll(file_);
        ini.replace("PricePerPage=0.012", "PricePerPage=x")
            .replace("PricePerPage=0.02", "PricePerPage=0.012")
            .replace("PricePerPage=x", "PricePerPage=0.02");
        const QString swapped = dir_.Place(QStringLiteral("swapped.ini"), ini);
        TCompareModel& model = Model();
        model.SetResortDelay(0);
        QVERIFY(model.CompareWith(swapped).isEmpty());
        SortBy(model, TCompareModel::ChangeColumn, Qt::AscendingOrder);
        QCOMPARE(FormatOrder(model), (QList<qint32>{0, 1, 3, 2}));
        model.SetInputs({300, 5.99, 1.0});
        QCOMPARE(Cell(model, RowOf(model, 0), TCompareModel::ChangeColumn), QStringLiteral("-$01.28"));
        // Polled by hand: Qt 6.8's QTRY_COMPARE narrows its timeout, which -Wconversion refuses.
        const QList<qint32> resorted{0, 3, 2, 1};
        if (!QTest::qWaitFor([&] { return FormatOrder(model) == resorted; }))
            QCOMPARE(FormatOrder(model), resorted);
    }

    // Qt's model tester watches every signal while catalogues are added and removed, another is
    // compared with and no longer, the inputs change and the table is sorted each way; the
    // persistent indexes follow their rows through every new order.
    void theModelStaysWholeThroughEveryChange()
    {
        QVERIFY(ReadTestCatalogue());
        const QString store =
            dir_.Place(QStringLiteral("store.ini"),
                       "[General]\nBookCount=3\nService=Store\nDistributionRate=0.4\nAuthorShare=1\n"
                       "[Book0]\nQuality=Standard\nStyle=Paperback\nBasePrice=4.5\nPricePerPage=0.012\n"
                       "[Book1]\nQuality=pocket\nBasePrice=1\nPricePerPage=0\n"
                       "[Book2]\nQuality=Wide\nBasePrice=9\nPricePerPage=0.03\n");
        const QString shortRuns = dir_.Place(QStringLiteral("short.ini"),
                                             "[General]\nBookCount=1\nService=Short Runs\nMinPages=24\n"
                                             "MaxPages=90\n[Book0]\nQuality=Short\nBasePrice=2\n");
        const QString newer =
            dir_.Place(QStringLiteral("new prices.ini"),
                       "[General]\nBookCount=3\n"
                       "[Book0]\nQuality=New\nStyle=Format\nBasePrice=1\nPricePerPage=0\n"
                       "[Book1]\nQuality=Standard\nStyle=Hardcover\nColor=Black & White\nPaperColor=White\n"
                       "PaperWeight=60#\nPaperSize=5.5 x 8.5\nBasePrice=5\nPricePerPage=0.025\n"
                       "[Book2]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\nPaperColor=White\n"
                       "PaperWeight=50#\nPaperSize=6 x 9\nBasePrice=6.5\nPricePerPage=0\n");
        TCompareModel& model = Model();
        model.SetResortDelay(0);
        QItemSelectionModel selection(&model);
        const auto sortEachWay = [&](const QList<int>& columns) {
            for (const int column : columns) {
                for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                    const QList<TPinned> pinned = Pin(model);
                    const QStringList before = RowKeys(model);
                    model.sort(model.SectionOf(column), order);
                    QVERIFY2(StillOnTheirRows(model, pinned),
                             qPrintable(QStringLiteral("sorted by %1").arg(model.Title(column))));
                    QCOMPARE(model.SortColumn(), column);
                    QStringList after = RowKeys(model);
                    QCOMPARE(after.size(), before.size());
                    // The same rows, in a new order.
                    QStringList sortedBefore = before;
                    sortedBefore.sort();
                    after.sort();
                    QCOMPARE(after, sortedBefore);
                }
            }
        };
        const auto selectRows = [&](const QList<int>& rows) {
            QItemSelection chosen;
            for (const int row : rows)
                chosen.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
            selection.select(chosen, QItemSelectionModel::ClearAndSelect);
            selection.setCurrentIndex(model.index(rows.back(), 1), QItemSelectionModel::NoUpdate);
        };

        // One catalogue: by an amount, by a text, by the index, by the copies; then new inputs
        // that change the order by Your Make.
        selectRows({0, 2});
        sortEachWay({TCompareModel::YouColumn, TCompareModel::QualityColumn, TCompareModel::StyleColumn,
                     TCompareModel::IndexColumn, TCompareModel::CopiesColumn, TCompareModel::BaseColumn});
        QCOMPARE(selection.selectedRows().size(), 2);
        SortBy(model, TCompareModel::YouColumn, Qt::AscendingOrder);
        QList<TPinned> pinned = Pin(model);
        for (const qint32 pages : {250, 24, 1000, 100}) {
            model.SetInputs({pages, 5.99, 1.0, 10.0});
            QVERIFY(StillOnTheirRows(model, pinned));
        }

        // Added catalogues: several services ranked together, again at every change of the inputs.
        QVERIFY(model.AddCatalogue(store).isEmpty());
        QVERIFY(model.AddCatalogue(shortRuns).isEmpty());
        QCOMPARE(model.rowCount(), 4 + 3 + 1);
        QVERIFY(model.SectionOf(TCompareModel::ServiceColumn) >= 0);
        selectRows({1, 4, 6});
        sortEachWay({TCompareModel::YouColumn, TCompareModel::ServiceColumn, TCompareModel::QualityColumn,
                     TCompareModel::BreakEvenColumn, TCompareModel::IndexColumn});
        QCOMPARE(selection.selectedRows().size(), 3);
        pinned = Pin(model);
        for (const double price : {25.99, 0.0, -3.0, 5.99}) {
            model.SetInputs({100, price, 1.0});
            QVERIFY(StillOnTheirRows(model, pinned));
        }
        model.RemoveCatalogue(1);
        QCOMPARE(model.CatalogueCount(), 2);
        QCOMPARE(Column(model, TCompareModel::ServiceColumn).count(QStringLiteral("Store")), 0);
        sortEachWay({TCompareModel::YouColumn});
        model.RemoveCatalogue(1);
        QCOMPARE(model.SectionOf(TCompareModel::ServiceColumn), -1);
        QCOMPARE(model.rowCount(), 4);

        // Another catalogue compared with: its own rows, three more columns, the order by the
        // change remade once the inputs rest. Format 0 loses 0.8 * 2 there at 100 pages and gains
        // 0.8 * 0.4 at 300; format 3 gains 0.8 * 1 at 100 pages and loses as much at 300.
        QVERIFY(model.CompareWith(newer).isEmpty());
        QCOMPARE(model.rowCount(), 5);
        selectRows({0, 4});
        sortEachWay(
            {TCompareModel::ChangeColumn, TCompareModel::OtherYouColumn, TCompareModel::QualityColumn});
        SortBy(model, TCompareModel::ChangeColumn, Qt::AscendingOrder);
        pinned = Pin(model);
        const QStringList atHundred = RowKeys(model);
        model.SetInputs({300, 5.99, 1.0});
        QVERIFY(QTest::qWaitFor([&] { return RowKeys(model) != atHundred; }));
        QVERIFY(StillOnTheirRows(model, pinned));
        model.StopComparing();
        QVERIFY(!model.HasOther());
        QCOMPARE(model.rowCount(), 4);
        sortEachWay({TCompareModel::YouColumn});
        // Comparing while catalogues are added ends them, and the other way round.
        QVERIFY(model.AddCatalogue(store).isEmpty());
        QCOMPARE(model.CompareWith(newer).size(), 1);
        QCOMPARE(model.AddCatalogue(store).size(), 1);
        sortEachWay({TCompareModel::QualityColumn});

        // A new main catalogue of two channels, each a service of its own beside the one added;
        // the main window's channel moves the current row.
        TTerms printer;
        printer.SetService(QStringLiteral("Printer"));
        catalogue_ = CatalogueMaker()
                         .Terms(printer)
                         .Formats({Format(QStringLiteral("Paperback"), 1, 0.012),
                                   Format(QStringLiteral("Hardcover"), 5.5, 0.02)})
                         .FirstChannel(QStringLiteral("Shop"))
                         .Channel(QStringLiteral("Expanded"), u"0.6");
        QVERIFY(model.CatalogueReplaced(file_).isEmpty());
        model.SetInputs({100, 15.0, 1.0});
        QCOMPARE(model.rowCount(), 2 * 2 + 3);
        selectRows({0, 3});
        sortEachWay({TCompareModel::YouColumn, TCompareModel::ServiceColumn});
        pinned = Pin(model);
        const int shopRow = model.CurrentRow();
        model.SetMainChannel(1);
        QVERIFY(model.CurrentRow() != shopRow);
        QCOMPARE(model.SourceAt(model.CurrentRow()), (TSource{0, 1}));
        QVERIFY(StillOnTheirRows(model, pinned));
    }

    // A sort stopped through its progress, before the new order or in it, leaves the order, the
    // sort column and the persistent indexes as they were, with one catalogue and with several.
    void aStoppedSortLeavesTheModelAsItWas_data()
    {
        QTest::addColumn<bool>("several");
        QTest::addColumn<double>("stopAt");
        QTest::newRow("one catalogue, in the old order") << false << 0.0;
        QTest::newRow("one catalogue, in the new order") << false << 0.75;
        QTest::newRow("several, in the old order") << true << 0.0;
        QTest::newRow("several, in the new order") << true << 0.75;
    }
    void aStoppedSortLeavesTheModelAsItWas()
    {
        QFETCH(bool, several);
        QFETCH(double, stopAt);
        QVERIFY(ReadTestCatalogue());
        TCompareModel& model = Model();
        if (several)
            QVERIFY(model
                        .AddCatalogue(dir_.Place(QStringLiteral("store.ini"),
                                                 "[General]\nBookCount=2\nService=Store\n"
                                                 "[Book0]\nQuality=b\nBasePrice=1\n"
                                                 "[Book1]\nQuality=A\nBasePrice=2\n"))
                        .isEmpty());
        SortBy(model, TCompareModel::YouColumn, Qt::DescendingOrder);
        QItemSelectionModel selection(&model);
        selection.select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QList<TPinned> pinned = Pin(model);
        const QStringList before = RowKeys(model);
        bool stopped = false;
        const TProgress progress = [&](qint64 done, qint64 total) {
            stopped = stopped || static_cast<double>(done) >= stopAt * static_cast<double>(total);
            return !stopped;
        };
        QVERIFY_THROWS_EXCEPTION(
            EAbort, model.Sort(model.SectionOf(TCompareModel::QualityColumn), Qt::AscendingOrder, progress));
        QVERIFY(stopped);
        QCOMPARE(RowKeys(model), before);
        QCOMPARE(model.SortColumn(), int(TCompareModel::YouColumn));
        QCOMPARE(model.SortOrder(), Qt::DescendingOrder);
        QVERIFY(StillOnTheirRows(model, pinned));
        QCOMPARE(RowKey(model, selection.selectedRows().front().row()), before[1]);
        // And it sorts again as before.
        SortBy(model, TCompareModel::QualityColumn, Qt::AscendingOrder);
        QVERIFY(StillOnTheirRows(model, pinned));
        QVERIFY(RowKeys(model) != before);
    }
};

QTEST_MAIN(TestCompareModel)
#include "tst_comparemodel.moc"
