// The Compare Formats table's model without its window: its cells, their values and colours,
// its sorts and how they follow the inputs, and its sources. Mostly the formats of
// tst_compareform.ini (formats 0, 1 and 3 have sections, formats 2, 4 and 5 none) at 100 pages,
// $05.99 and the target $01.00, as the window starts.

#include "catalogue/ConfigLoader.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "ui/CompareModel.h"

#include <QApplication>
#include <QBrush>
#include <QItemSelectionModel>
#include <QtTest>

#include <memory>

using namespace vopra;

namespace {

TBook Book(const QString& quality, double basePrice, double pricePerPage)
{
    TBook book;
    book.Quality = quality;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// The inputs the window starts at: 100 pages, $05.99, the target $01.00, no costs, any cent.
TCompareInputs Start()
{
    return {100, 5.99, 1.0};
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
        catalogue_ = ReadCatalogueFile(file_);
        return true;
    }
    // The model on the main catalogue at the window's first inputs.
    TCompareModel& Model(const TCompareInputs& inputs = Start())
    {
        model_ = std::make_unique<TCompareModel>(catalogue_, file_);
        model_->SetInputs(inputs);
        return *model_;
    }

    TScratchDir dir_;
    TCatalogue catalogue_;
    QString file_;
    std::unique_ptr<TCompareModel> model_;

private Q_SLOTS:
    void init()
    {
        catalogue_ = TCatalogue{};
        file_.clear();
        FormatSettings = TFormatSettings{};
    }
    void cleanup() { model_.reset(); }

    // Formats without a section share one last row, however many there are.
    void aHugeCountWithFewSectionsKeepsTheTableSmall()
    {
        catalogue_.BookCount = catalogue_.FormatCount = 2147483647;
        catalogue_.Books = {Book(QStringLiteral("a"), 4.5, 0.012), Book(QStringLiteral("b"), 8.25, 0.02)};
        catalogue_.BookNumbers = {0, 2147483646};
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
        catalogue_.BookCount = catalogue_.FormatCount = 12;
        for (qint32 i = 0; i < 12; ++i) {
            catalogue_.Books << Book(QString::fromLatin1(qualities[i]), bases[i], 0.0);
            catalogue_.BookNumbers << i;
        }
        TCompareModel& model = Model();
        SortBy(model, column, order);
        QCOMPARE(FormatOrder(model), formats);
    }

    void aSortedTableStaysSortedAndKeepsItsSelection()
    {
        // At 100 pages format 1 costs less to print than format 0; from 126 pages on, more.
        catalogue_.BookCount = catalogue_.FormatCount = 4;
        catalogue_.Books = {Book(QStringLiteral("flat"), 6.0, 0.0), Book(QStringLiteral("steep"), 1.0, 0.2),
                            Book(QStringLiteral("mid"), 5.0, 0.011), Book(QStringLiteral("free"), 0.0, 0.0)};
        catalogue_.BookNumbers = {0, 1, 2, 3};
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
};

QTEST_MAIN(TestCompareModel)
#include "tst_comparemodel.moc"
