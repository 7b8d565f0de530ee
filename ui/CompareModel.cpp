/*
 * Presents format comparisons to Qt views as a sortable table, translating between three
 * numberings: a view row, an entry counted over all services, and an entry inside one service's
 * TComparison. With one service the row order lives in order_ and rowOf_; with several, services_
 * keeps it, and EntryAt and RowOfEntry hide the difference. Changes of catalogue go to sources_
 * first and then through Reset, which rebuilds services_, columns and order. New inputs and sorts
 * keep the rows and move them through Relayout, so that selections follow their entries. data()
 * gathers a cell's parts with CellAt and answers each role from them.
 */
#include "ui/CompareModel.h"

#include "catalogue/CatalogueKeys.h"
#include "platform/Isolate.h"
#include "platform/widgets/PlainText.h"
#include "pricing/Money.h"

#include <QApplication>
#include <QBrush>
#include <QStyle>

#include <algorithm>

namespace vopra {

// The member order in the class matters here: services_ is built from sources_, so sources_ has to
// be declared, and therefore constructed, before it. ShowColumns comes last because it reads both.
TCompareModel::TCompareModel(const TCatalogue& catalogue, const QString& file, QObject* parent)
    : QAbstractTableModel(parent),
      catalogue_(catalogue),
      sources_(catalogue, file),
      services_(sources_)
{
    currentFont_.setBold(true);
    resortTimer_.setSingleShot(true);
    resortTimer_.setInterval(ResortDelay);
    connect(&resortTimer_, &QTimer::timeout, this, [this] { Resort(); });
    ShowColumns();
}

// Callers wrap this in a model reset, since the number and meaning of the sections may change; the
// constructor needs none, as no view is attached yet. It asks Main() and Several(), so services_
// must be up to date before the call.
void TCompareModel::ShowColumns()
{
    // The tax of the catalogues whose rows are shown; a compared catalogue's shows in its amounts.
    bool tax = false;
    for (int catalogue = 0; catalogue < sources_.Count(); ++catalogue)
        tax = tax || sources_.At(catalogue).Terms.HasTax();
    columns_ = ShownColumns(tax, Main().HasOther(), Several());
    if (formatColumn_)
        columns_.push_back(FormatColumn);
    // The sort column may have just left the table, as the tax column does once no shown catalogue
    // states a tax. Sorting by a column nobody can see is dropped here; -1 is never in columns_,
    // so an unsorted table stays unsorted.
    if (SectionOf(sortColumn_) < 0)
        sortColumn_ = -1;
}

void TCompareModel::ShowFormatColumn(bool shown)
{
    if (shown == formatColumn_)
        return;
    // The column count changes, so the views are told to start afresh between the two reset calls,
    // and columns_ may only change inside them.
    beginResetModel();
    formatColumn_ = shown;
    ShowColumns();
    endResetModel();
}

// Sections are positions on screen and shift as columns come and go, while the TCompareColumn
// returned here is stable. That is why sortColumn_ and colors_ are kept by column, not by section.
int TCompareModel::ColumnAt(int section) const
{
    return section >= 0 && section < static_cast<int>(columns_.size()) ? columns_[section] : -1;
}

int TCompareModel::SectionOf(int column) const
{
    const auto found = std::find(columns_.cbegin(), columns_.cend(), column);
    return found == columns_.cend() ? -1 : static_cast<int>(found - columns_.cbegin());
}

QString TCompareModel::Title(int column) const
{
    // One header cannot carry the names of several services, so a neutral title replaces the one
    // ColumnTitle makes from the main catalogue's terms. The test is for several catalogues, not
    // several channels of one.
    if (SeveralCatalogues() && ColumnDescription(column).TitledByService)
        return ServicesShareTitle.toString();
    return ColumnTitle(column, Main().Terms());
}

TCompareModel::~TCompareModel() = default;

// The row must be in range, as neither branch checks it; the public methods test it before they
// call. An empty order_ means catalogue order, where row and entry are the same number.
int TCompareModel::EntryAt(int row) const
{
    if (Several())
        return services_.EntryAt(row);
    return order_.empty() ? row : order_[row];
}

// The inverse of EntryAt. With order_ {2, 0, 1}, row 0 shows entry 2, and rowOf_ is {1, 2, 0}, so
// entry 2 gives row 0 again. An entry of -1 must be filtered out by the caller.
int TCompareModel::RowOfEntry(int entry) const
{
    if (Several())
        return services_.RankOf(entry);
    return rowOf_.empty() ? entry : rowOf_[entry];
}

// The step after every change in sources_. The services are rebuilt first because the columns and
// the current entry are read from them, and the old order is dropped because its entry numbers
// belong to the old rows.
void TCompareModel::Reset()
{
    beginResetModel();
    services_.Rebuild();
    ShowColumns();
    order_.clear();
    rowOf_.clear();
    currentEntry_ = CurrentEntry();
    endResetModel();
    // Done after the reset has ended, as sorting announces a layout change of its own, which must
    // not be nested in a reset. sortColumn_ has survived unless its column went, so the user's
    // sort is applied to the new rows.
    Resort();
}

// Goes from the main catalogue (number 0) and its channel to a service, from BookIndex to an entry
// of that service's part, and from there to the entry counted over all services. A step without an
// answer ends in -1, so no row is marked.
int TCompareModel::CurrentEntry() const
{
    const int service = sources_.ServiceOf({0, sources_.MainChannel()});
    if (service < 0)
        return -1;
    const int entry = services_.Part(service).EntryOf(catalogue_.BookIndex);
    return entry < 0 ? -1 : services_.EntryOf(service, entry);
}

QStringList TCompareModel::CatalogueReplaced(const QString& file)
{
    // The sources change before the model is touched. If this throws, Reset is not reached and the
    // views keep the rows they had; the other methods that read a file rely on the same order.
    const QStringList messages = sources_.MainReplaced(file);
    Reset();
    return messages;
}

bool TCompareModel::CatalogueReread(const QString& fileName, const TCatalogue& catalogue)
{
    // When nothing was read from that file the rows are still right, and skipping the reset spares
    // the views their selection and scroll position.
    if (!sources_.Reread(fileName, catalogue))
        return false;
    Reset();
    return true;
}

QStringList TCompareModel::AddCatalogue(const QString& fileName, const TProgress& progress)
{
    const QStringList messages = sources_.Add(fileName, FormatSettings, progress);
    Reset();
    return messages;
}

void TCompareModel::RemoveCatalogue(int catalogue)
{
    // Catalogue 0 is the main window's own and stays; only the added ones, from 1 up, can be
    // removed.
    if (catalogue <= 0 || catalogue >= sources_.Count())
        return;
    sources_.Remove(catalogue);
    Reset();
}

QStringList TCompareModel::CompareWith(const QString& fileName, const TProgress& progress)
{
    const QStringList messages = sources_.CompareWith(fileName, FormatSettings, progress);
    Reset();
    return messages;
}

QStringList TCompareModel::CompareWith(const QString& fileName, TCatalogue other)
{
    const QStringList messages = sources_.CompareWith(fileName, std::move(other));
    Reset();
    return messages;
}

void TCompareModel::StopComparing()
{
    sources_.StopComparing();
    Reset();
}

// When sources_ reports that the channel alters what is shown, everything is made anew. Otherwise
// the same rows stay, and at most two of them are repainted: the one losing the mark and the one
// gaining it.
void TCompareModel::SetMainChannel(int channel)
{
    if (sources_.SetMainChannel(channel)) {
        Reset();
        return;
    }
    const int current = CurrentEntry();
    if (current == currentEntry_)
        return;
    // The bold and the mark move to the chosen channel's row.
    const int rows[] = {CurrentRow(), current < 0 ? -1 : RowOfEntry(current)};
    // Only now, since CurrentRow() above had to read the old entry. Views fetch the font and the
    // mark again on dataChanged, so the new entry must be in place before the signals.
    currentEntry_ = current;
    for (const int row : rows) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

TSource TCompareModel::SourceAt(int row) const
{
    const int service = ServiceAt(row);
    return service < 0 ? TSource{-1, -1} : sources_.ServiceAt(service);
}

// Sorting can mix the services' rows, so the service is found through the row's entry and not from
// the row number.
int TCompareModel::ServiceAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return services_.Locate(EntryAt(row)).first;
}

// Reads which entry each persistent index stands on, lets `change` reorder the rows, then points
// each index at its entry's new row. The entries must be read before `change`, because EntryAt
// answers from the new order afterwards. Views wait for layoutChanged once layoutAboutToBeChanged
// is sent, so it is emitted on the failing paths as well.
template <class TChange, class TUndo>
void TCompareModel::Relayout(TChange change, const TProgress& progress, TUndo undo)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Each index is reported twice, once when its old entry is read and once when its new row is
    // found. With 3 indexes the first loop reports 1 to 3 of 6 and the second 4 to 6.
    const qint64 steps = 2 * before.size();
    try {
        // The old rows' entries asked for in row order: with several catalogues a row's entry is
        // found from the row before it in a step, and afresh only by searches through every
        // catalogue's order. Sorting 1.6 million rows with 20,000 of them selected takes 0.04 to
        // 0.6 s so, and took 2.6 to 42 s in the order of the persistent indexes (bench_catalogues).
        std::vector<std::pair<int, qsizetype>> rows;
        rows.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            rows.emplace_back(before[i].row(), i);
        // Pairs sort by row first, which also brings indexes of the same row together; the second
        // number remembers the place in `before`, so the results can be stored in the original
        // sequence.
        std::sort(rows.begin(), rows.end());
        std::vector<int> oldEntries(before.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A selected row has one index per column, and its entry is looked up once. For the
            // pairs (4, 0), (4, 1), (7, 2) EntryAt is asked for rows 4 and 7, and index 1 copies
            // the entry of index 0.
            oldEntries[rows[i].second] = i > 0 && rows[i - 1].first == rows[i].first
                                             ? oldEntries[rows[i - 1].second]
                                             : EntryAt(rows[i].first);
            ReportProgress(progress, static_cast<qint64>(i) + 1, steps);
        }
        change();
        // This inner block covers only what follows a completed `change`. A stop in the first loop
        // happens while the old order still stands, so `undo` must not run for it: with a swap as
        // the undo, it would put the new order in place.
        try {
            QModelIndexList after;
            after.reserve(before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                after << index(RowOfEntry(oldEntries[i]), before[i].column());
                ReportProgress(progress, before.size() + i + 1, steps);
            }
            // The two lists match by position, which is why `after` is filled in the sequence of
            // `before`. It is the last step, so an exception earlier leaves the persistent indexes
            // untouched.
            changePersistentIndexList(before, after);
        } catch (...) {
            undo();
            throw;
        }
    } catch (...) {
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        throw;
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Relayout runs here without progress, so there is no stop to undo. The new inputs are set inside
// it, after the old entries have been read, because setting them may already affect the order.
template <class TChange>
void TCompareModel::Reorder(TChange change)
{
    // The sort below uses the newest inputs, so a waiting resort would only repeat it.
    resortTimer_.stop();
    Relayout([&] {
        change();
        services_.Order(sortColumn_, sortOrder_ == Qt::DescendingOrder);
        // Remembers what this order was made at; SetInputs compares later inputs with it to see
        // whether a new sort is needed.
        sortedInputs_ = Inputs();
    });
}

// Several services are ordered again at once. With one service there are three cases: an order
// depending on every input waits for the timer, another is remade only if OrderChanged says so,
// and otherwise the rows stay. The amounts are repainted in each of them.
void TCompareModel::SetInputs(const TCompareInputs& inputs)
{
    if (Several()) {
        currentEntry_ = CurrentEntry();
        // Equal inputs give equal amounts, so neither the order nor the cells need work.
        if (Main().SameInputs(inputs, FormatSettings))
            return;
        // The catalogues' amounts move apart under their terms: ordered again at every change.
        Reorder([&] { services_.SetInputs(inputs, FormatSettings); });
        // The layout change has only told the views that rows moved; the amounts in them differ
        // too. An empty table is left out because rows - 1 would be -1, which gives no valid
        // index.
        if (const int rows = rowCount(); rows > 0)
            Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        return;
    }
    // The inputs are stored before any decision about the order, since both OrderChanged and a
    // resort work from the new ones.
    const bool changed = services_.SetInputs(inputs, FormatSettings);
    currentEntry_ = CurrentEntry();
    // Starting a running timer begins its delay again. With the default 300 ms, changes at 0, 200
    // and 400 ms lead to one sort at 700 ms, and until then the cells show new amounts in the old
    // order.
    if (TComparison::OrderFollowsEveryInput(sortColumn_)) {
        if (changed)
            resortTimer_.start();
    } else if (Main().OrderChanged(sortColumn_, sortOrder_ == Qt::DescendingOrder, sortedInputs_)) {
        Resort();
    }
    if (const int rows = rowCount(); rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void TCompareModel::SetColumnColors(const std::array<QColor, ColumnCount>& colors)
{
    // Colours affect neither text nor order, so the signal below names the foreground role alone
    // and views need not fetch the rest. The header draws its titles in the same colours and has a
    // signal of its own.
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
    // Locate splits the overall entry into a service and the entry within it. Format numbers of an
    // added catalogue would mean nothing in the main one, so anything but catalogue 0 answers -1.
    const auto [service, entry] = services_.Locate(EntryAt(row));
    return sources_.ServiceAt(service).Catalogue == 0 ? services_.Part(service).FormatOf(entry) : -1;
}

TBook TCompareModel::BookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto [service, entry] = services_.Locate(EntryAt(row));
    return services_.Part(service).BookOf(entry);
}

QString TCompareModel::RowName(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto [service, entry] = services_.Locate(EntryAt(row));
    return services_.Part(service).Name(entry);
}

const TTerms& TCompareModel::TermsAt(int row) const
{
    // A reference has to refer to something, so a row outside the table gets the terms of service
    // 0 in place of an empty answer.
    return sources_.ServiceTerms(std::max(0, ServiceAt(row)));
}

int TCompareModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks this for cells too; a table's cells have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : services_.EntryCount();
}

int TCompareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::optional<TBook> TCompareModel::OtherBookAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    // With several services there is no compared catalogue to look in. With one, the overall entry
    // is also Main()'s own, so no Locate is needed.
    const TBook* other = Several() ? nullptr : Main().OtherBook(EntryAt(row));
    return other ? std::optional<TBook>(*other) : std::nullopt;
}

std::array<QString, ComputedCount> TCompareModel::ExactValuesAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto [service, entry] = services_.Locate(EntryAt(row));
    return services_.Part(service).ExactValueTexts(entry);
}

void TCompareModel::sort(int column, Qt::SortOrder order)
{
    // The entry point Qt's views use for a click on the header. The empty progress means nothing
    // can stop this sort.
    Sort(column, order, {});
}

void TCompareModel::Sort(int section, Qt::SortOrder order, const TProgress& progress)
{
    // A section outside the table becomes -1, the value for no sort column.
    const int column = ColumnAt(section);
    // The order follows the inputs already, but for the change in Your Make while they rest.
    if (column == sortColumn_ && order == sortOrder_ && !resortTimer_.isActive())
        return;
    Order(column, order, progress);
}

// Sorts the rows first and records the sort last. A stop therefore leaves sortColumn_, sortOrder_
// and sortedInputs_ describing the order still shown, and the undo for several services depends on
// that: it sorts again by those old values.
void TCompareModel::Order(int column, Qt::SortOrder order, const TProgress& progress)
{
    // Held while the progress dialog runs the event loop, where it would sort in the midst of
    // this sort; stopped there, the order is the old one, still waiting for its resort.
    THeldResort held(*this);
    const bool descending = order == Qt::DescendingOrder;
    if (Several()) {
        Relayout([&] { services_.Order(column, descending); }, progress,
                 [this] { services_.Order(sortColumn_, sortOrder_ == Qt::DescendingOrder); });
    } else {
        // The new order goes into a separate buffer, leaving order_ in use for the rows on show.
        // If the two turn out equal, no row moves and the views are not disturbed.
        Main().Order(column, descending, sortedOrder_);
        if (sortedOrder_ != order_) {
            // Serves as both change and undo: a second swap brings the old order_ back, and rowOf_
            // is rebuilt from whichever order is in place. Until the next sort, sortedOrder_ holds
            // the order not in use.
            const auto swap = [this] {
                order_.swap(sortedOrder_);
                rowOf_.assign(order_.empty() ? 0 : order_.size(), 0);
                for (int row = 0; row < static_cast<int>(order_.size()); ++row)
                    rowOf_[order_[row]] = row;
            };
            Relayout(swap, progress, swap);
        }
    }
    sortColumn_ = column;
    sortOrder_ = order;
    sortedInputs_ = Inputs();
    // The order now follows the current inputs, so a resort that was waiting is no longer due. If
    // an exception skips this line, the destructor of `held` starts the wait again.
    held.Done();
}

QVariant TCompareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const TCell cell = CellAt(index);
    const auto& [service, entry, part, column, description, computed, current] = cell;

    switch (role) {
    case Qt::DisplayRole:
        // Called while the view paints: the row holds an error rather than throwing it.
        if (column == ServiceColumn)
            return services_.ServiceName(service);
        if (description.Kind == TColumnKind::Identity)
            return FormatInWords(service, entry, false);
        return computed ? part.Row(entry).Text(column) : part.Text(entry, column);
    // An invalid answer means the drawn text equals the cell's text, and the delegate then keeps
    // what it has. So a name that needs no isolating costs the view nothing further.
    case ShownTextRole: {
        if (description.Kind == TColumnKind::Identity) {
            const QString beside = FormatInWords(service, entry, true);
            return beside == FormatInWords(service, entry, false) ? QVariant() : QVariant(beside);
        }
        if (column != ServiceColumn)
            return {};
        const QString beside = services_.ServiceNameBeside(service);
        return beside == services_.ServiceName(service) ? QVariant() : QVariant(beside);
    }
    case ValueRole: {
        if (!computed)
            return {};
        // Asking for the row is what gets its amounts worked out, so columns of names return
        // before this point.
        const TCompareRow& row = part.Row(entry);
        if (!row.HasValue(column))
            return {};
        return row.Value(column);
    }
    case Qt::FontRole: return current ? QVariant(currentFont_) : QVariant();
    case Qt::ForegroundRole:
        if (!computed || !colors_[column].isValid())
            return {};
        // The change in Your Make: a loss in the column's colour, a gain or none in the table's.
        if (column == ChangeColumn) {
            // The sign decides here, so a change of -0.25 is coloured while 0 or 0.25 is not. Only
            // this column needs the row's amounts to choose a colour.
            const TCompareRow& row = part.Row(entry);
            if (!row.HasValue(column) || row.Value(column) >= 0)
                return {};
        }
        return QBrush(colors_[column]);
    case Qt::TextAlignmentRole:
        return description.Kind == TColumnKind::Text || description.Kind == TColumnKind::Identity
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DecorationRole: {
        // Once in a row: in the format in words for a view that asks for them, in the index else.
        const TColumnKind marked = formatColumn_ ? TColumnKind::Identity : TColumnKind::Index;
        if (description.Kind != marked || !current)
            return {};
        // Fetched at the first painting that needs it and kept from then on, as data() runs for
        // each visible cell; data() is const, hence the mutable member.
        if (currentMark_.isNull())
            currentMark_ = QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
        return currentMark_;
    }
    case Qt::ToolTipRole: {
        // ToolTip returns raw text that may hold names from a catalogue file. It goes through
        // PlainToolTip at the end, so that characters such as < in a name are shown and not read
        // as markup.
        QVariant tip = ToolTip(index, cell);
        // The words may be cut short in the cell: the whole of them first.
        if (description.Kind == TColumnKind::Identity) {
            const QString words = FormatInWords(service, entry, true);
            tip = tip.isValid() ? words + u'\n' + tip.toString() : words;
        }
        return tip.isValid() ? QVariant(PlainToolTip(tip.toString())) : tip;
    }
    // Bold type and an arrow say nothing to a screen reader, so the same facts are given in words
    // here, joined by a semicolon when both apply.
    case Qt::AccessibleDescriptionRole: {
        QStringList said;
        if (current)
            said << QStringLiteral("current format");
        if (const QString outOfRange = services_.OutOfRangeText(service, entry); !outOfRange.isEmpty())
            said << outOfRange;
        return said.isEmpty() ? QVariant() : QVariant(said.join(QStringLiteral("; ")));
    }
    default: return {};
    }
}

QString TCompareModel::FormatInWords(int service, int entry, bool beside) const
{
    const TComparison& part = services_.Part(service);
    // The names in words, each joined to the one before it or listed after it ("Standard
    // Paperback, Black & White"); the row of the formats without a section says so in them.
    QStringList names;
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.InWords == TColumnInWords::None)
            continue;
        // A listed name opens a new slot and a joined one extends the last. The test for an empty
        // list makes sure names.back() below has something to return, even if the first
        // description is a joined one.
        if (description.InWords == TColumnInWords::Listed || names.isEmpty())
            names << QString();
        // An empty text leaves its slot open but blank. A joined name after it then starts the
        // slot without a leading space, and a slot that stays blank is removed after the loop, so
        // no stray comma appears.
        const QString text = part.Text(entry, description.Column);
        if (text.isEmpty())
            continue;
        QString& name = names.back();
        if (!name.isEmpty())
            name += u' ';
        name += beside ? Isolated(text) : text;
    }
    names.removeAll(QString());
    QString words;
    if (part.IsMissing(entry)) {
        words = names.join(QStringLiteral(", "));
    } else {
        // The number comes first: a format only in the compared catalogue has no index in this one
        // and shows the other's, as "other 7". With an index of 3 and two names the result reads
        // "3: Standard Paperback, Black & White".
        words = part.IsOtherOnly(entry) ? QStringLiteral("other %1").arg(part.OtherFormatOf(entry))
                                        : part.Text(entry, IndexColumn);
        if (!names.isEmpty())
            words += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    }
    if (!Several())
        return words;
    return (beside ? services_.ServiceNameBeside(service) : services_.ServiceName(service))
           + QStringLiteral(", ") + words;
}

// Gathers the lookups the roles share. The result holds references into services_, so it is for
// use within one call and must not be kept across a rebuild.
TCompareModel::TCell TCompareModel::CellAt(const QModelIndex& index) const
{
    // Kept in its overall numbering for the comparison with currentEntry_. The `entry` from Locate
    // counts within one service, so the same number can occur in several of them.
    const int shownEntry = EntryAt(index.row());
    const auto [service, entry] = services_.Locate(shownEntry);
    const int column = ColumnAt(index.column());
    const TColumnDescription& description = ColumnDescription(column);
    return {service,
            entry,
            services_.Part(service),
            column,
            description,
            description.Source != TColumnSource::Names,
            shownEntry == currentEntry_};
}

// The first case that applies wins: a missing counterpart, then an error, then the hint for taking
// a price, then the notes on the row. An error thus explains an empty amount before any hint is
// offered.
QVariant TCompareModel::ToolTip(const QModelIndex& index, const TCell& cell) const
{
    const auto& [service, entry, part, column, description, computed, current] = cell;
    const bool otherColumn =
        description.Source == TColumnSource::Other || description.Source == TColumnSource::Both;
    // A service that does not print the page count, or not in this format, says so before all else.
    const QString outOfRange = services_.OutOfRangeText(service, entry);
    // Puts the out-of-range notice on a line above the given text. With neither there is an
    // invalid QVariant, which means no tooltip, where an empty string would be a valid but blank
    // one.
    const auto tip = [&outOfRange](const QString& text) -> QVariant {
        if (outOfRange.isEmpty())
            return text.isEmpty() ? QVariant() : QVariant(text);
        return text.isEmpty() ? outOfRange : outOfRange + u'\n' + text;
    };
    if (part.IsOtherOnly(entry))
        return QStringLiteral("Only in the other catalogue, as format %1").arg(part.OtherFormatOf(entry));
    if (otherColumn && !part.HasMatch(entry))
        return QStringLiteral("Not in the other catalogue");
    if (computed) {
        const TCompareRow& row = part.Row(entry);
        // A column drawn from the other catalogue, alone or together with this one, reports the
        // other side's error; the remaining amounts report this side's.
        if (!otherColumn && !row.Error.isEmpty())
            return tip(row.Error);
        if (otherColumn && !row.OtherError.isEmpty())
            return row.OtherError;
    }
    // The hint is offered only where the cell holds an amount, since an empty cell has no price to
    // take.
    if (IsTakenPriceColumn(column) && index.data(ValueRole).isValid()) {
        // A row of the main catalogue brings its format, and its channel where there are several.
        const bool main = sources_.ServiceAt(service).Catalogue == 0 && part.FormatOf(entry) >= 0;
        return tip(
            QStringLiteral("Double-click or press Enter: %1 becomes the Book Price%2")
                .arg(index.data().toString(), !main ? QStringLiteral(", the format stays as it is")
                                              : ChannelCount(catalogue_) == 1
                                                  ? QStringLiteral(", with this format")
                                                  : QStringLiteral(", with this format and sales channel")));
    }
    if (current)
        return tip(QStringLiteral("The main window's current format"));
    if (part.IsMissing(entry))
        return tip(QStringLiteral("Formats whose sections the catalogue file does not hold: no name, "
                                  "and a base price and a price per page of ")
                   + MoneyText(BasePricePicture, 0.0, part.Terms(), FormatSettings));
    return tip(QString());
}

void TCompareCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills option->text from the display role, so it has to run first or it would
    // overwrite the replacement. Only the drawing changes: copying still reads the display role.
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QVariant shown = index.data(TCompareModel::ShownTextRole); shown.isValid())
        option->text = shown.toString();
}

QVariant TCompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range are left to Qt's default, which numbers them. Past
    // this point the section is valid, so ColumnAt cannot give -1 and colors_ can be indexed by
    // its result.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int column = ColumnAt(section);
    switch (role) {
    case Qt::DisplayRole: return Title(column);
    case Qt::ForegroundRole:
        // The change's title in the table's colour: its cells take the loss's colour for a loss only.
        return colors_[column].isValid() && column != ChangeColumn ? QVariant(QBrush(colors_[column]))
                                                                   : QVariant();
    case Qt::ToolTipRole: {
        const TColumnDescription& description = ColumnDescription(column);
        // A title with another service's name may be cut short: the whole of it.
        if (description.TitledByService && !SeveralCatalogues()
            && Main().Terms().Service() != DefaultServiceName())
            return PlainToolTip(Isolated(Main().Terms().Service()) + u' ' + description.Title.toString());
        return description.ToolTip.isEmpty() ? QVariant()
                                             : QVariant(PlainToolTip(description.ToolTip.toString()));
    }
    default: return {};
    }
}

} // namespace vopra
