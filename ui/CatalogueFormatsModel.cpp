/*
 * Presents the formats of a catalogue as an editable table, taking each key's text straight from a
 * TCatalogueEdit that it only reads. A typed text travels from the cell delegate through setData
 * and out as the TextEdited signal; the owner makes the change and then calls DocumentChanged,
 * which works out the derived state again and tells the views. Rows, bands, columns, the parsed
 * catalogue behind the print costs and the cached cell problems are kept between those calls, so a
 * change without the call leaves them out of date.
 */
#include "ui/CatalogueFormatsModel.h"

#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/IniSyntax.h"
#include "platform/widgets/PlainText.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace vopra {

namespace {

constexpr QStringView BandStem = u"Band";

// The row fills the high 32 bits and the column the low ones, so no two cells share a key: row 2,
// column 3 gives 0x0000000200000003.
quint64 CellKey(const QModelIndex& index)
{
    return (quint64(quint32(index.row())) << 32) | quint32(index.column());
}

} // namespace

QString FormatColumnCaption(const TFormatColumn& column)
{
    if (!column.Key)
        return QStringLiteral("Print Cost");
    return KeyCaption(*column.Key, column.Band);
}

TCatalogueFormatsModel::TCatalogueFormatsModel(const TCatalogueEdit& edit, QObject* parent)
    : QAbstractTableModel(parent),
      edit_(edit),
      problemIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
{
    // One band beyond those in use gives the user somewhere to start the next: none in use shows
    // one, and with MaxBands in use there is no extra. Columns() reads bands_, so this must be set
    // first.
    bands_ = std::min(BandsInUse() + 1, MaxBands);
    columns_ = Columns();
    rows_ = edit_.FormatCount();
    ReadCatalogue();
}

int TCatalogueFormatsModel::BandsInUse() const
{
    // The highest band with a text, not how many have one: if only band 3 is filled in, the result
    // is 3 and bands 1 and 2 show as well.
    int used = 0;
    // Over the formats' sections the file holds, not every format counted: a format without one
    // has no band, and a count may be far above the sections written.
    const qint32 rows = edit_.FormatCount();
    for (const QString& section : edit_.Document().SectionNames()) {
        const std::optional<qint64> row = SectionNumber(TKeySection::Book, section);
        if (!row || *row >= rows)
            continue;
        for (const QString& name : edit_.Document().KeyNames(section)) {
            // "Band<K>…": only a band above those found so far is looked at closely.
            if (name.size() <= BandStem.size() || !name.startsWith(BandStem, Qt::CaseInsensitive))
                continue;
            // A character that is no digit gives -1, which the test against `used` turns away, as
            // it does band 0. Only one digit is read, so "Band12" is looked at as band 1.
            const int band = name.at(BandStem.size()).digitValue();
            if (band <= used || band > MaxBands)
                continue;
            // The name found only suggests a band. It counts once a banded key of the table has a
            // text there, so an unknown or empty key adds no columns.
            for (const TCatalogueKey& key : AllCatalogueKeys()) {
                if (key.Section == TKeySection::Book && key.Banded
                    && !edit_.Text(section, KeyName(key, band)).isEmpty()) {
                    used = band;
                    break;
                }
            }
        }
    }
    return used;
}

// Columns follow the order of the key table, with all bands placed where its first banded key
// stands. The result holds pointers to the table's entries, which must therefore stay in place as
// long as the model uses them.
std::vector<TFormatColumn> TCatalogueFormatsModel::Columns() const
{
    std::vector<TFormatColumn> columns;
    bool banded = false;
    for (const TCatalogueKey& key : AllCatalogueKeys()) {
        if (key.Section != TKeySection::Book)
            continue;
        if (!key.Banded) {
            columns.push_back({&key, 0});
            // The cost beside the prices it comes from.
            if (key.Name == u"PricePerPage")
                columns.push_back({nullptr, 0});
            continue;
        }
        // The bands' keys together, band by band.
        if (banded)
            continue;
        banded = true;
        // Bands are the outer loop: for banded keys A and B and two bands the columns run A1, B1,
        // A2, B2.
        for (int band = 1; band <= bands_; ++band) {
            for (const TCatalogueKey& bandKey : AllCatalogueKeys()) {
                if (bandKey.Section == TKeySection::Book && bandKey.Banded)
                    columns.push_back({&bandKey, band});
            }
        }
    }
    return columns;
}

void TCatalogueFormatsModel::ReadCatalogue()
{
    // When reading throws, the assignment does not happen, so without the reset below the costs of
    // the previous catalogue would go on showing.
    try {
        catalogue_ = edit_.Catalogue(FormatSettings);
    } catch (const Exception&) {
        // Its problem is the window's to show; there is no cost to tell meanwhile.
        catalogue_.reset();
    }
}

void TCatalogueFormatsModel::DocumentChanged()
{
    // Cached problems and the catalogue are renewed before any signal goes out, because views ask
    // for data while they handle it.
    problems_.clear();
    ReadCatalogue();
    const int bands = std::min(BandsInUse() + 1, MaxBands);
    const int rows = edit_.FormatCount();
    // Another number of bands or rows changes the table's shape, which dataChanged cannot express.
    // The three members change together between begin and end, so that no view sees new columns
    // with old rows.
    if (bands != bands_ || rows != rows_) {
        beginResetModel();
        bands_ = bands;
        columns_ = Columns();
        rows_ = rows;
        endResetModel();
        return;
    }
    // All cells are announced, not just the edited one, since one key's text can alter another's
    // problem and the print cost. An empty table has no corner cells to name.
    if (rows_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void TCatalogueFormatsModel::SetPrintCostPages(qint32 pages)
{
    pages_ = pages;
    // A default TFormatColumn, with a null Key and band 0, is equal to the print cost column and
    // to no key's column.
    const auto cost = std::find(columns_.begin(), columns_.end(), TFormatColumn{});
    if (cost != columns_.end() && rows_ > 0) {
        const int column = int(cost - columns_.begin());
        Q_EMIT dataChanged(index(0, column), index(rows_ - 1, column));
    }
    // The page count is part of that column's title and tooltip, so the header is refreshed even
    // when there are no rows.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TCatalogueFormatsModel::ColumnOf(const QString& key) const
{
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        if (columns_[column].Key
            && KeyName(*columns_[column].Key, columns_[column].Band).compare(key, Qt::CaseInsensitive) == 0)
            return int(column);
    }
    return -1;
}

QString TCatalogueFormatsModel::KeyAt(int column) const
{
    const TFormatColumn& shown = ColumnAt(column);
    return shown.Key ? KeyName(*shown.Key, shown.Band) : QString();
}

std::optional<TCatalogueProblem> TCatalogueFormatsModel::ProblemAt(const QModelIndex& index) const
{
    if (!index.isValid() || !ColumnAt(index.column()).Key)
        return std::nullopt;
    // A stored nullopt means the text was checked and taken, which differs from a cell not found
    // here. Accepted cells are thus not checked again for every role until DocumentChanged clears
    // the cache.
    const auto found = problems_.constFind(CellKey(index));
    if (found != problems_.constEnd())
        return *found;
    const std::optional<TCatalogueProblem> problem =
        ProblemOf(index, edit_.Text(SectionName(TKeySection::Book, index.row()), KeyAt(index.column())));
    problems_.insert(CellKey(index), problem);
    return problem;
}

// Checks any text against the cell's key without storing the answer, since a text still being
// typed is not the one the document holds and must not enter the cache.
std::optional<TCatalogueProblem> TCatalogueFormatsModel::ProblemOf(const QModelIndex& index,
                                                                   const QString& text) const
{
    if (!index.isValid() || !ColumnAt(index.column()).Key)
        return std::nullopt;
    return edit_.ProblemOf(SectionName(TKeySection::Book, index.row()), KeyAt(index.column()), text,
                           FormatSettings);
}

QString TCatalogueFormatsModel::CellCaption(const QModelIndex& index) const
{
    return QStringLiteral("%1, format %2")
        .arg(FormatColumnCaption(ColumnAt(index.column())))
        .arg(index.row());
}

QString TCatalogueFormatsModel::CostText(int row) const
{
    if (!catalogue_)
        return {};
    const TBook* book = BookAt(*catalogue_, row);
    if (!book)
        return {};
    // Caught here because data() is called from Qt's views, which are not made for exceptions
    // passing through them.
    try {
        return MoneyText(SplitPicture, PrintCost(pages_, *book, catalogue_->Terms), catalogue_->Terms,
                         FormatSettings);
    } catch (const Exception&) {
        // A price beyond a double's range: CostTip says so.
        return {};
    }
}

QString TCatalogueFormatsModel::CostTip(int row) const
{
    if (!catalogue_)
        return QStringLiteral("No print cost until the catalogue can be used");
    const TBook* book = BookAt(*catalogue_, row);
    if (!book)
        return {};
    // The cost is worked out only to see whether it throws; the message then explains why CostText
    // left the cell empty.
    try {
        (void)PrintCost(pages_, *book, catalogue_->Terms);
    } catch (const Exception& e) {
        return e.Message;
    }
    const TPageRange range = PageRangeOf(*book, catalogue_->Terms);
    QString tip = QStringLiteral("What printing one copy costs at %1 pages").arg(pages_);
    // A page count outside the format's range still has its cost shown; the tooltip only adds the
    // range after it.
    if (!range.Holds(pages_))
        tip += QStringLiteral(". ") + FormatRangeText(range);
    return tip;
}

int TCatalogueFormatsModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows, and likewise no columns.
    return parent.isValid() ? 0 : rows_;
}

int TCatalogueFormatsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TCatalogueFormatsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TFormatColumn& column = ColumnAt(index.column());
    // The print cost has no key, so it must be answered before the roles below, which look one up
    // by name. It offers no EditRole.
    if (!column.Key) {
        switch (role) {
        case Qt::DisplayRole: return CostText(index.row());
        case Qt::ToolTipRole: return CostTip(index.row());
        case Qt::AccessibleTextRole: return CellCaption(index) + QStringLiteral(": ") + CostText(index.row());
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return edit_.Text(SectionName(TKeySection::Book, index.row()), KeyAt(index.column()));
    case Qt::ToolTipRole: {
        // A refusal takes the place of the key's description, which returns once the text is
        // accepted.
        if (const std::optional<TCatalogueProblem> problem = ProblemAt(index))
            return PlainToolTip(problem->Message);
        return PlainToolTip(CellWhat(index));
    }
    case Qt::DecorationRole:
        if (ProblemAt(index))
            return problemIcon_;
        return {};
    case Qt::AccessibleTextRole:
        return CellCaption(index) + QStringLiteral(": ")
               + edit_.Text(SectionName(TKeySection::Book, index.row()), KeyAt(index.column()));
    case Qt::AccessibleDescriptionRole: {
        if (const std::optional<TCatalogueProblem> problem = ProblemAt(index))
            return problem->Message;
        return {};
    }
    default: return {};
    }
}

QString TCatalogueFormatsModel::CellWhat(const QModelIndex& index) const
{
    const TFormatColumn& column = ColumnAt(index.column());
    if (!column.Key)
        return FormatColumnCaption(column);
    return KeyTip(FormatColumnCaption(column) + QStringLiteral(": ") + KeyWhatOf(*column.Key, column.Band),
                  *column.Key);
}

QString KeyWhenEmpty(const TCatalogueKey& key)
{
    // Default wins over Absent where the key has both; with neither there is nothing to say, and
    // KeyTip then leaves out its "; " as well.
    const std::u16string_view empty = !key.Default.empty() ? key.Default : key.Absent;
    if (empty.empty())
        return {};
    return QStringLiteral("when empty: ") + QString::fromStdU16String(std::u16string(empty));
}

QString KeyTip(const QString& what, const TCatalogueKey& key)
{
    const QString empty = KeyWhenEmpty(key);
    return empty.isEmpty() ? what : what + QStringLiteral("; ") + empty;
}

QVariant TCatalogueFormatsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Rows are numbered from 0 to match the section names, so the first row shows 0.
        if (role == Qt::DisplayRole)
            return QString::number(section);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("The format's index, its section [%1] in the file")
                .arg(SectionName(TKeySection::Book, section));
        return {};
    }
    // ColumnAt throws for a column out of range, so the section is tested before it is used.
    if (section < 0 || section >= columnCount())
        return {};
    const TFormatColumn& column = ColumnAt(section);
    switch (role) {
    case Qt::DisplayRole: {
        if (!column.Key)
            return QStringLiteral("Print Cost at %1").arg(pages_);
        return FormatColumnCaption(column);
    }
    case Qt::ToolTipRole: {
        if (!column.Key)
            return QStringLiteral("What printing one copy of the format costs at %1 pages").arg(pages_);
        // One header serves every format, so the hint is taken from the section of format 0.
        const QString allowed = KeyAllowedHint(*column.Key, edit_, SectionName(TKeySection::Book, 0));
        return PlainToolTip(KeyName(*column.Key, column.Band) + QStringLiteral(": ")
                            + KeyWhatOf(*column.Key, column.Band)
                            + (allowed.isEmpty() ? QString() : QStringLiteral("; ") + allowed));
    }
    default: return {};
    }
}

Qt::ItemFlags TCatalogueFormatsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return ColumnAt(index.column()).Key ? flags | Qt::ItemIsEditable : flags;
}

// Changes nothing in the model: true means the text was handed on, and the cell shows it once the
// owner has changed the catalogue and called DocumentChanged.
bool TCatalogueFormatsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !ColumnAt(index.column()).Key)
        return false;
    const QString text = value.toString();
    // Leaving an editor with the text it opened with is no edit, and must not reach the owner as a
    // change.
    if (text == data(index, Qt::EditRole).toString())
        return false;
    // A handler connected directly may call DocumentChanged and reset the model before this
    // returns, so `index` is not used afterwards.
    Q_EMIT TextEdited(index.row(), KeyAt(index.column()), text);
    return true;
}

QWidget* TCatalogueCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                              const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The reader reads no value longer.
    editor->setMaxLength(int(IniSyntax::MaxValueLength));
    // The cast requires the view to sit directly on a TCatalogueFormatsModel; a proxy model
    // between them would make it invalid.
    editor->setAccessibleName(static_cast<const TCatalogueFormatsModel*>(index.model())->CellCaption(index));
    if (OnTyping) {
        // A plain index may not be kept across changes of the model. The persistent one turns
        // invalid on a reset, and typing is then no longer reported.
        const QPersistentModelIndex cell(index);
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, editor, cell] {
            if (OnTyping && cell.isValid())
                OnTyping(editor, cell);
        });
    }
    open_ = editor;
    return editor;
}

void TCatalogueCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The view fills an open editor again on dataChanged, which would overwrite typing not yet
    // committed. Text set by the program clears the modified mark, so an untouched editor still
    // follows the catalogue.
    if (const auto* line = qobject_cast<QLineEdit*>(editor); line && line->isModified())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

void TCatalogueCellDelegate::TakeOpenEditor()
{
    // The view hides an editor it has closed, and deletes it later.
    const QPointer<QLineEdit> editor = open_;
    if (!editor || !editor->isVisible())
        return;
    // Forgotten before the commit, which runs through setData and TextEdited at once: a call back
    // into this method from there finds no editor and does not commit twice.
    open_.clear();
    Q_EMIT commitData(editor);
    // The text taken may have put a band more or less in use, and the view has let go of its
    // editors with the columns.
    if (editor && editor->isVisible())
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace vopra
