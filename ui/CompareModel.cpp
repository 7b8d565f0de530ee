#include "ui/CompareModel.h"

#include "pricing/Money.h"

#include <QApplication>
#include <QBrush>
#include <QStyle>

#include <algorithm>

namespace vopra {

TCompareModel::TCompareModel(const TCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent),
      catalogue_(catalogue),
      comparison_(catalogue)
{
    currentFont_.setBold(true);
    resortTimer_.setSingleShot(true);
    resortTimer_.setInterval(ResortDelay);
    connect(&resortTimer_, &QTimer::timeout, this, [this] { Resort(); });
    ShowColumns();
}

void TCompareModel::ShowColumns()
{
    // The tax of the catalogue whose rows are shown; a compared catalogue's shows in its amounts.
    columns_ = ShownColumns(comparison_.Terms().HasTax(), comparison_.HasOther());
    if (SectionOf(sortColumn_) < 0)
        sortColumn_ = -1;
}

int TCompareModel::ColumnAt(int section) const
{
    return section >= 0 && section < static_cast<int>(columns_.size()) ? columns_[section] : -1;
}

int TCompareModel::SectionOf(int column) const
{
    const auto found = std::find(columns_.cbegin(), columns_.cend(), column);
    return found == columns_.cend() ? -1 : static_cast<int>(found - columns_.cbegin());
}

TCompareModel::~TCompareModel() = default;

void TCompareModel::CatalogueReplaced()
{
    beginResetModel();
    comparison_.Rebuild();
    ShowColumns();
    order_.clear();
    rowOf_.clear();
    currentEntry_ = comparison_.EntryOf(catalogue_.BookIndex);
    endResetModel();
    Resort();
}

void TCompareModel::SetOther(const TCatalogue* other)
{
    beginResetModel();
    comparison_.SetOther(other);
    ShowColumns();
    order_.clear();
    rowOf_.clear();
    currentEntry_ = comparison_.EntryOf(catalogue_.BookIndex);
    endResetModel();
    Resort();
}

void TCompareModel::SetInputs(const TCompareInputs& inputs)
{
    const bool changed = comparison_.SetInputs(inputs);
    currentEntry_ = comparison_.EntryOf(catalogue_.BookIndex);
    if (TComparison::OrderFollowsEveryInput(sortColumn_)) {
        if (changed)
            resortTimer_.start();
    } else if (comparison_.OrderChanged(sortColumn_, sortOrder_ == Qt::DescendingOrder, sortedInputs_)) {
        Resort();
    }
    if (const int rows = rowCount(); rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void TCompareModel::SetColumnColors(const std::array<QColor, ColumnCount>& colors)
{
    colors_ = colors;
    if (const int rows = rowCount(); rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1), {Qt::ForegroundRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TCompareModel::CurrentRow() const
{
    return currentEntry_ < 0 ? -1 : RowOfEntry(currentEntry_);
}

qint32 TCompareModel::FormatAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return comparison_.FormatOf(EntryAt(row));
}

TBook TCompareModel::BookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return comparison_.BookOf(EntryAt(row));
}

QString TCompareModel::RowName(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return comparison_.Name(EntryAt(row));
}

int TCompareModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : comparison_.EntryCount();
}

int TCompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::optional<TBook> TCompareModel::OtherBookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    const TBook* other = comparison_.OtherBook(EntryAt(row));
    return other ? std::optional<TBook>(*other) : std::nullopt;
}

void TCompareModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = ColumnAt(column);
    sortOrder_ = order;
    Resort();
}

void TCompareModel::Resort()
{
    resortTimer_.stop();
    comparison_.Order(sortColumn_, sortOrder_ == Qt::DescendingOrder, sortedOrder_);
    sortedInputs_ = comparison_.Inputs();
    if (sortedOrder_ == order_)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldEntries;
    oldEntries.reserve(before.size());
    for (const QModelIndex& old : before)
        oldEntries.push_back(EntryAt(old.row()));
    order_.swap(sortedOrder_);
    rowOf_.assign(order_.empty() ? 0 : order_.size(), 0);
    for (int row = 0; row < static_cast<int>(order_.size()); ++row)
        rowOf_[order_[row]] = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(RowOfEntry(oldEntries[i]), before[i].column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant TCompareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int entry = EntryAt(index.row());
    const int column = ColumnAt(index.column());
    const TColumnDescription& description = ColumnDescription(column);
    const bool computed = description.Source != TColumnSource::Names;
    const bool otherColumn =
        description.Source == TColumnSource::Other || description.Source == TColumnSource::Both;
    const bool current = entry == currentEntry_;

    switch (role) {
    case Qt::DisplayRole:
        // Called while the view paints: the row holds an error rather than throwing it.
        return computed ? comparison_.Row(entry).Texts[column - BaseColumn] : comparison_.Text(entry, column);
    case ValueRole: {
        if (!computed)
            return {};
        const TCompareRow& row = comparison_.Row(entry);
        if (!row.Valid[column - BaseColumn])
            return {};
        return row.Values[column - BaseColumn];
    }
    case Qt::FontRole: return current ? QVariant(currentFont_) : QVariant();
    case Qt::ForegroundRole:
        if (!computed || !colors_[column].isValid())
            return {};
        // The change in Your Make: a loss in the column's colour, a gain or none in the table's.
        if (column == ChangeColumn) {
            const TCompareRow& row = comparison_.Row(entry);
            if (!row.Valid[column - BaseColumn] || row.Values[column - BaseColumn] >= 0)
                return {};
        }
        return QBrush(colors_[column]);
    case Qt::TextAlignmentRole:
        return description.Kind == TColumnKind::Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (description.Kind != TColumnKind::Index || !current)
            return {};
        if (currentMark_.isNull())
            currentMark_ = QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
        return currentMark_;
    case Qt::ToolTipRole: {
        if (comparison_.IsOtherOnly(entry))
            return QStringLiteral("Only in the other catalogue, as format %1")
                .arg(comparison_.OtherFormatOf(entry));
        if (otherColumn && !comparison_.HasMatch(entry))
            return QStringLiteral("Not in the other catalogue");
        if (computed) {
            const TCompareRow& row = comparison_.Row(entry);
            if (!otherColumn && !row.Error.isEmpty())
                return row.Error;
            if (otherColumn && !row.OtherError.isEmpty())
                return row.OtherError;
        }
        if (IsTakenPriceColumn(column) && index.data(ValueRole).isValid())
            return QStringLiteral("Double-click or press Enter: %1 becomes the Book Price%2")
                .arg(index.data().toString(),
                     FormatAt(index.row()) >= 0 ? QStringLiteral(", with this format") : QString());
        if (current)
            return QStringLiteral("The main window's current format");
        if (comparison_.IsMissing(entry))
            return QStringLiteral("Formats whose sections the catalogue file does not hold: no name, "
                                  "and a base price and a price per page of ")
                   + MoneyText(BasePricePicture, 0.0, comparison_.Terms());
        return {};
    }
    case Qt::AccessibleDescriptionRole: return current ? QStringLiteral("current format") : QVariant();
    default: return {};
    }
}

QVariant TCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int column = ColumnAt(section);
    switch (role) {
    case Qt::DisplayRole: return ColumnTitle(column, comparison_.Terms());
    case Qt::ForegroundRole:
        // The change's title in the table's colour: its cells take the loss's colour for a loss only.
        return colors_[column].isValid() && column != ChangeColumn ? QVariant(QBrush(colors_[column]))
                                                                   : QVariant();
    case Qt::ToolTipRole: {
        const TColumnDescription& description = ColumnDescription(column);
        // A title with another service's name may be cut short: the whole of it.
        if (description.TitledByService && comparison_.Terms().Service() != u"Vopra")
            return ColumnTitle(column, comparison_.Terms());
        return description.ToolTip.isEmpty() ? QVariant() : QVariant(description.ToolTip.toString());
    }
    default: return {};
    }
}

} // namespace vopra
