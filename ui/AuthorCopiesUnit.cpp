/*
 * Turns five typed inputs into cost and earnings figures and keeps them in step with the main
 * window. A field's text goes through TakeInput, which parses it into inputs_, rewrites the inputs
 * from there and calls Refresh. Refresh reads the format, pages, price and terms from the main
 * window anew, computes the figures and fills the read-only fields; the main window's Refreshed
 * signal ends in the same method while this window is visible. Figures therefore come from the
 * last accepted values, not from text still being typed or refused. typed_ tracks which fields
 * hold such text, and Refresh needs it, so it must exist before the first Refresh.
 */
#include "ui/AuthorCopiesUnit.h"

#include "catalogue/Catalogue.h"
#include "platform/Isolate.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PlainText.h"
#include "platform/widgets/WindowPlacement.h"
#include "pricing/Money.h"
#include "ui/FormatInWords.h"
#include "ui/MainUnit.h"
#include "ui/TypedInputs.h"
#include "ui_AuthorCopiesUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace vopra {

TAuthorCopiesForm::TAuthorCopiesForm(TMainForm* mainForm)
    : TForm(mainForm),
      ui(std::make_unique<Ui::TAuthorCopiesForm>()),
      mainForm_(mainForm),
      placement_(new TWindowPlacement(this))
{
    ReportPanelsAsGroupings();
    setFont(DesignFont(11));
    ui->setupUi(this);
    ui->CloseButton->setIcon(BakedIcon(QStringLiteral(":/icons/close.svg")));
    // typed_ is still null here. ShowInputs does not use it, but Refresh does, so the figures wait
    // for Open.
    ShowInputs();

    Bind(this, mainForm, &TMainForm::Refreshed, &TAuthorCopiesForm::MainFormRefreshed);
    Bind(this, mainForm, &TMainForm::FormatsReplaced, &TAuthorCopiesForm::MainFormFormatsReplaced);
    typed_ = std::make_unique<TTypedInputs>(InputEdits(), [this](QLineEdit* edit) { TakeInput(edit); });
    for (QLineEdit* edit : InputEdits())
        Bind(this, edit, &QLineEdit::returnPressed, &TAuthorCopiesForm::InputEditEnter);
    Bind(this, ui->CopyButton, &QPushButton::clicked, &TAuthorCopiesForm::CopyButtonClick);
    Bind(this, ui->CloseButton, &QPushButton::clicked, &TAuthorCopiesForm::CloseButtonClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    addActions(mainForm->WindowActions());
}

TAuthorCopiesForm::~TAuthorCopiesForm() = default;

QList<QLineEdit*> TAuthorCopiesForm::InputEdits() const
{
    return {ui->CopiesEdit, ui->ShippingEdit, ui->HandSaleEdit, ui->FeeRateEdit, ui->FeePerSaleEdit};
}

// The order must match the list of texts at the end of Refresh, since ShowFigures gets the two
// lists side by side, ten entries each.
QList<QLineEdit*> TAuthorCopiesForm::FigureEdits() const
{
    return {ui->PrintCostEdit,     ui->OrderCostEdit,    ui->CostPerCopyEdit,   ui->FeesPerSaleEdit,
            ui->TaxPerSaleEdit,    ui->KeptPerSaleEdit,  ui->ProfitPerCopyEdit, ui->ProfitOnOrderEdit,
            ui->CopiesToCoverEdit, ui->ThroughStoresEdit};
}

void TAuthorCopiesForm::Open()
{
    if (!isVisible()) {
        Refresh();
        // The larger of hint and present size in each direction: a hint of 400 by 500 and a size
        // of 450 by 480 give 450 by 500.
        placement_->PlaceBeside(mainForm_, sizeHint().expandedTo(size()));
        show();
        // On the first field with its text selected, as Tab leaves a field: typing replaces it,
        // and a screen reader reads all of it.
        ui->CopiesEdit->setFocus(Qt::TabFocusReason);
        ui->CopiesEdit->selectAll();
    }
    raise();
    activateWindow();
}

void TAuthorCopiesForm::MainFormRefreshed(QObject* /*Sender*/)
{
    // Hidden, the window catches up as it opens.
    if (isVisible())
        Refresh();
}

void TAuthorCopiesForm::MainFormFormatsReplaced(QObject* /*Sender*/)
{
    // The amounts keep their cents and take the new catalogue's currency.
    typed_->Clear();
    // Rewrites the inputs only; the figures are recomputed when Refreshed arrives.
    ShowInputs();
}

void TAuthorCopiesForm::ShowInputs()
{
    // These are the terms TakeInput parses amounts with, so an amount is written and read by the
    // same rules.
    const TTerms& terms = mainForm_->Formats().Terms;
    ui->CopiesEdit->setText(QString::number(inputs_.Copies));
    ShowFieldText(ui->ShippingEdit, AmountText(inputs_.ShippingCents, terms, FormatSettings));
    ShowFieldText(ui->HandSaleEdit, AmountText(inputs_.HandSaleCents, terms, FormatSettings));
    ui->FeeRateEdit->setText(FeeRateText(inputs_.FeeRateHundredths, FormatSettings));
    ShowFieldText(ui->FeePerSaleEdit, AmountText(inputs_.FeePerSaleCents, terms, FormatSettings));
}

// Parses one field into inputs_. Whether the text is accepted or refused, all five fields are then
// rewritten from inputs_; the figures are recomputed only on success, as a refusal changes no
// value.
void TAuthorCopiesForm::TakeInput(QLineEdit* edit)
{
    typed_->Taken(edit);
    const TTerms& terms = mainForm_->Formats().Terms;
    const QString text = edit->text();
    try {
        if (edit == ui->CopiesEdit) {
            inputs_.Copies = TakeCopies(text);
        } else if (edit == ui->FeeRateEdit) {
            inputs_.FeeRateHundredths = TakeFeeRate(text, FormatSettings);
        } else {
            const qint64 cents = TakeHandAmount(text, CaptionOf(edit), terms, FormatSettings);
            if (edit == ui->ShippingEdit) {
                inputs_.ShippingCents = cents;
            } else if (edit == ui->HandSaleEdit) {
                inputs_.HandSaleCents = cents;
                // Reached only once the amount has parsed, so a refused price leaves the field
                // following the Book Price.
                handSaleTyped_ = true;
            } else {
                inputs_.FeePerSaleCents = cents;
            }
        }
    } catch (...) {
        // The last value stays, and the field shows it again.
        ShowInputs();
        throw;
    }
    ShowInputs();
    Refresh();
}

void TAuthorCopiesForm::InputEditEnter(QObject* Sender)
{
    // Only what was typed: Enter in the hand-sale price as it follows the Book Price does not make
    // it the user's own.
    auto* edit = static_cast<QLineEdit*>(Sender);
    if (typed_->Typed(edit))
        TakeInput(edit);
}

void TAuthorCopiesForm::Refresh()
{
    const TCatalogue& catalogue = mainForm_->Formats();
    // Through stores under the main window's channel, which the caption names where there are
    // several.
    const TTerms& terms = mainForm_->SalesTerms();
    const bool channels = ChannelCount(catalogue) > 1;
    const QString channel = channels ? ChannelCaption(catalogue, mainForm_->SalesChannel()) : QString();
    const auto through = [channels](const QString& name) {
        return channels ? QStringLiteral("Through Stores (%1)").arg(name) : QStringLiteral("Through Stores");
    };
    // The accessible name holds the caption as composed, while the label's text has been altered
    // for display, so the name is what tells whether the channel changed.
    if (ui->ThroughStoresEdit->accessibleName() != through(channel)) {
        // The channel's name is text from a file.
        ui->ThroughStoresLabel->setTextFormat(Qt::PlainText);
        ui->ThroughStoresLabel->setText(through(MnemonicFree(Isolated(channel))));
        ui->ThroughStoresEdit->setAccessibleName(through(channel));
    }
    const qint32 pages = mainForm_->PageCount();
    const double price = mainForm_->Price();
    if (!handSaleTyped_) {
        inputs_.HandSaleCents = HandSaleFollowing(price);
        // A price half typed stays in the field, although the value behind it already follows the
        // Book Price.
        if (!typed_->Typed(ui->HandSaleEdit))
            ShowFieldText(ui->HandSaleEdit, AmountText(inputs_.HandSaleCents, terms, FormatSettings));
    }
    // Null when the main window has no current format; an empty TBook then stands in for the
    // calculation.
    const TBook* book = BookAt(catalogue, mainForm_->CurrentFormat());
    ui->InputsLabel->setText(QStringLiteral("%1 at %2 pages and a Book Price of %3")
                                 .arg(FormatInWords(book), QString::number(pages),
                                      MoneyText(SplitPicture, price, terms, FormatSettings)));
    TAuthorCopiesTexts texts =
        AuthorCopiesTexts(AuthorCopies(inputs_, pages, book ? *book : TBook(), price, terms), inputs_.Copies,
                          terms, FormatSettings);
    if (!book) {
        // Without a format only what the hand sale keeps has a value.
        for (QString* text :
             {&texts.PrintCostPerCopy, &texts.OrderCost, &texts.CostPerCopy, &texts.ProfitPerCopy,
              &texts.ProfitOnOrder, &texts.CopiesToCover, &texts.ThroughStores})
            text->clear();
    }
    ui->FiguresBoxLayout->setRowVisible(ui->TaxPerSaleEdit, terms.HasTax());
    const QStringList shown{texts.PrintCostPerCopy, texts.OrderCost,     texts.CostPerCopy,
                            texts.FeesPerSale,      texts.TaxPerSale,    texts.KeptPerSale,
                            texts.ProfitPerCopy,    texts.ProfitOnOrder, texts.CopiesToCover,
                            texts.ThroughStores};
    ShowFigures(this, FigureEdits(), shown);
}

void TAuthorCopiesForm::CopyButtonClick(QObject* /*Sender*/)
{
    // Takes pending text first, so that the copied figures belong to the copied inputs. If a text
    // is refused, the exception leaves the clipboard as it was.
    typed_->TakeTyped();
    // Caption and value a line, tab between, as a spreadsheet pastes them into two columns.
    QString text;
    // Inputs first, then figures: fifteen lines, or fourteen where there is no tax.
    for (const QLineEdit* edit : InputEdits() + FigureEdits()) {
        if (edit == ui->TaxPerSaleEdit && !mainForm_->Formats().Terms.HasTax())
            continue;
        text += CaptionOf(edit) + u'\t' + edit->text() + u'\n';
    }
    QGuiApplication::clipboard()->setText(text);
}

void TAuthorCopiesForm::CloseButtonClick(QObject* /*Sender*/)
{
    close();
}

} // namespace vopra
