#include "ui/CompareModel.h"

#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <bit>
#include <numeric>

namespace vopra {

namespace {

constexpr int AmountCount = TCompareModel::ColumnCount - TCompareModel::BaseColumn;

bool SameDouble(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

const QString& TextOf(const TBook& book, int column)
{
    switch (column) {
    case TCompareModel::QualityColumn: return book.Quality;
    case TCompareModel::StyleColumn: return book.Style;
    case TCompareModel::ColorColumn: return book.Color;
    case TCompareModel::PaperColorColumn: return book.PaperColor;
    case TCompareModel::PaperWeightColumn: return book.PaperWeight;
    default: return book.PaperSize;
    }
}

} // namespace

// One computed row: the texts and values of its amounts, in column order from Base Price.
struct TCompareModel::TRow {
    quint64 Generation = 0;
    QString Error; // the message of a split that failed; then there are no amounts
    std::array<QString, AmountCount> Texts;
    std::array<double, AmountCount> Values{};
    std::array<bool, AmountCount> Valid{};
};

TCompareModel::TCompareModel(const TCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent),
      catalogue_(catalogue),
      separator_(FormatSettings.DecimalSeparator)
{
    currentFont_.setBold(true);
    Rebuild();
}

TCompareModel::~TCompareModel() = default;

TCompareModel::TShape TCompareModel::CurrentShape() const
{
    const qsizetype held = std::min(catalogue_.Books.size(), catalogue_.BookNumbers.size());
    return {catalogue_.Books.constData(), held, ShownCount(catalogue_)};
}

void TCompareModel::Rebuild()
{
    shape_ = CurrentShape();
    const qint32 shown = shape_.shown;
    // Only the sections below the count can be shown; the numbers are ascending.
    const auto numbers = catalogue_.BookNumbers.cbegin();
    held_ = static_cast<int>(std::lower_bound(numbers, numbers + shape_.held, shown) - numbers);
    firstMissing_ = -1;
    if (held_ < shown) {
        firstMissing_ = held_;
        for (int i = 0; i < held_; ++i) {
            if (numbers[i] != i) {
                firstMissing_ = i;
                break;
            }
        }
    }
    const int entries = EntryCount();
    rows_.clear();
    rows_.resize(entries);
    order_.resize(entries);
    rowOf_.resize(entries);
    std::iota(order_.begin(), order_.end(), 0);
    std::iota(rowOf_.begin(), rowOf_.end(), 0);
    ++generation_;
}

int TCompareModel::EntryCount() const
{
    return held_ + (MissingCount() > 0 ? 1 : 0);
}

qint32 TCompareModel::MissingCount() const
{
    return shape_.shown - held_;
}

const TBook& TCompareModel::EntryBook(int entry) const
{
    static const TBook DefaultBook;
    return IsMissingEntry(entry) ? DefaultBook : catalogue_.Books.at(entry);
}

void TCompareModel::SetInputs(qint32 pageCount, double price, double target)
{
    if (CurrentShape() != shape_) {
        beginResetModel();
        Rebuild();
        endResetModel();
        Resort();
    }
    const bool pagesChanged = pageCount != pageCount_;
    const bool priceChanged = !SameDouble(price, price_);
    if (pagesChanged || priceChanged || !SameDouble(target, target_)
        || separator_ != FormatSettings.DecimalSeparator) {
        pageCount_ = pageCount;
        price_ = price;
        target_ = target;
        separator_ = FormatSettings.DecimalSeparator;
        ++generation_;
    }

    const qint32 bookIndex = catalogue_.BookIndex;
    currentEntry_ = -1;
    if (bookIndex >= 0 && bookIndex < shape_.shown) {
        const auto numbers = catalogue_.BookNumbers.cbegin();
        const auto found = std::lower_bound(numbers, numbers + held_, bookIndex);
        currentEntry_ =
            found != numbers + held_ && *found == bookIndex ? static_cast<int>(found - numbers) : held_;
    }

    // The order by a price-dependent column changes only with what that column depends on.
    if (IsAmountColumn(sortColumn_)) {
        const bool priceSorts = sortColumn_ == VopraColumn || sortColumn_ == YouColumn;
        if (sortedPageCount_ != pageCount_ || (priceSorts && !SameDouble(sortedPrice_, price_)))
            Resort();
    }
    if (const int rows = rowCount(); rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}

void TCompareModel::SetColumnColors(const std::array<QColor, ColumnCount>& colors)
{
    colors_ = colors;
    if (const int rows = rowCount(); rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1), {Qt::ForegroundRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString TCompareModel::ColumnTitle(int column)
{
    static const std::array<QString, ColumnCount> titles = {
        QStringLiteral("Index"),
        QStringLiteral("Quality"),
        QStringLiteral("Style"),
        QStringLiteral("Color"),
        QStringLiteral("Paper Color"),
        QStringLiteral("Paper Weight"),
        QStringLiteral("Paper Size"),
        QStringLiteral("Base Price"),
        QStringLiteral("Distribution Fees"),
        QStringLiteral("Vopra Share"),
        QStringLiteral("Your Make"),
        QStringLiteral("Break-even Price"),
        QStringLiteral("Price for Target"),
    };
    return column >= 0 && column < ColumnCount ? titles[column] : QString();
}

int TCompareModel::CurrentRow() const
{
    return currentEntry_ < 0 ? -1 : rowOf_[currentEntry_];
}

qint32 TCompareModel::FormatAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const int entry = order_[row];
    return IsMissingEntry(entry) ? firstMissing_ : catalogue_.BookNumbers.at(entry);
}

TBook TCompareModel::BookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return EntryBook(order_[row]);
}

QString TCompareModel::RowName(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int entry = order_[row];
    if (IsMissingEntry(entry))
        return QStringLiteral("formats without a section");
    QStringList parts;
    const TBook& book = EntryBook(entry);
    for (int column = QualityColumn; column <= PaperSizeColumn; ++column) {
        if (!TextOf(book, column).isEmpty())
            parts << TextOf(book, column);
    }
    return QString::number(catalogue_.BookNumbers.at(entry)) + QStringLiteral(": ")
           + parts.join(QStringLiteral(", "));
}

int TCompareModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TCompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TCompareModel::TRow& TCompareModel::Row(int entry) const
{
    std::unique_ptr<TRow>& slot = rows_[entry];
    if (!slot)
        slot = std::make_unique<TRow>();
    TRow& row = *slot;
    if (row.Generation == generation_)
        return row;
    row = TRow{};
    row.Generation = generation_;
    // Called while the view paints: nothing may be thrown from here into the toolkit.
    try {
        const TBook& book = EntryBook(entry);
        const TPriceSplit split = SplitPrice(pageCount_, book.BasePrice, book.PricePerPage, price_);
        const TSplitTexts texts = SplitTexts(pageCount_, &book, price_);
        const TPriceSearch breakEven = BreakEvenPrice(pageCount_, book);
        const TPriceSearch forTarget = PriceForTarget(pageCount_, book, target_);
        row.Texts = {texts.Edit9,
                     texts.Edit11,
                     texts.Edit12,
                     texts.Edit13,
                     PriceSearchText(breakEven),
                     PriceSearchText(forTarget)};
        row.Values = {split.NewBase, split.NewDist,   split.NewVopra,
                      split.NewYou,  breakEven.Price, forTarget.Price};
        row.Valid = {true, true, true, true, breakEven.Found, forTarget.Found};
    } catch (const Exception& e) {
        row.Error = e.Message;
    }
    return row;
}

QVariant TCompareModel::SortKey(int entry, int column) const
{
    if (column == IndexColumn)
        return IsMissingEntry(entry) ? shape_.shown : catalogue_.BookNumbers.at(entry);
    if (!IsAmountColumn(column))
        return IsMissingEntry(entry) ? QString() : TextOf(EntryBook(entry), column);
    const TRow& row = Row(entry);
    if (!row.Error.isEmpty())
        return {};
    // The break-even price and the price for a target never fall as the print cost rises
    // (see PriceSearch.h), so the print cost orders them: ties in those prices keep the order
    // of their print costs.
    if (column == BreakEvenColumn || column == TargetColumn)
        return row.Values[0];
    return row.Values[column - BaseColumn];
}

void TCompareModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column >= 0 && column < ColumnCount ? column : -1;
    sortOrder_ = order;
    Resort();
}

void TCompareModel::Resort()
{
    const int entries = EntryCount();
    std::vector<int> order(entries);
    std::iota(order.begin(), order.end(), 0);
    const int column = sortColumn_;
    const bool descending = sortOrder_ == Qt::DescendingOrder;

    if (column == IndexColumn) {
        if (descending)
            std::reverse(order.begin(), order.end());
    } else if (column > IndexColumn && !IsAmountColumn(column)) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString empty;
            const QString& left = IsMissingEntry(a) ? empty : TextOf(EntryBook(a), column);
            const QString& right = IsMissingEntry(b) ? empty : TextOf(EntryBook(b), column);
            const int compared = QString::compare(left, right, Qt::CaseInsensitive);
            return descending ? compared > 0 : compared < 0;
        });
    } else if (IsAmountColumn(column)) {
        // The split alone gives every key; the searches are left to the rows shown. A split
        // that fails sorts after every amount.
        struct TKey {
            bool failed;
            double value;
        };
        std::vector<TKey> keys(entries);
        for (int entry = 0; entry < entries; ++entry) {
            const TBook& book = EntryBook(entry);
            try {
                const TPriceSplit split = SplitPrice(pageCount_, book.BasePrice, book.PricePerPage, price_);
                switch (column) {
                case DistColumn: keys[entry] = {false, split.NewDist}; break;
                case VopraColumn: keys[entry] = {false, split.NewVopra}; break;
                case YouColumn: keys[entry] = {false, split.NewYou}; break;
                default: keys[entry] = {false, split.NewBase}; break;
                }
            } catch (const Exception&) {
                keys[entry] = {true, 0.0};
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const TKey& left = keys[descending ? b : a];
            const TKey& right = keys[descending ? a : b];
            if (left.failed != right.failed)
                return right.failed;
            return left.value < right.value;
        });
    }
    sortedPageCount_ = pageCount_;
    sortedPrice_ = price_;
    if (order == order_)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> oldOrder = std::move(order_);
    order_ = std::move(order);
    for (int row = 0; row < entries; ++row)
        rowOf_[order_[row]] = row;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(rowOf_[oldOrder[old.row()]], old.column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant TCompareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const int entry = order_[index.row()];
    const int column = index.column();
    const bool amount = IsAmountColumn(column);
    const bool current = entry == currentEntry_;

    switch (role) {
    case Qt::DisplayRole:
        if (column == IndexColumn)
            return IsMissingEntry(entry) ? QString() : QString::number(catalogue_.BookNumbers.at(entry));
        if (amount)
            return Row(entry).Texts[column - BaseColumn];
        if (IsMissingEntry(entry)) {
            if (column != QualityColumn)
                return QString();
            const qint32 count = MissingCount();
            return count == 1 ? QStringLiteral("1 format without a section")
                              : QStringLiteral("%1 formats without a section").arg(count);
        }
        return TextOf(EntryBook(entry), column);
    case ValueRole: {
        if (!amount)
            return {};
        const TRow& row = Row(entry);
        if (!row.Error.isEmpty() || !row.Valid[column - BaseColumn])
            return {};
        return row.Values[column - BaseColumn];
    }
    case SortRole: return SortKey(entry, column);
    case Qt::FontRole: return current ? QVariant(currentFont_) : QVariant();
    case Qt::ForegroundRole:
        return amount && colors_[column].isValid() ? QVariant(QBrush(colors_[column])) : QVariant();
    case Qt::TextAlignmentRole:
        return column == IndexColumn || amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (column == IndexColumn && current)
            return QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
        return {};
    case Qt::ToolTipRole: {
        if (amount && !Row(entry).Error.isEmpty())
            return Row(entry).Error;
        if (current)
            return QStringLiteral("The main window's current format");
        if (IsMissingEntry(entry))
            return QStringLiteral("Formats whose sections the catalogue file does not hold: no name, "
                                  "and a base price and a price per page of $0.00");
        return {};
    }
    case Qt::AccessibleDescriptionRole: return current ? QStringLiteral("current format") : QVariant();
    default: return {};
    }
}

QVariant TCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: return ColumnTitle(section);
    case Qt::ForegroundRole:
        return IsAmountColumn(section) && colors_[section].isValid() ? QVariant(QBrush(colors_[section]))
                                                                     : QVariant();
    case Qt::ToolTipRole:
        if (section == BreakEvenColumn)
            return QStringLiteral("The lowest price at which Your Make is not negative");
        if (section == TargetColumn)
            return QStringLiteral("The lowest price at which Your Make is at least the target");
        if (section == BaseColumn)
            return QStringLiteral("The print cost at the current page count");
        return {};
    default: return {};
    }
}

} // namespace vopra
