#pragma once
// The Compare Formats table: TComparison's entries as rows, its texts and values as cells, its
// orders as the sort by the header, and the current format's row in bold with a mark.
//
//   inputs      the page count, the sale price, the target, the costs and the price ending, set by
//               SetInputs; the current format is the catalogue's BookIndex at that moment, in the
//               main window's channel (SetMainChannel)
//   other       CompareWith compares with a second catalogue: three more columns, and rows for
//               its formats that match none
//   services    the sources (TCompareSources): AddCatalogue shows the formats of more
//               catalogues beside the main one's, and a catalogue of several channels shows its
//               formats once for each, each priced under its own terms (TServiceComparison), with
//               a Service column first; not while another catalogue is compared
//   columns     ShownColumns: the table's columns by their TCompareColumn; Sales Tax only while
//               the catalogue states a tax; for a view that asks, the format in words last
//   cells       each amount's text and, under ValueRole, the double behind it, computed only for
//               the rows the view asks for, and for the export the exact amounts of a row;
//               colours per amount column, as the main window's
//   sorting     the table stays sorted while the inputs change; with one service an order by an amount changes
//               with the page count and with what decides the rows without the amount
//               (TComparison::OrderChanged), so a price step sorts again only by the copies,
//               descending; the order by the change in Your Make, which needs every row, is made
//               again once the inputs have rested for ResortDelay. With several services the
//               rows are ordered again at every change of the inputs, as the services' amounts
//               move apart under their terms, but only the rows shown are worked out
//   progress    adding a catalogue, a sort and making every row report to a TProgress; stopped
//               there, the table is as it was

#include "catalogue/Catalogue.h"
#include "catalogue/CompareSources.h"
#include "platform/Progress.h"
#include "pricing/Comparison.h"
#include "pricing/ServiceComparison.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>

#include <array>
#include <optional>
#include <vector>

namespace vopra {

// Draws a cell's ShownTextRole, where it has one, in place of its text.
class TCompareCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class TCompareModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using enum TCompareColumn;
    // The amount behind a cell as a double, or an invalid QVariant when there is none.
    static constexpr int ValueRole = Qt::UserRole;
    // The text the view draws where it is not the cell's text: a service's name beside its
    // file's, each isolated (Isolated). Copy and the export read the cell's text.
    static constexpr int ShownTextRole = Qt::UserRole + 1;

    // The catalogue is the main window's, kept by reference, read from `file`.
    explicit TCompareModel(const TCatalogue& catalogue, const QString& file = QString(),
                           QObject* parent = nullptr);
    ~TCompareModel() override;

    // What the rows are of: the catalogues shown, their channels, the one compared with. Each
    // change below reads the file where it names one, is refused where TCompareSources refuses
    // it (ECatalogueError, naming the file) and then leaves the table as it was, as it does when
    // the reading reported to `progress` is stopped (EAbort); otherwise every row is made anew,
    // in the sort order, and the messages of what the change ended are returned.
    const TCompareSources& Sources() const { return sources_; }
    int CatalogueCount() const { return sources_.Count(); }
    QStringList AddCatalogue(const QString& fileName, const TProgress& progress = {});
    void RemoveCatalogue(int catalogue);
    // Compares with the catalogue file, or with `other` read from it: the columns and rows change.
    QStringList CompareWith(const QString& fileName, const TProgress& progress = {});
    QStringList CompareWith(const QString& fileName, TCatalogue other);
    void StopComparing();
    bool HasOther() const { return sources_.HasOther(); }
    // The file the catalogue compared with was read from; empty while none is.
    const QString& OtherFile() const { return sources_.OtherFile(); }
    // Takes the catalogue again after it has been replaced by the one read from `file`.
    QStringList CatalogueReplaced(const QString& file);
    // Takes `catalogue` in place of the added catalogues and the one compared with that were read
    // from `fileName`, which has been written anew (TCompareSources::Reread); returns whether any
    // was.
    bool CatalogueReread(const QString& fileName, const TCatalogue& catalogue);
    // The main window's channel: its current format's row is of that channel, and a comparison
    // prices the catalogue under it.
    void SetMainChannel(int channel);

    // The catalogue and the channel of a row's service, {-1, -1} for no row.
    TSource SourceAt(int row) const;
    int CatalogueAt(int row) const { return SourceAt(row).Catalogue; }
    // The service of a row, as TCompareSources numbers them, -1 for no row.
    int ServiceAt(int row) const;

    // Works out every row now (TServiceComparison::MakeRows), for a walk through them all.
    void MakeRows(const TProgress& progress) { services_.MakeRows(progress); }

    // While it lives, an order that waits for the inputs to rest is held, so that the rows keep
    // the order shown while the progress dialog runs the event loop (an export writes them in
    // that order); then it waits again, for the whole delay, unless Done() says it was made.
    class THeldResort {
    public:
        explicit THeldResort(TCompareModel& model) : model_(model), waiting_(model.resortTimer_.isActive())
        {
            model_.resortTimer_.stop();
        }
        ~THeldResort()
        {
            if (waiting_)
                model_.resortTimer_.start();
        }
        THeldResort(const THeldResort&) = delete;
        THeldResort& operator=(const THeldResort&) = delete;
        void Done() { waiting_ = false; }

    private:
        TCompareModel& model_;
        bool waiting_;
    };

    // Recomputes every row for these inputs (lazily) and keeps the table in its sort order.
    void SetInputs(const TCompareInputs& inputs);
    const TCompareInputs& Inputs() const { return Main().Inputs(); }
    qint32 PageCount() const { return Inputs().PageCount; }
    double Price() const { return Inputs().Price; }
    double Target() const { return Inputs().Target; }
    // How long the inputs rest before an order that follows them all is made again.
    static constexpr int ResortDelay = 300;
    void SetResortDelay(int msec) { resortTimer_.setInterval(msec); }
    // The TCompareColumn the table sorts by, -1 for none.
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    // The TCompareColumn a column of the table shows, and the column that shows one (-1: none).
    int ColumnAt(int section) const;
    int SectionOf(int column) const;
    // A column's title as the header shows it: the service's share is titled by the service,
    // or "Service Share" while several catalogues are shown.
    QString Title(int column) const;

    // Adds the format in words (FormatColumn) as the last column, or takes it away: for a view
    // that keeps it in sight while it hides the names; the current format's mark moves from the
    // index to it. No export or copy writes it.
    void ShowFormatColumn(bool shown);

    // Colours of the amount columns, indexed by column; an invalid colour leaves the default.
    void SetColumnColors(const std::array<QColor, ColumnCount>& colors);

    // The columns whose price a double-click or Enter makes the main window's Book Price.
    static bool IsTakenPriceColumn(int column) { return TakesPrice(column); }

    // The row of the catalogue's current format (the last row for one without a section), or -1.
    int CurrentRow() const;
    // The format of the main window's catalogue a row stands for, in any of its channels: its
    // index, or for the row of the formats without a section the first of them; -1 for no row,
    // for a row only in the other catalogue and for a row of an added catalogue.
    qint32 FormatAt(int row) const;
    // The format's prices, its name for a plot legend and the terms it is priced under; its
    // match in the other catalogue.
    TBook BookAt(int row) const;
    QString RowName(int row) const;
    const TTerms& TermsAt(int row) const;
    std::optional<TBook> OtherBookAt(int row) const;
    // The exact amounts behind a row's cells, where a row holds them (CellOf), in decimal with a
    // full stop (TComparison::ExactValueTexts); for the export, which asks once per row.
    std::array<QString, ComputedCount> ExactValuesAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts by the column the table shows in `section`, where it does not already; the rows
    // that persistent indexes (the selection, the current cell) follow are reported to
    // `progress`, and stopped there (EAbort) the order is as it was.
    void Sort(int section, Qt::SortOrder order, const TProgress& progress);

private:
    // What a cell shows is made of: its row's entry in its service's part, and its column.
    struct TCell {
        int service;
        int entry;
        const TComparison& part;
        int column;
        const TColumnDescription& description;
        bool computed; // not one of the format's names
        bool current;  // the main window's current format
    };
    TCell CellAt(const QModelIndex& index) const;
    // The text of a cell's tooltip, as it stands: data() makes it a tooltip shown as plain text.
    QVariant ToolTip(const QModelIndex& index, const TCell& cell) const;
    // The format of a service's entry in words, "Vopra, 3: Standard Paperback, Black & White,
    // White, 50#, 6 x 9": its service where there are several, its index and its names; each
    // text from a file isolated where `beside`, as the view draws it.
    QString FormatInWords(int service, int entry, bool beside) const;
    // Whether the rows are of several services, and of several catalogues.
    bool Several() const { return services_.Count() > 1; }
    bool SeveralCatalogues() const { return sources_.Count() > 1; }
    // The entry of the main window's current format, in the part of its channel; -1 for none.
    int CurrentEntry() const;
    const TComparison& Main() const { return services_.Part(0); }
    TComparison& Main() { return services_.Part(0); }
    int EntryAt(int row) const;
    int RowOfEntry(int entry) const;
    void Resort() { Order(sortColumn_, sortOrder_); }
    // Stopped through `progress` (EAbort), the rows, the sort column and a resort that waits for
    // the inputs to rest are as they were.
    void Order(int column, Qt::SortOrder order, const TProgress& progress = {});
    // Runs `change`, which puts the rows in a new order, with the persistent indexes following
    // their entries from the old order to the new, each reported to `progress`. Stopped there,
    // `undo` puts the rows back in the old order and the indexes stay where they were.
    template <class TChange, class TUndo>
    void Relayout(TChange change, const TProgress& progress, TUndo undo);
    template <class TChange>
    void Relayout(TChange change)
    {
        Relayout(change, {}, [] {});
    }
    // With several catalogues: orders the rows again after `change` (new inputs, a new sort).
    template <class TChange>
    void Reorder(TChange change);
    // Every row anew after the catalogues changed.
    void Reset();
    void ShowColumns();

    const TCatalogue& catalogue_;
    TCompareSources sources_;
    TServiceComparison services_;
    QTimer resortTimer_;
    int currentEntry_ = -1;

    // Row to entry and back; both empty while the rows are in catalogue order.
    std::vector<int> order_;
    std::vector<int> rowOf_;
    std::vector<int> sortedOrder_; // the next order, its buffer kept from one sort to the next
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    TCompareInputs sortedInputs_; // the inputs the order was made at

    std::vector<int> columns_;
    bool formatColumn_ = false;
    std::array<QColor, ColumnCount> colors_;
    QFont currentFont_;
    mutable QIcon currentMark_;
};

} // namespace vopra
