#include "ui/CompareUnit.h"

#include "catalogue/CompareSources.h"
#include "catalogue/ConfigLoader.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"
#include "platform/Isolate.h"
#include "platform/WholeFile.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/PlainText.h"
#include "platform/widgets/ProgressDialog.h"
#include "platform/widgets/WindowPlacement.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"
#include "pricing/Recovery.h"
#include "ui/CompareCsv.h"
#include "ui/CompareModel.h"
#include "ui/ComparePlot.h"
#include "ui/MainUnit.h"
#include "ui_CompareUnit.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

namespace vopra {

namespace {

// The main window's amount whose colour each amount column takes: the split's own, and the
// sale price's for the two prices.
std::optional<TMainForm::TAmount> ColourOf(int column)
{
    switch (column) {
    case TCompareModel::BaseColumn: return TMainForm::TAmount::PrintCost;
    case TCompareModel::DistColumn: return TMainForm::TAmount::DistributionFees;
    case TCompareModel::VopraColumn: return TMainForm::TAmount::ServiceShare;
    case TCompareModel::YouColumn:
    case TCompareModel::OtherYouColumn:
    case TCompareModel::ChangeColumn: return TMainForm::TAmount::YourMake;
    case TCompareModel::BreakEvenColumn:
    case TCompareModel::TargetColumn:
    case TCompareModel::OtherBreakEvenColumn: return TMainForm::TAmount::SalePrice;
    default: return std::nullopt;
    }
}

// A table header that works out its size hint once for its titles and font. Qt's own measures
// every title again after each change of the table's geometry, which came to a fifth of the
// cost of opening the window; the titles never change.
class TTableHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override
    {
        if (!hint_.isValid() && count() > 0)
            hint_ = QHeaderView::sizeHint();
        return hint_.isValid() ? hint_ : QHeaderView::sizeHint();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            hint_ = QSize();
        return QHeaderView::event(event);
    }

private:
    mutable QSize hint_;
};

// The table made anew: the answer first, as the window opens (Compare with Catalogue… then shows
// its new columns at the right).
void ScrollToTheLeft(QAbstractScrollArea* table)
{
    table->horizontalScrollBar()->setValue(0);
}

} // namespace

TCompareForm::TCompareForm(TMainForm* mainForm)
    : TForm(mainForm),
      AskExportFileName(AskExportFileNameByDialog),
      AskCatalogueFileName(AskCatalogueFileNameByDialog),
      AskAddedCatalogueFileName(AskAddedCatalogueFileNameByDialog),
      ui(std::make_unique<Ui::TCompareForm>()),
      mainForm_(mainForm),
      model_(new TCompareModel(mainForm->Formats(), mainForm->CatalogueFile(), this)),
      placement_(new TWindowPlacement(this))
{
    ui->setupUi(this);
    // The inputs line names catalogues and their files.
    ShowLabelsAsPlainText(this);
    hint_ = ui->HintLabel->text();
    setFont(DesignFont(11));
    ShowFieldText(ui->TargetEdit, MoneyText(SplitPicture, target_, Terms(), FormatSettings));
    ShowFieldText(ui->CostsEdit, MoneyText(SplitPicture, costs_, Terms(), FormatSettings));
    ui->CloseButton->setIcon(BakedIcon(QStringLiteral(":/icons/close.svg")));
    // The endings in TPriceEnding's order, named as the exports name them.
    for (const TPriceEnding ending :
         {TPriceEnding::AnyCent, TPriceEnding::NinetyNine, TPriceEnding::FortyNineOrNinetyNine})
        ui->EndingBox->addItem(PriceEndingText(ending));

    // The format in words, which the view keeps in sight at the left while it hides the names;
    // the names, and the index the words hold, hidden until shown again.
    model_->ShowFormatColumn(true);
    hidden_.assign(ColumnCount, false);
    for (const TColumnDescription& description : ColumnDescriptions())
        hidden_[static_cast<std::size_t>(description.Column)] = description.HiddenAtFirst;

    TFrozenColumnTable* table = ui->FormatTable;
    auto* titles = new TTableHeader(Qt::Horizontal, table);
    titles->setSectionsClickable(true); // as the header a table makes for itself
    table->setHorizontalHeader(titles);
    // Fixed row heights and column widths: nothing is measured over all rows. Set before the
    // model comes, so that no setting walks through every row.
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setModel(model_);
    table->setItemDelegate(new TCompareCellDelegate(table));
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The header sorts the table itself, with progress (the table's own sorting could not
    // show it, nor put the indicator back after Cancel).
    Bind(this, header, &QHeaderView::sortIndicatorChanged, &TCompareForm::FormatTableSortChanged);
    // Each header's menu sorts by its column, and shows and hides columns: the frozen column's
    // header is the overlay's.
    for (QHeaderView* shown : {header, table->FrozenView()->horizontalHeader()}) {
        shown->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(shown, &QWidget::customContextMenuRequested, this,
                [this, shown](const QPoint& position) { ShowHeaderMenu(shown, position); });
    }
    std::array<QColor, TCompareModel::ColumnCount> colours;
    for (int column = 0; column < TCompareModel::ColumnCount; ++column) {
        if (const std::optional<TMainForm::TAmount> amount = ColourOf(column))
            colours[column] = mainForm->AmountColour(*amount);
    }
    model_->SetColumnColors(colours);
    // A reset of the model makes its columns anew; the header keeps what it knew of each section.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ArrangeColumns(); });
    ArrangeColumns();

    // The plot below the table.
    plot_ = new TComparePlot(ui->Splitter);
    ui->Splitter->addWidget(plot_);
    ui->Splitter->setSizes({1000, 1000});
    setTabOrder(ui->FormatTable, plot_);

    Bind(this, mainForm, &TMainForm::Refreshed, &TCompareForm::MainFormRefreshed);
    Bind(this, mainForm, &TMainForm::FormatsReplaced, &TCompareForm::MainFormFormatsReplaced);
    // The main window's page count and price, typed into from here too.
    ui->PagesEdit->MinValue = Terms().MinPages();
    ui->PagesEdit->MaxValue = Terms().MaxPages();
    ui->PagesEdit->OnChange = [this](QObject* Sender) { PagesEditChange(Sender); };
    ui->PriceEdit->Arrows = ui->PriceArrows;
    ui->PriceEdit->ReadValue = [mainForm] { return mainForm->Price(); };
    ui->PriceArrows->OnUpClick = [this](QObject* Sender) {
        mainForm_->SpinButton1UpClick(Sender);
        ui->PriceEdit->NotifyValueChanged();
    };
    ui->PriceArrows->OnDownClick = [this](QObject* Sender) {
        mainForm_->SpinButton1DownClick(Sender);
        ui->PriceEdit->NotifyValueChanged();
    };
    Bind(this, ui->PriceEdit, &QLineEdit::textEdited, &TCompareForm::PriceEditEdited);
    Bind(this, ui->PriceEdit, &QLineEdit::returnPressed, &TCompareForm::PriceEditEnter);
    Bind(this, mainForm, &TMainForm::PriceTyped, &TCompareForm::MainFormPriceTyped);
    ShowMainInputs();
    ui->InputsLabel->installEventFilter(this);
    Bind(this, ui->TargetEdit, &QLineEdit::returnPressed, &TCompareForm::TargetEditEnter);
    Bind(this, ui->CostsEdit, &QLineEdit::returnPressed, &TCompareForm::CostsEditEnter);
    Bind(this, ui->EndingBox, &QComboBox::currentIndexChanged, &TCompareForm::EndingBoxChange);
    SpeakChoiceOf(ui->EndingBox);
    Bind(this, ui->AddCatalogueButton, &QPushButton::clicked, &TCompareForm::AddCatalogueButtonClick);
    Bind(this, ui->CompareCatalogueButton, &QPushButton::clicked, &TCompareForm::CompareCatalogueButtonClick);
    Bind(this, ui->StopComparingButton, &QPushButton::clicked, &TCompareForm::StopComparingButtonClick);
    Bind(this, ui->ExportButton, &QPushButton::clicked, &TCompareForm::ExportButtonClick);
    Bind(this, ui->CloseButton, &QPushButton::clicked, &TCompareForm::CloseButtonClick);
    connect(ui->TargetEdit, &QLineEdit::textEdited, this, [this] { targetEdited_ = true; });
    connect(ui->CostsEdit, &QLineEdit::textEdited, this, [this] { costsEdited_ = true; });
    ui->TargetEdit->installEventFilter(this);
    ui->CostsEdit->installEventFilter(this);
    // Copy, by its standard keys in the table and from the table's menu; the menu adds a
    // catalogue, and takes the one of the row it opens on out again.
    auto* copy = new QAction(QStringLiteral("&Copy"), table);
    copy->setObjectName(QStringLiteral("CopyAction"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    Bind(this, copy, &QAction::triggered, &TCompareForm::CopyClick);
    auto* add = new QAction(QStringLiteral("&Add Catalogue\u2026"), table);
    add->setObjectName(QStringLiteral("AddCatalogueAction"));
    table->addAction(add);
    Bind(this, add, &QAction::triggered, &TCompareForm::AddCatalogueButtonClick);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu runs its own loop; its actions enter through Dispatch each.
    connect(table, &QWidget::customContextMenuRequested, this, &TCompareForm::ShowTableMenu);
    Bind(this, table, &QAbstractItemView::activated, &TCompareForm::FormatTableActivated);
    // The window opens on the current format's row, which a screen reader then reads.
    ReportCurrentCellOnFocus(table);
    Bind(this, table->selectionModel(), &QItemSelectionModel::selectionChanged,
         &TCompareForm::FormatTableSelectionChanged);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    addActions(mainForm->WindowActions());
}

TCompareForm::~TCompareForm() = default;

void TCompareForm::Open()
{
    if (!isVisible()) {
        Refresh();
        placement_->PlaceBeside(mainForm_, size());
        show();
        if (const int row = model_->CurrentRow(); row >= 0) {
            // On the current format in words, which a screen reader reads first.
            const QModelIndex current = model_->index(row, model_->SectionOf(TCompareModel::FormatColumn));
            // The current format is not selected, so that the plot keeps following it.
            ui->FormatTable->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            ui->FormatTable->scrollTo(current, QAbstractItemView::PositionAtCenter);
        }
        // The answer first: the columns from the left, which hold it.
        ScrollToTheLeft(ui->FormatTable);
        ui->FormatTable->setFocus();
    }
    raise();
    activateWindow();
}

void TCompareForm::MainFormRefreshed(QObject* /*Sender*/)
{
    if (isVisible())
        Refresh();
}

void TCompareForm::MainFormFormatsReplaced(QObject* /*Sender*/)
{
    // The new catalogue takes the first place; added ones in another currency are dropped, and a
    // comparison in another currency ends.
    const QStringList dropped = model_->CatalogueReplaced(mainForm_->CatalogueFile());
    ShowFieldText(ui->TargetEdit, MoneyText(SplitPicture, target_, Terms(), FormatSettings));
    ShowFieldText(ui->CostsEdit, MoneyText(SplitPicture, costs_, Terms(), FormatSettings));
    ui->PagesEdit->MinValue = Terms().MinPages();
    ui->PagesEdit->MaxValue = Terms().MaxPages();
    ShowColumns();
    if (!dropped.isEmpty())
        MessageDlg(dropped.join(u'\n'), TMsgDlgType::mtInformation);
}

const TTerms& TCompareForm::Terms() const
{
    return mainForm_->Formats().Terms;
}

void TCompareForm::SizeColumns()
{
    // Wide enough for a typical entry in the bold of the current row, and for the title with the
    // header's margins and its sort indicator, as the header measures it; a service's long name
    // in a title is cut short, the whole of it in the title's tooltip.
    QTableView* table = ui->FormatTable;
    const QHeaderView* header = table->horizontalHeader();
    const QFontMetrics titleMetrics = header->fontMetrics();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString symbol = Terms().Currency() + (Terms().CurrencyAfter() ? QStringLiteral(" ") : QString());
    for (int section = 0; section < model_->columnCount(); ++section) {
        const int column = model_->ColumnAt(section);
        QString sample = ColumnDescription(column).WidthSample.toString();
        sample.replace(u'$', symbol);
        const int title = titleMetrics.horizontalAdvance(model_->Title(column));
        const int longest = 2 * titleMetrics.horizontalAdvance(ColumnTitle(column));
        const int titleRoom = header->sectionSizeHint(section) - title + std::min(title, longest);
        table->setColumnWidth(section, std::max(titleRoom, metrics.horizontalAdvance(sample) + 16));
    }
}

void TCompareForm::Refresh()
{
    const qint32 pages = mainForm_->PageCount();
    const double price = mainForm_->Price();
    model_->SetMainChannel(mainForm_->SalesChannel());
    // The box lists the endings in TPriceEnding's order.
    model_->SetInputs(
        {pages, price, target_, costs_, static_cast<TPriceEnding>(ui->EndingBox->currentIndex())});
    const TCompareSources& shown = model_->Sources();
    // The channel of a catalogue that has several.
    const auto through = [](const TCatalogue& catalogue, int channel) {
        return ChannelCount(catalogue) > 1
                   ? QStringLiteral(" through ") + Isolated(ChannelCaption(catalogue, channel))
                   : QString();
    };
    QString inputs = QStringLiteral("At %1 pages and a Book Price of %2")
                         .arg(pages)
                         .arg(MoneyText(SplitPicture, price, Terms(), FormatSettings))
                     + through(shown.At(0), shown.MainChannel());
    if (const TCatalogue* other = shown.Other())
        inputs += QStringLiteral("; compared with %1").arg(Isolated(QFileInfo(shown.OtherFile()).fileName()))
                  + through(*other, shown.OtherChannel());
    if (shown.ServiceCount() > 1) {
        QStringList services;
        for (int service = 0; service < shown.ServiceCount(); ++service) {
            const TSource source = shown.ServiceAt(service);
            services << QStringLiteral("%1 (%2)").arg(
                ChannelServiceBeside(shown.At(source.Catalogue), source.Channel),
                Isolated(QFileInfo(shown.FileOf(source.Catalogue)).fileName()));
        }
        inputs += QStringLiteral("; catalogues: %1").arg(services.join(QStringLiteral(", ")));
    }
    inputs_ = inputs;
    ShowInputs();
    ShowMainInputs();
    if (mainForm_->CurrentFormat() != shownIndex_ || mainForm_->SalesChannel() != shownChannel_) {
        shownIndex_ = mainForm_->CurrentFormat();
        shownChannel_ = mainForm_->SalesChannel();
        if (const int row = model_->CurrentRow(); row >= 0) {
            // The keyboard's place follows the current format, so that the table, when it next
            // takes the focus, is read there. Made current where the keyboard is (Enter), the
            // row is read again, now as the current format.
            QTableView* table = ui->FormatTable;
            const int words = model_->SectionOf(TCompareModel::FormatColumn);
            const QModelIndex was = table->currentIndex();
            if (was.isValid() && was.row() == row)
                ReadCurrentCellAgain(table);
            else
                table->selectionModel()->setCurrentIndex(
                    model_->index(row, was.isValid() ? was.column() : words), QItemSelectionModel::NoUpdate);
            // Into sight where the keyboard is, which scrolls the table sideways only to a cell
            // out of sight, or to its left edge on the words.
            table->scrollTo(table->currentIndex());
        }
    }
    Replot();
}

void TCompareForm::Replot()
{
    // The selected rows in table order, at most as many as the plot draws.
    QList<QItemSelectionRange> ranges = ui->FormatTable->selectionModel()->selection();
    std::sort(ranges.begin(), ranges.end(),
              [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
    QList<int> rows;
    int selected = 0; // rows, each once however the ranges overlap
    int below = 0;    // the first row below the ranges seen so far
    for (const QItemSelectionRange& range : ranges) {
        selected += std::max(0, range.bottom() + 1 - std::max(range.top(), below));
        below = std::max(below, range.bottom() + 1);
        for (int row = range.top(); row <= range.bottom() && rows.size() < TComparePlot::MaxLines; ++row) {
            if (!rows.contains(row))
                rows << row;
        }
    }
    // The plot draws the first few; the hint says so rather than leave the others out unseen.
    ui->HintLabel->setText(selected > TComparePlot::MaxLines
                               ? QStringLiteral("Plotting the first %1 of %2 selected formats.")
                                     .arg(TComparePlot::MaxLines)
                                     .arg(selected)
                               : hint_);
    if (rows.isEmpty() && model_->CurrentRow() >= 0)
        rows << model_->CurrentRow();
    QList<TPlotFormat> formats;
    const TCompareSources& shown = model_->Sources();
    const bool several = shown.ServiceCount() > 1;
    for (const int row : rows) {
        const int service = model_->ServiceAt(row);
        // A format each, not the formats of the main catalogue's missing sections or only in the
        // other catalogue. Each service's lines have a style of their own.
        if (model_->CatalogueAt(row) > 0 || model_->FormatAt(row) >= 0)
            formats << TPlotFormat{model_->RowName(row),
                                   model_->BookAt(row),
                                   model_->OtherBookAt(row),
                                   model_->TermsAt(row),
                                   shown.OtherTerms(),
                                   several ? shown.ServiceNameBeside(service) : QString(),
                                   service};
    }
    plot_->Plot(formats, model_->PageCount(), model_->Price());
}

void TCompareForm::FormatTableActivated(QObject* /*Sender*/, const QModelIndex& index)
{
    // A break-even price or a price for the target becomes the Book Price too, as if typed.
    const QVariant price = TCompareModel::IsTakenPriceColumn(model_->ColumnAt(index.column()))
                               ? index.data(TCompareModel::ValueRole)
                               : QVariant();
    if (price.isValid())
        mainForm_->TakePrice(price.toDouble(), model_->FormatAt(index.row()), MainChannelAt(index.row()));
    else
        ActivateRow(index.row());
}

void TCompareForm::FormatTableSortChanged(QObject* /*Sender*/, int section, Qt::SortOrder order)
{
    try {
        TProgressDialog progress(
            this,
            QStringLiteral("Sorting by %1\u2026").arg(Isolated(model_->Title(model_->ColumnAt(section)))));
        model_->Sort(section, order, progress.Part());
    } catch (const EAbort&) {
        // Cancelled, the order is as it was: so is the indicator.
        ShowSortIndicator();
        throw;
    }
}

void TCompareForm::FormatTableSelectionChanged(QObject* /*Sender*/)
{
    Replot();
}

void TCompareForm::ActivateRow(int row)
{
    const qint32 format = model_->FormatAt(row);
    if (format < 0)
        return;
    mainForm_->ShowFormat(format, MainChannelAt(row));
}

int TCompareForm::MainChannelAt(int row) const
{
    const TSource source = model_->SourceAt(row);
    return source.Catalogue == 0 ? source.Channel : -1;
}

void TCompareForm::ShowInputs()
{
    QLabel* label = ui->InputsLabel;
    const int width = label->contentsRect().width();
    const QFontMetrics metrics = label->fontMetrics();
    constexpr int Lines = 2;
    const auto height = [&](const QString& text) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
    };
    const int room = height(QStringList(Lines, QStringLiteral("X")).join(u'\n'));
    QString shown = inputs_;
    // Not yet laid out, the label takes the whole line and is fitted when it has its width.
    if (width > 0 && height(inputs_) > room) {
        // The longest start of the line that fits with an ellipsis, not splitting a character.
        qsizetype fits = 0;
        qsizetype beyond = inputs_.size();
        while (beyond - fits > 1) {
            const qsizetype middle = (fits + beyond) / 2;
            if (height(inputs_.left(middle) + u'\u2026') <= room)
                fits = middle;
            else
                beyond = middle;
        }
        if (fits > 0 && inputs_.at(fits - 1).isHighSurrogate())
            --fits;
        shown = inputs_.left(fits).trimmed() + u'\u2026';
    }
    if (label->text() != shown)
        label->setText(shown);
    const bool cut = shown != inputs_;
    label->setToolTip(cut ? PlainToolTip(inputs_) : QString());
    label->setAccessibleDescription(cut ? inputs_ : QString());
}

void TCompareForm::ShowMainInputs()
{
    // Only a change: a field being typed in keeps its cursor.
    if (const QString pages = mainForm_->PageCountText(); ui->PagesEdit->text() != pages)
        ui->PagesEdit->setText(pages);
    if (const QString price = mainForm_->PriceText(); ui->PriceEdit->text() != price)
        ShowFieldText(ui->PriceEdit, price);
}

void TCompareForm::PagesEditChange(QObject* /*Sender*/)
{
    if (ui->PagesEdit->text() != mainForm_->PageCountText())
        mainForm_->TypePageCount(ui->PagesEdit->text());
}

void TCompareForm::PriceEditEdited(QObject* /*Sender*/)
{
    mainForm_->TypePrice(ui->PriceEdit->text());
}

void TCompareForm::MainFormPriceTyped(QObject* /*Sender*/)
{
    if (const QString price = mainForm_->PriceText(); ui->PriceEdit->text() != price)
        ui->PriceEdit->setText(price);
}

void TCompareForm::PriceEditEnter(QObject* Sender)
{
    mainForm_->TypePrice(ui->PriceEdit->text());
    mainForm_->Button5Click(Sender);
}

void TCompareForm::TakeTarget()
{
    targetEdited_ = false;
    // As Calculate takes a price: an invalid text is reported and the last target stays.
    target_ = TakeTypedPrice(ui->TargetEdit->text(), Terms(), FormatSettings);
    ShowFieldText(ui->TargetEdit, MoneyText(SplitPicture, target_, Terms(), FormatSettings));
    Refresh();
}

void TCompareForm::TargetEditEnter(QObject* /*Sender*/)
{
    TakeTarget();
}

void TCompareForm::TakeCostsText()
{
    costsEdited_ = false;
    // As the target: an invalid text is reported and the last costs stay.
    costs_ = TakeCosts(ui->CostsEdit->text(), Terms(), FormatSettings);
    ShowFieldText(ui->CostsEdit, MoneyText(SplitPicture, costs_, Terms(), FormatSettings));
    Refresh();
}

void TCompareForm::CostsEditEnter(QObject* /*Sender*/)
{
    TakeCostsText();
}

void TCompareForm::EndingBoxChange(QObject* /*Sender*/, int /*index*/)
{
    Refresh();
}

bool TCompareForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->InputsLabel && event->type() == QEvent::Resize)
        ShowInputs();
    // Leaving a field after typing in it takes its amount, as Enter does.
    if (event->type() == QEvent::FocusOut) {
        if (watched == ui->TargetEdit && targetEdited_)
            Application->Dispatch(watched, [this] { TakeTarget(); });
        if (watched == ui->CostsEdit && costsEdited_)
            Application->Dispatch(watched, [this] { TakeCostsText(); });
    }
    return TForm::eventFilter(watched, event);
}

void TCompareForm::AddCatalogueButtonClick(QObject* /*Sender*/)
{
    const QString fileName = AskAddedCatalogueFileName ? AskAddedCatalogueFileName(this) : QString();
    if (!fileName.isEmpty())
        AddCatalogueFile(fileName);
}

void TCompareForm::AddCatalogueFile(const QString& fileName)
{
    // Read and checked whole before anything changes: a refused file leaves the table as it was,
    // and so does Cancel.
    QStringList messages;
    {
        TProgressDialog progress(this, ReadingCatalogueText(fileName));
        messages = model_->AddCatalogue(fileName, progress.Part());
    }
    ShowUnreadPrices(fileName, model_->Sources().At(model_->CatalogueCount() - 1));
    ShowColumns();
    for (const QString& message : messages)
        MessageDlg(message, TMsgDlgType::mtInformation);
}

bool TCompareForm::ShowsBeside(const QString& fileName) const
{
    return model_->Sources().ShowsBeside(fileName);
}

void TCompareForm::CatalogueReread(const QString& fileName, const TCatalogue& catalogue)
{
    // The current row and the selection stay on their catalogue's channel and format where the
    // file read again still has them.
    using TRowKey = std::tuple<int, int, qint32>;
    const auto keyOf = [this](int row) {
        const TSource source = model_->SourceAt(row);
        return TRowKey{source.Catalogue, source.Channel, model_->FormatAt(row)};
    };
    QItemSelectionModel* selection = ui->FormatTable->selectionModel();
    const QModelIndex current = ui->FormatTable->currentIndex();
    const bool hasCurrent = current.isValid();
    const TRowKey currentKey = hasCurrent ? keyOf(current.row()) : TRowKey{-1, -1, -1};
    std::set<TRowKey> selected;
    for (const QModelIndex& row : selection->selectedRows())
        selected.insert(keyOf(row.row()));
    if (!model_->CatalogueReread(fileName, catalogue))
        return;
    ShowColumns();
    QItemSelection kept;
    int currentRow = -1;
    for (int row = 0, rows = model_->rowCount(); row < rows && (hasCurrent || !selected.empty()); ++row) {
        const TRowKey key = keyOf(row);
        if (selected.count(key) != 0)
            kept.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
        if (hasCurrent && key == currentKey)
            currentRow = row;
    }
    if (currentRow >= 0)
        selection->setCurrentIndex(
            model_->index(currentRow, std::min(current.column(), model_->columnCount() - 1)),
            QItemSelectionModel::NoUpdate);
    selection->select(kept, QItemSelectionModel::ClearAndSelect);
}

void TCompareForm::RemoveCatalogue(int catalogue)
{
    model_->RemoveCatalogue(catalogue);
    ShowColumns();
}

void TCompareForm::ShowTableMenu(const QPoint& position)
{
    QTableView* table = ui->FormatTable;
    // Opened by the keyboard, or away from the rows: on the current row.
    QModelIndex at = table->indexAt(position);
    if (!at.isValid())
        at = table->currentIndex();
    QMenu menu(table);
    menu.addActions(table->actions());
    const int catalogue = at.isValid() ? model_->CatalogueAt(at.row()) : -1;
    if (catalogue >= 0) {
        menu.addSeparator();
        // The file of the row's catalogue, and of the one compared with.
        const TCompareSources& shown = model_->Sources();
        // The second by another letter, which its key then reaches at once.
        const auto addEdit = [&](const QString& service, const QString& file) {
            const bool first = !menu.findChild<QAction*>(QStringLiteral("EditCatalogueFileAction"));
            QAction* edit = menu.addAction(
                (first ? QStringLiteral("&Edit %1") : QStringLiteral("E&dit %1")).arg(MnemonicFree(service)));
            edit->setObjectName(QStringLiteral("EditCatalogueFileAction"));
            edit->setData(file);
            connect(edit, &QAction::triggered, this, [this, edit, file] {
                Application->Dispatch(edit, [this, file] { mainForm_->EditCatalogue(file); });
            });
        };
        addEdit(shown.CatalogueNameBeside(catalogue), shown.FileOf(catalogue));
        if (const TCatalogue* other = shown.Other()) {
            // Named by its file too where it names the service of the main catalogue.
            const QString service = other->Terms.Service();
            addEdit(service == shown.At(0).Terms.Service() ? QStringLiteral("%1 (%2)").arg(
                        Isolated(service), Isolated(QFileInfo(shown.OtherFile()).fileName()))
                                                           : Isolated(service),
                    shown.OtherFile());
        }
    }
    // On a row of an added catalogue, in any of its channels: the whole catalogue.
    if (catalogue > 0) {
        QAction* remove = menu.addAction(
            QStringLiteral("&Remove %1").arg(MnemonicFree(model_->Sources().CatalogueNameBeside(catalogue))));
        remove->setObjectName(QStringLiteral("RemoveCatalogueAction"));
        connect(remove, &QAction::triggered, this, [this, remove, catalogue] {
            Application->Dispatch(remove, [this, catalogue] { RemoveCatalogue(catalogue); });
        });
    }
    // The header's menu, for the column of the cell, so that the keyboard sorts too.
    menu.addSeparator();
    QMenu* columns = menu.addMenu(QStringLiteral("Co&lumns"));
    columns->setObjectName(QStringLiteral("ColumnsMenu"));
    AddColumnActions(columns, at.isValid() ? at.column() : -1);
    menu.exec(table->viewport()->mapToGlobal(position));
}

void TCompareForm::ShowHeaderMenu(QHeaderView* header, const QPoint& position)
{
    QMenu menu(header);
    AddColumnActions(&menu, header->logicalIndexAt(position));
    menu.exec(header->viewport()->mapToGlobal(position));
}

void TCompareForm::AddColumnActions(QMenu* menu, int section)
{
    const int column = model_->ColumnAt(section);
    if (column >= 0) {
        const QString title = MnemonicFree(model_->Title(column));
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const bool ascending = order == Qt::AscendingOrder;
            QAction* sort = menu->addAction((ascending ? QStringLiteral("Sort &Ascending by %1")
                                                       : QStringLiteral("Sort &Descending by %1"))
                                                .arg(title));
            sort->setObjectName(ascending ? QStringLiteral("SortAscendingAction")
                                          : QStringLiteral("SortDescendingAction"));
            connect(sort, &QAction::triggered, this, [this, sort, section, order] {
                Application->Dispatch(sort, [this, section, order] { SortBy(section, order); });
            });
        }
        menu->addSeparator();
    }
    // The columns in the order shown; the format in words is always in sight.
    const QHeaderView* header = ui->FormatTable->horizontalHeader();
    for (int place = 0; place < header->count(); ++place) {
        const int shown = model_->ColumnAt(header->logicalIndex(place));
        QAction* entry = menu->addAction(MnemonicFree(model_->Title(shown)));
        entry->setObjectName(QStringLiteral("ShowColumnAction"));
        entry->setData(shown);
        entry->setCheckable(true);
        entry->setChecked(IsColumnShown(shown));
        entry->setEnabled(shown != TCompareModel::FormatColumn);
        connect(entry, &QAction::toggled, this, [this, entry, shown](bool checked) {
            Application->Dispatch(entry, [this, shown, checked] { ShowColumn(shown, checked); });
        });
    }
}

bool TCompareForm::IsColumnShown(int column) const
{
    return column >= 0 && column < ColumnCount && !hidden_[static_cast<std::size_t>(column)];
}

void TCompareForm::SortBy(int section, Qt::SortOrder order)
{
    // The header's own way, as a click on the title: its signal sorts (FormatTableSortChanged).
    ui->FormatTable->horizontalHeader()->setSortIndicator(section, order);
}

void TCompareForm::ShowColumn(int column, bool shown)
{
    if (column < 0 || column >= ColumnCount || column == TCompareModel::FormatColumn)
        return;
    hidden_[static_cast<std::size_t>(column)] = !shown;
    const int section = model_->SectionOf(column);
    if (section < 0)
        return;
    TFrozenColumnTable* table = ui->FormatTable;
    table->setColumnHidden(section, !shown);
    // The keyboard's place leaves a column hidden for the row's words.
    if (const QModelIndex current = table->currentIndex(); !shown && current.column() == section)
        table->selectionModel()->setCurrentIndex(
            model_->index(current.row(), model_->SectionOf(TCompareModel::FormatColumn)),
            QItemSelectionModel::NoUpdate);
    if (shown)
        table->scrollTo(model_->index(std::max(0, table->currentIndex().row()), section));
}

void TCompareForm::CompareCatalogueButtonClick(QObject* /*Sender*/)
{
    const QString fileName = AskCatalogueFileName ? AskCatalogueFileName(this) : QString();
    if (fileName.isEmpty())
        return;
    // Read and checked whole before anything changes: an error in the file leaves the table as it
    // was, and so does Cancel.
    QStringList messages;
    {
        TProgressDialog progress(this, ReadingCatalogueText(fileName));
        messages = model_->CompareWith(fileName, progress.Part());
    }
    if (const TCatalogue* other = model_->Sources().Other())
        ShowUnreadPrices(fileName, *other);
    ShowColumns();
    // The three new columns at the right into sight, the last first so that the first of them
    // stays in sight too where the window is narrow.
    QTableView* table = ui->FormatTable;
    const int row = std::max(0, table->currentIndex().row());
    for (const int column : {TCompareModel::ChangeColumn, TCompareModel::OtherYouColumn})
        table->scrollTo(model_->index(row, model_->SectionOf(column)), QAbstractItemView::EnsureVisible);
    for (const QString& message : messages)
        MessageDlg(message, TMsgDlgType::mtInformation);
}

void TCompareForm::StopComparingButtonClick(QObject* /*Sender*/)
{
    model_->StopComparing();
    ShowColumns();
}

void TCompareForm::ShowSortIndicator()
{
    // Only moved here, it sorts nothing (only the user's click or choice does, through the
    // progress dialog).
    ui->FormatTable->ShowSortIndicator(model_->SectionOf(model_->SortColumn()),
                                       model_->SortColumn() < 0 ? Qt::AscendingOrder : model_->SortOrder());
}

void TCompareForm::ArrangeColumns()
{
    TFrozenColumnTable* table = ui->FormatTable;
    QHeaderView* header = table->horizontalHeader();
    SizeColumns();
    // The answer first: the columns the descriptions lead with in their places, the other amounts
    // in the model's order, then the names the words are made of.
    std::vector<int> order;
    for (const TColumnDescription& description : ColumnDescriptions()) {
        if (description.Lead >= 0) {
            if (order.size() <= static_cast<std::size_t>(description.Lead))
                order.resize(static_cast<std::size_t>(description.Lead) + 1, -1);
            order[static_cast<std::size_t>(description.Lead)] = description.Column;
        }
    }
    for (const bool names : {false, true}) {
        for (const TColumnDescription& description : ColumnDescriptions()) {
            if (description.Lead < 0 && (description.Source == TColumnSource::Names) == names)
                order.push_back(description.Column);
        }
    }
    int place = 0;
    for (const int column : order) {
        const int section = model_->SectionOf(column);
        if (section < 0)
            continue;
        header->moveSection(header->visualIndex(section), place++);
        header->setSectionHidden(section, !IsColumnShown(column));
    }
    table->SetFrozenColumn(model_->SectionOf(TCompareModel::FormatColumn));
    // The indicator stays on the column sorted by, wherever the columns shown put it now.
    ShowSortIndicator();
}

void TCompareForm::ShowColumns()
{
    ui->StopComparingButton->setEnabled(model_->HasOther());
    // The rows were made anew, and the table's keyboard place went with them: back to the
    // current format's row, where the table is read when it next takes the focus.
    shownIndex_ = -1;
    Refresh();
    ScrollToTheLeft(ui->FormatTable);
}

void TCompareForm::CopyClick(QObject* /*Sender*/)
{
    QList<int> rows;
    for (const QModelIndex& index : ui->FormatTable->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        const QModelIndex current = ui->FormatTable->currentIndex();
        const int row = current.isValid() ? current.row() : model_->CurrentRow();
        if (row < 0)
            return;
        rows << row;
    }
    QGuiApplication::clipboard()->setText(CompareTsv(*model_, rows, FormatSettings));
}

void TCompareForm::ExportButtonClick(QObject* /*Sender*/)
{
    const QString fileName = AskExportFileName ? AskExportFileName(this) : QString();
    if (fileName.isEmpty())
        return;
    CheckExportFileName(fileName);
    QByteArray csv;
    {
        // Cancel stops it before any file is opened.
        TProgressDialog progress(
            this, QStringLiteral("Exporting %1\u2026").arg(Isolated(QFileInfo(fileName).fileName())));
        // The rows are written in the order shown, which a resort waiting for the inputs to
        // rest would change while the dialog runs the event loop.
        const TCompareModel::THeldResort held(*model_);
        model_->MakeRows(progress.Part(0, 2));
        csv = CompareCsv(*model_, FormatSettings, progress.Part(1, 2));
    }
    SaveWholeFile(fileName, csv);
}

void TCompareForm::CloseButtonClick(QObject* /*Sender*/)
{
    close();
}

QString AskCatalogueFileNameByDialog(QWidget* parent)
{
    return AskCatalogueFileByDialog(parent, QStringLiteral("Compare with Catalogue"),
                                    ExampleCataloguesFolder());
}

QString AskAddedCatalogueFileNameByDialog(QWidget* parent)
{
    return AskCatalogueFileByDialog(parent, QStringLiteral("Add Catalogue"), ExampleCataloguesFolder());
}

QString AskExportFileNameByDialog(QWidget* parent)
{
    return AskFileToWrite(parent, QStringLiteral("Export CSV"), QStringLiteral("formats.csv"),
                          QStringLiteral("CSV files (*.csv);;All files (*)"), ExampleCataloguesFolder());
}

} // namespace vopra
