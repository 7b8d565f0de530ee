#include "ui/MainUnit.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CompareSources.h"
#include "catalogue/ConfigLoader.h"
#include "platform/ExeInfo.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"
#include "platform/Isolate.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Labels.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/PlainText.h"
#include "platform/widgets/ProgressDialog.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/BookSizeUnit.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/CompareUnit.h"
#include "ui_MainUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vopra {

TMainForm* MainForm = nullptr;
TCatalogue Catalogue;
double CurrentTotal = InitialTotal;

namespace {

// The window keys reach the window in every window that has them, also from a field that would
// take the key for its own: where the desktop's keys are Emacs's (Qt's X11 and GNOME keyboard
// schemes) Ctrl+E in a field moves to the end of its line, which End still does.
class TWindowKeys : public QObject {
public:
    TWindowKeys(QObject* parent, QList<QAction*> actions) : QObject(parent), actions_(std::move(actions)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const QKeySequence pressed(static_cast<const QKeyEvent*>(event)->keyCombination());
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        for (QAction* action : actions_) {
            if (action->shortcut() == pressed && window->actions().contains(action)) {
                // Overridden by none, up to the window: the shortcut goes on.
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QList<QAction*> actions_;
};

} // namespace

TMainForm::TMainForm(QWidget* parent) : TMainForm(QString(), parent)
{}

TMainForm::TMainForm(const QString& catalogueFile, QWidget* parent)
    : TForm(parent),
      AskCatalogueFileName([](QWidget* owner) {
          return AskCatalogueFileByDialog(owner, QStringLiteral("Open Catalogue"), ExampleCataloguesFolder());
      }),
      ui(std::make_unique<Ui::TMainForm>()),
      catalogueFile_(catalogueFile.isEmpty() ? QString() : QFileInfo(catalogueFile).absoluteFilePath())
{
    // The design font before the controls exist, so that each is laid out once, in that font.
    setFont(DesignFont(11));
    ui->setupUi(this);
    // Captions hold a catalogue's text too.
    ShowLabelsAsPlainText(this);
    AutoSizeLabels(this);
    // Set here rather than in the layout file, which would load each through the SVG engine.
    ui->Button1->setIcon(BakedIcon(QStringLiteral(":/icons/previous.svg")));
    ui->Button2->setIcon(BakedIcon(QStringLiteral(":/icons/next.svg")));
    ui->Button3->setIcon(BakedIcon(QStringLiteral(":/icons/about.svg")));
    ui->Button4->setIcon(BakedIcon(QStringLiteral(":/icons/close.svg")));
    ui->Button5->setIcon(BakedIcon(QStringLiteral(":/icons/calculate.svg")));

    ui->SpinEdit1->MinValue = TTerms().MinPages();
    ui->SpinEdit1->MaxValue = TTerms().MaxPages();
    ui->SpinEdit1->Increment = 1;

    Bind(this, ui->Button1, &QPushButton::clicked, &TMainForm::Button1Click);
    Bind(this, ui->Button2, &QPushButton::clicked, &TMainForm::Button2Click);
    Bind(this, ui->Button3, &QPushButton::clicked, &TMainForm::Button3Click);
    Bind(this, ui->Button4, &QPushButton::clicked, &TMainForm::Button4Click);
    Bind(this, ui->Button5, &QPushButton::clicked, &TMainForm::Button5Click);
    // These controls already enter program code through Application->Dispatch.
    ui->SpinEdit1->OnChange = [this](QObject* Sender) { SpinEdit1Change(Sender); };
    ui->SpinButton1->OnUpClick = [this](QObject* Sender) { SpinButton1UpClick(Sender); };
    ui->SpinButton1->OnDownClick = [this](QObject* Sender) { SpinButton1DownClick(Sender); };
    // Up and Down in the price step it as its arrows do, through the arrows themselves.
    ui->Edit14->Arrows = ui->SpinButton1;
    ui->Edit14->ReadValue = [] { return CurrentTotal; };
    // Shown by the Compare window too, which types there as the user types here.
    connect(ui->Edit14, &QLineEdit::textEdited, this, &TMainForm::PriceTyped);
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };

    // The edit fields keep their own context menus; the background, the panels, the captions
    // and the buttons show this one.
    auto* compareFormats = new QAction(QStringLiteral("Compare Formats\u2026"), this);
    compareFormats->setObjectName(QStringLiteral("CompareFormatsAction"));
    compareFormats->setShortcut(QKeySequence(Qt::Key_F3));
    // Its key, F4's, F5's, Ctrl+O's, Ctrl+N's and Ctrl+E's work in every window of the program,
    // which each add them (WindowActions): a window's shortcut, unlike one of the application,
    // waits while a menu is open.
    addAction(compareFormats);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    Bind(this, compareFormats, &QAction::triggered, &TMainForm::CompareFormatsClick);
    auto* authorCopies = new QAction(QStringLiteral("Author Copies\u2026"), this);
    authorCopies->setObjectName(QStringLiteral("AuthorCopiesAction"));
    authorCopies->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(authorCopies);
    Bind(this, authorCopies, &QAction::triggered, &TMainForm::AuthorCopiesClick);
    auto* bookSize = new QAction(QStringLiteral("Book Size\u2026"), this);
    bookSize->setObjectName(QStringLiteral("BookSizeAction"));
    bookSize->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(bookSize);
    Bind(this, bookSize, &QAction::triggered, &TMainForm::BookSizeClick);
    auto* copySplit = new QAction(QStringLiteral("Copy Split"), this);
    copySplit->setObjectName(QStringLiteral("CopySplitAction"));
    addAction(copySplit);
    Bind(this, copySplit, &QAction::triggered, &TMainForm::CopySplitClick);
    auto* openCatalogue = new QAction(QStringLiteral("Open Catalogue\u2026"), this);
    openCatalogue->setObjectName(QStringLiteral("OpenCatalogueAction"));
    openCatalogue->setShortcut(QKeySequence::Open);
    addAction(openCatalogue);
    Bind(this, openCatalogue, &QAction::triggered, &TMainForm::OpenCatalogueClick);
    openCatalogue_ = openCatalogue;
    auto* newCatalogue = new QAction(QStringLiteral("New Catalogue\u2026"), this);
    newCatalogue->setObjectName(QStringLiteral("NewCatalogueAction"));
    newCatalogue->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAction(newCatalogue);
    Bind(this, newCatalogue, &QAction::triggered, &TMainForm::NewCatalogueClick);
    auto* editCatalogue = new QAction(QStringLiteral("Edit Catalogue\u2026"), this);
    editCatalogue->setObjectName(QStringLiteral("EditCatalogueAction"));
    editCatalogue->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addAction(editCatalogue);
    Bind(this, editCatalogue, &QAction::triggered, &TMainForm::EditCatalogueClick);
    windowActions_ = {compareFormats, authorCopies, bookSize, openCatalogue, newCatalogue, editCatalogue};
    QCoreApplication::instance()->installEventFilter(new TWindowKeys(this, windowActions_));
    // Shown before Open Catalogue… while the catalogue has several channels.
    channelMenu_ = new QMenu(QStringLiteral("Sales Channel"), this);
    channelMenu_->setObjectName(QStringLiteral("SalesChannelMenu"));
    channelMenu_->menuAction()->setObjectName(QStringLiteral("SalesChannelAction"));

    ui->Button1->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(QObject* /*Sender*/)
{
    LoadConfig();
    RefreshBook();
}

void TMainForm::LoadConfig()
{
    const bool chosen = !catalogueFile_.isEmpty();
    const QString IniFileName = chosen ? catalogueFile_ : ChangeFileExt(ExeName(), QStringLiteral(".ini"));
    if (!chosen && !QFileInfo(IniFileName).isFile()) {
        MessageDlg(MissingConfigurationText(IniFileName), TMsgDlgType::mtError);
        // A missing configuration is a failure, so the stop reports it in the exit code.
        Halt(1);
    }
    try {
        // A file the user named must be a readable catalogue; the one beside the program is read
        // as it is.
        if (chosen) {
            ReadNamedCatalogue(IniFileName, TNamedIn::CommandLine, Catalogue, FormatSettings);
            ShowUnreadPrices(IniFileName, Catalogue);
        } else {
            TIniFile IniFile(IniFileName);
            ReadCatalogue(IniFile, Catalogue, FormatSettings);
        }
    } catch (const ECatalogueError& e) {
        // Terms the program cannot price by, or no catalogue at all: nothing to show.
        MessageDlg(e.Message, TMsgDlgType::mtError);
        Halt(1);
    } catch (const EStreamError& e) {
        // A file the user named that is not there or cannot be read.
        MessageDlg(e.Message, TMsgDlgType::mtError);
        Halt(1);
    } catch (...) {
        // A bad count stops the reading after the terms, which are shown all the same.
        ShowTerms();
        throw;
    }
    ShowTerms();
}

void TMainForm::ShowTerms()
{
    const TTerms& terms = Catalogue.Terms;
    // Both captions keep their right edges; a long service name or page count is cut short with
    // an ellipsis where its caption would reach past the captions above and below it, or past
    // the panel's edge. The whole caption is then in the tooltip and in the field's name.
    const QString share = terms.Service() + QStringLiteral(" Share");
    ShowCaptionWithin(ui->Label13, terms.Service(), QStringLiteral(" Share"), ui->Label14->x());
    const bool own = terms.Service() == DefaultServiceName();
    SetPlainToolTip(ui->Label13, own ? QString() : Isolated(terms.Service()) + QStringLiteral(" Share"));
    ui->Edit12->setAccessibleName(own ? QString() : share);
    ShowPagesCovered(terms.PagesInBasePrice());

    ui->SpinEdit1->MinValue = terms.MinPages();
    ui->SpinEdit1->MaxValue = terms.MaxPages();
    if (const qint32 pages = ui->SpinEdit1->Value(); pages < terms.MinPages() || pages > terms.MaxPages())
        ui->SpinEdit1->SetValue(pages);
    ShowChannels();
}

void TMainForm::ShowChannels()
{
    delete channelEntries_;
    channelEntries_ = nullptr;
    channelMenu_->clear();
    const int count = ChannelCount(Catalogue);
    channel_ = std::clamp(channel_, 0, count - 1);
    if (count == 1) {
        // The menu and the caption as they have always been; the caption is touched only where
        // a catalogue of several channels changed it.
        removeAction(channelMenu_->menuAction());
        if (ui->Label20->text() != u"Book Pricing") {
            ui->Label20->setText(QStringLiteral("Book Pricing"));
            ui->Label20->setToolTip(QString());
            AutoSizeLabel(ui->Label20);
        }
        return;
    }
    // Checkable entries, one checked at a time, named after their catalogue sections.
    channelEntries_ = new QActionGroup(channelMenu_);
    for (int channel = 0; channel < count; ++channel) {
        QAction* entry = channelMenu_->addAction(MnemonicFree(ChannelCaption(Catalogue, channel)));
        entry->setObjectName(channel == 0 ? QStringLiteral("GeneralChannelAction")
                                          : QStringLiteral("Channel%1Action").arg(channel));
        entry->setCheckable(true);
        channelEntries_->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, entry, channel] {
            Application->Dispatch(entry, [this, channel] { ChooseSalesChannel(channel); });
        });
    }
    if (!actions().contains(channelMenu_->menuAction()))
        insertAction(openCatalogue_, channelMenu_->menuAction());
    ShowChannel();
}

bool TMainForm::SetChannel(int channel)
{
    if (channel == channel_ || channel < 0 || channel >= ChannelCount(Catalogue))
        return false;
    channel_ = channel;
    ShowChannel();
    return true;
}

void TMainForm::ShowChannel()
{
    if (!channelEntries_)
        return;
    channelEntries_->actions().at(channel_)->setChecked(true);
    // Over the split it prices, cut short within its panel; the whole of it in the tooltip.
    QLabel* caption = ui->Label20;
    const QString head = QStringLiteral("Book Pricing: ");
    const QString name = ChannelCaption(Catalogue, channel_);
    const QFontMetrics metrics = caption->fontMetrics();
    const int room = ui->Panel3->geometry().right() + 1 - caption->x() - metrics.horizontalAdvance(head);
    const QString shown = metrics.elidedText(name, Qt::ElideRight, std::max(room, 0));
    caption->setText(head + Isolated(shown));
    caption->setToolTip(shown == name ? QString() : PlainToolTip(head + Isolated(name)));
    AutoSizeLabel(caption);
}

void TMainForm::SayChannel()
{
    Announce(focusWidget() ? focusWidget() : this,
             QStringLiteral("Sales Channel: ") + ChannelCaption(Catalogue, channel_));
}

const TTerms& TMainForm::SalesTerms() const
{
    return ChannelTerms(Catalogue, channel_);
}

void TMainForm::ChooseSalesChannel(int channel)
{
    if (!SetChannel(channel))
        return;
    RefreshPrice();
    SayChannel();
}

void TMainForm::ShowPagesCovered(qint32 pages)
{
    shownCovered_ = pages;
    const QString covered = QStringLiteral(" (> %1)").arg(pages);
    const int panelInside = ui->Panel1->contentsRect().left() + 2;
    const bool cut = ShowCaptionWithin(ui->Label9, QStringLiteral("Price Per Page"), covered, panelInside);
    ui->Label9->setToolTip(cut ? QStringLiteral("Price Per Page") + covered : QString());
    ui->Edit8->setAccessibleName(cut ? QStringLiteral("Price Per Page") + covered : QString());
}

void TMainForm::ShowCharges(const TBook& book, const TPrintCharges& charges)
{
    shownCharges_ = charges;
    const QString base = MoneyText(BasePricePicture, charges.BasePrice, Catalogue.Terms, FormatSettings);
    const QString perPage =
        MoneyText(PricePerPagePicture, charges.PricePerPage, Catalogue.Terms, FormatSettings);
    if (const QString bands = BandsText(book, Catalogue.Terms, FormatSettings); !bands.isEmpty()) {
        ShowFieldText(ui->Edit7, base, bands);
        ShowFieldText(ui->Edit8, perPage, bands);
    } else {
        ShowFieldText(ui->Edit7, base);
        ShowFieldText(ui->Edit8, perPage);
    }
}

void TMainForm::ShowPageRange(const TBook* book, qint32 pages)
{
    QString sentence;
    if (book != nullptr && HasOwnPageRange(*book)) {
        if (const TPageRange range = PageRangeOf(*book, Catalogue.Terms); !range.Holds(pages))
            sentence = FormatRangeText(range);
    }
    if (sentence == (pageRange_ != nullptr ? pageRange_->text() : QString()))
        return;
    if (pageRange_ == nullptr) {
        // Made when first needed, so that a catalogue whose formats print every page count it
        // allows leaves the window as designed. Beside Base Price and Price Per Page, right of
        // their fields, in lines of its own width.
        pageRange_ = new QLabel(ui->Panel1);
        pageRange_->setObjectName(QStringLiteral("PageRangeLabel"));
        pageRange_->setGeometry(195, 199, 66, 48);
        pageRange_->setTextFormat(Qt::PlainText);
        pageRange_->setWordWrap(true);
        pageRange_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    pageRange_->setText(sentence);
    pageRange_->setHidden(sentence.isEmpty());
    if (!formatSpoken_)
        Announce(pageRange_, sentence);
}

QString TMainForm::FormatInWords() const
{
    const QString words = CurrentBookInWords(Catalogue);
    if (pageRange_ == nullptr || pageRange_->text().isEmpty())
        return words;
    return words + QStringLiteral(". ") + pageRange_->text();
}

void TMainForm::RefreshBook()
{
    if (const TBook* book = CurrentBook(Catalogue)) {
        ui->Edit10->setText(QString::number(Catalogue.BookIndex));
        ui->Edit1->setText(book->Quality);
        ui->Edit2->setText(book->Style);
        ui->Edit3->setText(book->Color);
        ui->Edit4->setText(book->PaperColor);
        ui->Edit5->setText(book->PaperWeight);
        ui->Edit6->setText(book->PaperSize);
        ShowCharges(*book, ChargesAt(*book, PageCount(), Catalogue.Terms));
    } else {
        shownCharges_.reset();
        for (QLineEdit* field :
             {ui->Edit10, ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6})
            field->clear();
        for (QLineEdit* field : {ui->Edit7, ui->Edit8})
            ShowFieldText(field, QString());
    }
    RefreshPrice();
}

void TMainForm::RefreshPrice()
{
    const TBook* book = CurrentBook(Catalogue);
    const qint32 pages = PageCount();
    // A page count of another band changes the format's charges; without bands they stay.
    qint32 covered = SalesTerms().PagesInBasePrice();
    if (book != nullptr) {
        const TPrintCharges charges = ChargesAt(*book, pages, SalesTerms());
        if (charges != shownCharges_)
            ShowCharges(*book, charges);
        covered = charges.PagesInBasePrice;
    }
    if (covered != shownCovered_)
        ShowPagesCovered(covered);
    ShowPageRange(book, pages);
    const TSplitTexts texts = SplitTexts(pages, book, CurrentTotal, SalesTerms(), FormatSettings);
    ShowFieldText(ui->Edit9, texts.PrintCost);
    ShowFieldText(ui->Edit11, texts.DistributionFees);
    // Their tips follow in ShowBreakEvenTips.
    ShowFieldText(ui->Edit12, texts.ServiceShare, QString());
    ShowFieldText(ui->Edit13, texts.YourMake, QString());
    const std::optional<TDecimal>& tax = SalesTerms().SalesTax();
    ShowFieldText(
        ui->Edit14, texts.SalePrice,
        tax ? QStringLiteral("Includes a sales tax of %1 %: %2").arg(tax->PercentText(), texts.SalesTax)
            : QString());
    ShowBreakEvenTips();
    Q_EMIT Refreshed();
}

void TMainForm::ShowBreakEvenTips()
{
    QString tip;
    if (const TBook* book = CurrentBook(Catalogue)) {
        const qint32 pages = PageCount();
        tip = QStringLiteral("Break-even price at %1 pages: %2")
                  .arg(pages)
                  .arg(PriceSearchText(BreakEvenPrice(pages, *book, SalesTerms()), SalesTerms(),
                                       FormatSettings));
    }
    ShowFieldTip(ui->Edit12, tip);
    ShowFieldTip(ui->Edit13, tip);
}

qint32 TMainForm::PageCount() const
{
    return ui->SpinEdit1->Value();
}

QString TMainForm::PageCountCaption() const
{
    return QString(ui->Label10->text()).remove(u'&');
}

double TMainForm::Price() const
{
    return CurrentTotal;
}

QString TMainForm::PageCountText() const
{
    return ui->SpinEdit1->text();
}

void TMainForm::TypePageCount(const QString& text)
{
    ui->SpinEdit1->setText(text);
}

void TMainForm::EnterPageCount(qint32 pages)
{
    ui->SpinEdit1->SetValue(pages);
}

QString TMainForm::PriceText() const
{
    return ui->Edit14->text();
}

void TMainForm::TypePrice(const QString& text)
{
    ui->Edit14->setText(text);
}

const TCatalogue& TMainForm::Formats() const
{
    return Catalogue;
}

void TMainForm::ReplaceFormats(TCatalogue formats)
{
    Catalogue = std::move(formats);
    channel_ = 0;
    // The windows that follow this one take the new catalogue before anything refreshes: the new
    // range may move the page count, which refreshes at once.
    Q_EMIT FormatsReplaced();
    ShowTerms();
    RefreshBook();
}

qint32 TMainForm::CurrentFormat() const
{
    return Catalogue.BookIndex;
}

void TMainForm::ShowFormat(qint32 format, int channel)
{
    const bool chosen = SetChannel(channel);
    Catalogue.BookIndex = format;
    RefreshBook();
    if (chosen)
        SayChannel();
}

QColor TMainForm::AmountColour(TAmount amount) const
{
    const std::array<const QLineEdit*, 5> fields{ui->Edit9, ui->Edit11, ui->Edit12, ui->Edit13, ui->Edit14};
    return fields[static_cast<std::size_t>(amount)]->palette().color(QPalette::Text);
}

void TMainForm::CompareFormatsClick(QObject* /*Sender*/)
{
    if (!compareForm_)
        compareForm_ = new TCompareForm(this);
    compareForm_->Open();
}

void TMainForm::AuthorCopiesClick(QObject* /*Sender*/)
{
    if (!authorCopiesForm_)
        authorCopiesForm_ = new TAuthorCopiesForm(this);
    authorCopiesForm_->Open();
}

void TMainForm::BookSizeClick(QObject* /*Sender*/)
{
    if (!bookSizeForm_)
        bookSizeForm_ = new TBookSizeForm(this);
    bookSizeForm_->Open();
}

void TMainForm::CopySplitClick(QObject* /*Sender*/)
{
    // Caption and amount a line, tab between, as a spreadsheet pastes them into two columns.
    const std::array<std::pair<const QLabel*, const QLineEdit*>, 5> amounts{{{ui->Label11, ui->Edit9},
                                                                             {ui->Label14, ui->Edit11},
                                                                             {ui->Label13, ui->Edit12},
                                                                             {ui->Label15, ui->Edit13},
                                                                             {ui->Label21, ui->Edit14}}};
    QString text;
    for (const auto& [caption, field] : amounts) {
        // The whole caption, also where the label shows a service's long name cut short: the
        // field's name where it has one (the service's own text, neither isolated nor escaped).
        const QString shown = field->accessibleName().isEmpty() ? QString(caption->text()).remove(u'&')
                                                                : field->accessibleName();
        text += shown + u'\t' + field->text() + u'\n';
    }
    if (SalesTerms().HasTax())
        text += QStringLiteral("Sales Tax\t")
                + SplitTexts(PageCount(), CurrentBook(Catalogue), CurrentTotal, SalesTerms(), FormatSettings)
                      .SalesTax
                + u'\n';
    if (ChannelCount(Catalogue) > 1)
        text += QStringLiteral("Sales Channel\t") + ChannelCaption(Catalogue, channel_) + u'\n';
    QGuiApplication::clipboard()->setText(text);
}

void TMainForm::OpenCatalogueClick(QObject* /*Sender*/)
{
    // Over the window Ctrl+O was pressed in, which has the keyboard again afterwards.
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    const QString fileName = AskCatalogueFileName ? AskCatalogueFileName(owner) : QString();
    if (!fileName.isEmpty())
        OpenCatalogueFile(fileName);
}

void TMainForm::NewCatalogueClick(QObject* /*Sender*/)
{
    NewCatalogue(this);
}

void TMainForm::EditCatalogueClick(QObject* /*Sender*/)
{
    EditCatalogue(CatalogueFile());
}

void TMainForm::EditCatalogue(const QString& fileName)
{
    EditCatalogueFile(this, fileName);
}

namespace {

// The catalogue file read whole, with progress over `owner`, before anything changes: a file that
// cannot be used leaves the windows as they were, and so does Cancel.
TCatalogue ReadWithProgress(QWidget* owner, const QString& fileName)
{
    TProgressDialog progress(owner, ReadingCatalogueText(fileName));
    return ReadCatalogueFile(fileName, FormatSettings, progress.Part());
}

QWidget* ActiveWindowOr(QWidget* window)
{
    return QApplication::activeWindow() ? QApplication::activeWindow() : window;
}

} // namespace

void TMainForm::OpenCatalogueFile(const QString& fileName)
{
    QWidget* owner = ActiveWindowOr(this);
    Application->Dispatch(owner, [&] {
        TCatalogue formats = ReadWithProgress(owner, fileName);
        ShowUnreadPrices(fileName, formats);
        formats.BookIndex = 0;
        catalogueFile_ = QFileInfo(fileName).absoluteFilePath();
        ReplaceFormats(std::move(formats));
    });
}

void TMainForm::AddCatalogueToCompare(const QString& fileName)
{
    Application->Dispatch(ActiveWindowOr(this), [&] {
        if (!compareForm_)
            compareForm_ = new TCompareForm(this);
        compareForm_->Open();
        compareForm_->AddCatalogueFile(fileName);
    });
}

void TMainForm::CatalogueSaved(const QString& fileName)
{
    QWidget* owner = ActiveWindowOr(this);
    Application->Dispatch(owner, [&] {
        const bool main = SameFile(CatalogueFile(), fileName);
        const bool beside = compareForm_ && compareForm_->ShowsBeside(fileName);
        if (!main && !beside)
            return;
        TCatalogue formats = ReadWithProgress(owner, fileName);
        ShowUnreadPrices(fileName, formats);
        if (beside)
            // Refused before anything changes where it cannot be shown beside the main catalogue,
            // which, when read from the same file, is in the same currency.
            compareForm_->CatalogueReread(fileName, formats);
        if (main) {
            formats.BookIndex = Catalogue.BookIndex < ShownCount(formats) ? Catalogue.BookIndex : 0;
            const int channel = channel_;
            ReplaceFormats(std::move(formats));
            // And the sales channel priced under, where the catalogue still has it.
            if (SetChannel(channel))
                RefreshPrice();
        }
    });
}

QString ExampleCataloguesFolder()
{
    const QDir program = QFileInfo(ExeName()).absoluteDir();
    for (const QString& place : {QStringLiteral("catalogues"), QStringLiteral(VOPRA_INSTALLED_CATALOGUES)}) {
        const QString folder = QDir::cleanPath(program.filePath(place));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QString ReadingCatalogueText(const QString& fileName)
{
    return QStringLiteral("Reading %1\u2026").arg(Isolated(QFileInfo(fileName).fileName()));
}

void ShowUnreadPrices(const QString& fileName, const TCatalogue& catalogue)
{
    if (const QString text = UnreadPricesText(fileName, catalogue); !text.isEmpty())
        MessageDlg(text, TMsgDlgType::mtWarning);
}

QString AskCatalogueFileByDialog(QWidget* parent, const QString& title, const QString& folder)
{
    return AskFileToRead(parent, title, QStringLiteral("Catalogue files (*.ini);;All files (*)"), folder);
}

void TMainForm::Button1Click(QObject* /*Sender*/)
{
    PreviousBook(Catalogue);
    {
        const QScopedValueRollback<bool> spoken(formatSpoken_, true);
        RefreshBook();
    }
    Announce(ui->Button1, FormatInWords());
}

void TMainForm::Button2Click(QObject* /*Sender*/)
{
    NextBook(Catalogue);
    {
        const QScopedValueRollback<bool> spoken(formatSpoken_, true);
        RefreshBook();
    }
    Announce(ui->Button2, FormatInWords());
}

void TMainForm::Button3Click(QObject* /*Sender*/)
{
    AboutForm->ShowModal();
}

void TMainForm::Button4Click(QObject* /*Sender*/)
{
    close();
}

void TMainForm::Button5Click(QObject* /*Sender*/)
{
    CurrentTotal = TakeTypedPrice(ui->Edit14->text(), Catalogue.Terms, FormatSettings);
    RefreshPrice();
}

QString TMainForm::CatalogueFile() const
{
    return catalogueFile_.isEmpty() ? ChangeFileExt(ExeName(), QStringLiteral(".ini")) : catalogueFile_;
}

void TMainForm::TakePrice(double price, qint32 format, int channel)
{
    const bool chosen = SetChannel(channel);
    CurrentTotal = price;
    if (format >= 0) {
        Catalogue.BookIndex = format;
        RefreshBook();
    } else {
        RefreshPrice();
    }
    ui->Edit14->NotifyValueChanged();
    if (chosen)
        SayChannel();
}

void TMainForm::SpinButton1UpClick(QObject* /*Sender*/)
{
    CurrentTotal = StepUp(CurrentTotal);
    RefreshPrice();
    ui->Edit14->NotifyValueChanged();
}

void TMainForm::SpinButton1DownClick(QObject* /*Sender*/)
{
    CurrentTotal = StepDown(CurrentTotal);
    RefreshPrice();
    ui->Edit14->NotifyValueChanged();
}

void TMainForm::SpinEdit1Change(QObject* /*Sender*/)
{
    RefreshPrice();
}

} // namespace vopra
