#pragma once
// The Compare Formats table: one row per format whose section the catalogue file holds, in
// catalogue order, and one last row standing for every format without a section (they all have
// no name and zero prices, so one row shows them all, however large BookCount is).
//
//   inputs      the page count, the sale price and the target, set by SetInputs; the current
//               format is the catalogue's BookIndex at that moment
//   rows        computed only when the view asks for them (what is visible), each kept until
//               the inputs change, so a refresh costs what is on screen, not the catalogue size
//   amounts     the texts come from SplitTexts, so a row reads exactly as the main window would
//               for that format; ValueRole gives the double behind each amount
//   sorting     by the value behind a column, ties in catalogue order; the table stays sorted
//               while the inputs change, and an order by an amount changes with the page count
//               only, so a price step never sorts again

#include "catalogue/Catalogue.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QIcon>

#include <array>
#include <unordered_map>
#include <vector>

namespace vopra {

class TCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn : int {
        IndexColumn,
        QualityColumn,
        StyleColumn,
        ColorColumn,
        PaperColorColumn,
        PaperWeightColumn,
        PaperSizeColumn,
        BaseColumn,
        DistColumn,
        VopraColumn,
        YouColumn,
        BreakEvenColumn,
        TargetColumn,
        ColumnCount
    };
    // The amount behind a cell as a double, or an invalid QVariant when there is none.
    static constexpr int ValueRole = Qt::UserRole;

    explicit TCompareModel(const TCatalogue& catalogue, QObject* parent = nullptr);
    ~TCompareModel() override;

    // Recomputes every row for these inputs (lazily) and keeps the table in its sort order.
    // Rebuilds the rows when the catalogue itself has been replaced.
    void SetInputs(qint32 pageCount, double price, double target);
    qint32 PageCount() const { return pageCount_; }
    double Price() const { return price_; }
    double Target() const { return target_; }

    // Colours of the amount columns, indexed by column; an invalid colour leaves the default.
    void SetColumnColors(const std::array<QColor, ColumnCount>& colors);

    static bool IsAmountColumn(int column) { return column >= BaseColumn && column < ColumnCount; }
    static QString ColumnTitle(int column);

    // The row of the catalogue's current format (the last row for one without a section), or -1.
    int CurrentRow() const;
    // The format a row stands for: its index, or for the last row the first format without a
    // section; -1 for no row.
    qint32 FormatAt(int row) const;
    // The format's prices and its name for a plot legend.
    TBook BookAt(int row) const;
    QString RowName(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    static constexpr int AmountCount = ColumnCount - BaseColumn;
    // One computed row: the texts and values of its amounts, in column order from Base Price.
    struct TRow {
        QString Error; // the message of a split that failed; then there are no amounts
        std::array<QString, AmountCount> Texts;
        std::array<double, AmountCount> Values{};
        std::array<bool, AmountCount> Valid{};
    };
    struct TShape {
        const TBook* books = nullptr;
        qsizetype held = 0;
        qint32 shown = 0;
        bool operator==(const TShape&) const = default;
    };

    TShape CurrentShape() const;
    void Rebuild();
    int EntryCount() const;
    int EntryAt(int row) const { return order_.empty() ? row : order_[row]; }
    int RowOfEntry(int entry) const { return rowOf_.empty() ? entry : rowOf_[entry]; }
    bool IsMissingEntry(int entry) const { return entry == held_; }
    qint32 MissingCount() const;
    qint32 FirstMissingFormat() const;
    const TBook& EntryBook(int entry) const;
    const TRow& Row(int entry) const;
    void Resort();

    const TCatalogue& catalogue_;
    TShape shape_;
    int held_ = 0; // entries 0..held_-1 are the formats with a section; entry held_ the rest
    qint32 firstMissing_ = -1;
    int currentEntry_ = -1;

    qint32 pageCount_ = 100;
    double price_ = 0.0;
    double target_ = 0.0;
    QChar separator_;
    int entries_ = 0;

    // Row to entry and back; both empty while the rows are in catalogue order.
    std::vector<int> order_;
    std::vector<int> rowOf_;
    // The rows computed for the present inputs, by entry.
    mutable std::unordered_map<int, TRow> rows_;
    // Each entry's base price and price per page, gathered for sorting.
    std::vector<std::array<double, 2>> prices_;
    // A sort's buffers, kept for the next one.
    struct TKeyed {
        quint64 key;
        int entry;
    };
    std::vector<TKeyed> sortKeys_;
    std::vector<TKeyed> sortSpare_;
    std::vector<int> sortedOrder_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    qint32 sortedPageCount_ = 0;

    std::array<QColor, ColumnCount> colors_;
    QFont currentFont_;
    mutable QIcon currentMark_;
};

} // namespace vopra
