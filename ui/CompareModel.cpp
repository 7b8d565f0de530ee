#include "ui/CompareModel.h"

#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QApplication>
#include <QBrush>
#include <QStyle>

#include <algorithm>
#include <bit>
#include <numeric>

namespace vopra {

namespace {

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
    entries_ = held_ + (MissingCount() > 0 ? 1 : 0);
    rows_.clear();
    prices_.clear();
    order_.clear();
    rowOf_.clear();
}

int TCompareModel::EntryCount() const
{
    return entries_;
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
    if (pageCount != pageCount_ || !SameDouble(price, price_) || !SameDouble(target, target_)
        || separator_ != FormatSettings.DecimalSeparator) {
        pageCount_ = pageCount;
        price_ = price;
        target_ = target;
        separator_ = FormatSettings.DecimalSeparator;
        rows_.clear();
    }

    const qint32 bookIndex = catalogue_.BookIndex;
    currentEntry_ = -1;
    if (bookIndex >= 0 && bookIndex < shape_.shown) {
        const auto numbers = catalogue_.BookNumbers.cbegin();
        const auto found = std::lower_bound(numbers, numbers + held_, bookIndex);
        currentEntry_ =
            found != numbers + held_ && *found == bookIndex ? static_cast<int>(found - numbers) : held_;
    }

    // The order by an amount changes with the page count only (see Resort).
    if (IsAmountColumn(sortColumn_) && sortedPageCount_ != pageCount_)
        Resort();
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
    return currentEntry_ < 0 ? -1 : RowOfEntry(currentEntry_);
}

qint32 TCompareModel::FormatAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const int entry = EntryAt(row);
    return IsMissingEntry(entry) ? firstMissing_ : catalogue_.BookNumbers.at(entry);
}

TBook TCompareModel::BookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return EntryBook(EntryAt(row));
}

QString TCompareModel::RowName(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int entry = EntryAt(row);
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
    return parent.isValid() ? 0 : entries_;
}

int TCompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TCompareModel::TRow& TCompareModel::Row(int entry) const
{
    const auto [found, added] = rows_.try_emplace(entry);
    TRow& row = found->second;
    if (!added)
        return row;
    // Called while the view paints: nothing may be thrown from here into the toolkit.
    try {
        const TBook& book = EntryBook(entry);
        const TPriceSplit split = SplitPrice(pageCount_, book.BasePrice, book.PricePerPage, price_);
        const TSplitTexts texts = SplitTexts(pageCount_, &book, price_);
        const TPriceSearch breakEven = BreakEvenPrice(pageCount_, book);
        const TPriceSearch forTarget = PriceForTarget(pageCount_, book, target_);
        row.Texts = {texts.PrintCost, texts.DistributionFees,     texts.ServiceShare,
                     texts.YourMake,  PriceSearchText(breakEven), PriceSearchText(forTarget)};
        row.Values = {split.NewBase, split.NewDist,   split.NewVopra,
                      split.NewYou,  breakEven.Price, forTarget.Price};
        row.Valid = {true, true, true, true, breakEven.Found, forTarget.Found};
    } catch (const Exception& e) {
        row.Error = e.Message;
    }
    return row;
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
    // The buffers are kept from one sort to the next: fresh ones would cost more in page
    // faults than the sort itself.
    std::vector<int>& order = sortedOrder_;
    order.resize(entries);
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
        // Every amount of a row moves with its print cost alone: the Base Price, the break-even
        // price and the price for a target rise with it, the Vopra Share and Your Make fall with
        // it (PriceSearch.h), the Distribution Fees are the same in every row. So the print cost
        // orders each of these columns by its value, equal values going by print cost, then by
        // catalogue order, and the order changes with the page count only. A print cost beyond
        // a double sorts after every amount.
        if (static_cast<int>(prices_.size()) != entries) {
            prices_.resize(entries);
            for (int entry = 0; entry < entries; ++entry) {
                const TBook& book = EntryBook(entry);
                prices_[entry] = {book.BasePrice, book.PricePerPage};
            }
        }
        const bool falling = column == VopraColumn || column == YouColumn;
        const bool same = column == DistColumn;
        std::vector<TKeyed>& keyed = sortKeys_;
        keyed.resize(entries);
        for (int entry = 0; entry < entries; ++entry) {
            quint64 key = ~quint64{0};
            try {
                const double printCost = PrintCost(pageCount_, prices_[entry][0], prices_[entry][1]);
                // The double's bits, turned so that they order as the doubles do.
                const quint64 bits = std::bit_cast<quint64>(printCost == 0 ? 0.0 : printCost);
                constexpr quint64 Sign = quint64{1} << 63;
                key = same ? 0 : (bits & Sign) != 0 ? ~bits : bits | Sign;
                if (falling)
                    key = ~key;
            } catch (const Exception&) {
            }
            keyed[entry] = {descending ? ~key : key, entry};
        }
        // A stable radix sort from catalogue order, so ties keep it: 11 bits a pass, the counts
        // of every pass taken in one sweep, a pass skipped where all keys share its digit.
        constexpr int DigitBits = 11;
        constexpr int Passes = (64 + DigitBits - 1) / DigitBits;
        constexpr quint64 DigitMask = (quint64{1} << DigitBits) - 1;
        std::vector<std::array<int, (1 << DigitBits) + 1>> starts(Passes);
        for (const TKeyed& item : keyed) {
            for (int pass = 0; pass < Passes; ++pass)
                ++starts[pass][((item.key >> (pass * DigitBits)) & DigitMask) + 1];
        }
        std::vector<TKeyed>& spare = sortSpare_;
        spare.resize(entries);
        for (int pass = 0; pass < Passes; ++pass) {
            auto& start = starts[pass];
            if (std::find(start.begin(), start.end(), entries) != start.end())
                continue;
            for (std::size_t digit = 1; digit < start.size(); ++digit)
                start[digit] += start[digit - 1];
            for (const TKeyed& item : keyed)
                spare[start[(item.key >> (pass * DigitBits)) & DigitMask]++] = item;
            keyed.swap(spare);
        }
        for (int row = 0; row < entries; ++row)
            order[row] = keyed[row].entry;
    }
    sortedPageCount_ = pageCount_;
    if (std::is_sorted(order.begin(), order.end()))
        order.clear();
    if (order == order_)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldEntries;
    oldEntries.reserve(before.size());
    for (const QModelIndex& old : before)
        oldEntries.push_back(EntryAt(old.row()));
    order_.swap(order);
    rowOf_.assign(order_.empty() ? 0 : entries, 0);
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
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const int entry = EntryAt(index.row());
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
    case Qt::FontRole: return current ? QVariant(currentFont_) : QVariant();
    case Qt::ForegroundRole:
        return amount && colors_[column].isValid() ? QVariant(QBrush(colors_[column])) : QVariant();
    case Qt::TextAlignmentRole:
        return column == IndexColumn || amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (column != IndexColumn || !current)
            return {};
        if (currentMark_.isNull())
            currentMark_ = QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
        return currentMark_;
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
