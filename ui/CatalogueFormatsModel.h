#pragma once
// The Catalogue Editor's formats table: a row per format, [Book0] first, and a column per key of
// a format in the table of keys (catalogue/CatalogueKeys.h), the bands' keys for the bands in
// use and one more, and the print cost of each format at a page count the window sets.
//
//   cells       a key's text as the file writes it; an edit is not made here but handed to the
//               window (TextEdited), which makes it one change of the catalogue it can undo
//   problems    a cell whose text the reader refuses shows a warning icon, and the reader's
//               message in its tooltip and as its description to screen readers
//   readers     each cell's name is its column's caption, its format and its text
//   cost        by the catalogue as the reader reads it, as the main window shows money; none
//               while the catalogue cannot be read

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueEdit.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

namespace vopra {

// A column of the formats table: a key of [Book<N>] (a band's key with its band), or the print
// cost where Key is null.
struct TFormatColumn {
    const TCatalogueKey* Key = nullptr;
    int Band = 0;

    bool operator==(const TFormatColumn&) const = default;
};

// What a column's cells are called where they are shown and spoken: "Base Price", "Band 2 From".
QString FormatColumnCaption(const TFormatColumn& column);

class TCatalogueFormatsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The formats of `edit`, which the window owns and changes; it calls DocumentChanged after
    // every change.
    explicit TCatalogueFormatsModel(const TCatalogueEdit& edit, QObject* parent = nullptr);

    // The catalogue has changed: its rows, its columns (a band more or less in use) and its
    // cells are read again.
    void DocumentChanged();
    // The page count the Print Cost column prices at.
    void SetPrintCostPages(qint32 pages);
    qint32 PrintCostPages() const { return pages_; }

    const TFormatColumn& ColumnAt(int column) const { return columns_.at(std::size_t(column)); }
    // The column of the key named `key` ("BasePrice", "Band2From"), -1 where none shows it.
    int ColumnOf(const QString& key) const;
    // The bands whose columns show: those in use and one more, at most MaxBands.
    int ShownBands() const { return bands_; }
    // The key's name of a column, empty for the print cost.
    QString KeyAt(int column) const;
    // The reader's refusal of a cell's text, none for a text it takes.
    std::optional<TCatalogueProblem> ProblemAt(const QModelIndex& index) const;
    // The same for `text` typed in the cell.
    std::optional<TCatalogueProblem> ProblemOf(const QModelIndex& index, const QString& text) const;
    // What a cell's key is, as its tooltip says while its text is taken: "Base Price: …".
    QString CellWhat(const QModelIndex& index) const;
    // What a cell is called to screen readers without its text: "Base Price, format 2".
    QString CellCaption(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The user has typed `text` in the cell of `key` of format `row`.
    void TextEdited(int row, const QString& key, const QString& text);

private:
    std::vector<TFormatColumn> Columns() const;
    int BandsInUse() const;
    void ReadCatalogue();
    QString CostText(int row) const;
    QString CostTip(int row) const;

    const TCatalogueEdit& edit_;
    std::vector<TFormatColumn> columns_;
    int bands_ = 1;
    int rows_ = 0;
    qint32 pages_ = 100;
    // The catalogue as the reader reads it, for the print costs; none while it cannot be read.
    std::optional<TCatalogue> catalogue_;
    // The cells' problems as far as asked for since the last change: one key's refusal may
    // depend on another's value.
    mutable QHash<quint64, std::optional<TCatalogueProblem>> problems_;
    QIcon problemIcon_;
};

// The formats table's cells edited in a line edit, which tells `OnTyping` of every text typed
// before it is taken, so that the window can say at once what the reader would refuse.
class TCatalogueCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(QLineEdit* editor, const QModelIndex& index)> OnTyping;
    // Takes the text typed in the cell's editor open, as leaving it does, and closes it; nothing
    // while no cell is edited.
    void TakeOpenEditor();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // A text the user has typed stays as typed while the catalogue changes underneath.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    mutable QPointer<QLineEdit> open_;
};

// What a key's field or cell left empty counts as, for its tooltip: "when empty: 100", "when
// empty: no tax"; empty where the table says nothing of it.
QString KeyWhenEmpty(const TCatalogueKey& key);
// A field's or cell's tooltip: what its key is, and what it counts as left empty.
QString KeyTip(const QString& what, const TCatalogueKey& key);

} // namespace vopra
