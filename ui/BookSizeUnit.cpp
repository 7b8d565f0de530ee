#include "ui/BookSizeUnit.h"

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/WindowPlacement.h"
#include "pricing/BookSize.h"
#include "pricing/PriceSplit.h"
#include "ui/FormatInWords.h"
#include "ui/MainUnit.h"
#include "ui/TypedInputs.h"
#include "ui_BookSizeUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <algorithm>

namespace vopra {

TBookSizeForm::TBookSizeForm(TMainForm* mainForm)
    : TForm(mainForm),
      ui(std::make_unique<Ui::TBookSizeForm>()),
      mainForm_(mainForm),
      wordsPerPage_(BaseWordsPerPage),
      placement_(new TWindowPlacement(this))
{
    ReportPanelsAsGroupings();
    setFont(DesignFont(11));
    ui->setupUi(this);
    ui->CloseButton->setIcon(BakedIcon(QStringLiteral(":/icons/close.svg")));
    // Both boxes' captions as wide as the widest, so that their fields line up.
    const QList<QLabel*> captions{ui->WordCountLabel,  ui->WordsPerPageLabel, ui->EstimatedPagesLabel,
                                  ui->TrimSizeLabel,   ui->SpineWidthLabel,   ui->CoverWidthLabel,
                                  ui->CoverHeightLabel};
    int captionWidth = 0;
    for (const QLabel* caption : captions)
        captionWidth = std::max(captionWidth, caption->sizeHint().width());
    for (QLabel* caption : captions) {
        caption->setMinimumWidth(captionWidth);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ShowInputs();

    Bind(this, mainForm, &TMainForm::Refreshed, &TBookSizeForm::MainFormRefreshed);
    typed_ = std::make_unique<TTypedInputs>(InputEdits(), [this](QLineEdit* edit) { TakeInput(edit); });
    for (QLineEdit* edit : InputEdits())
        Bind(this, edit, &QLineEdit::returnPressed, &TBookSizeForm::InputEditEnter);
    connect(ui->WordCountEdit, &QLineEdit::textEdited, this, [this] { ShowUsePages(); });
    Bind(this, ui->UsePagesButton, &QPushButton::clicked, &TBookSizeForm::UsePagesButtonClick);
    Bind(this, ui->CopyButton, &QPushButton::clicked, &TBookSizeForm::CopyButtonClick);
    Bind(this, ui->CloseButton, &QPushButton::clicked, &TBookSizeForm::CloseButtonClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    addActions(mainForm->WindowActions());
}

TBookSizeForm::~TBookSizeForm() = default;

QList<QLineEdit*> TBookSizeForm::InputEdits() const
{
    return {ui->WordCountEdit, ui->WordsPerPageEdit};
}

QList<QLineEdit*> TBookSizeForm::FigureEdits() const
{
    return {ui->EstimatedPagesEdit, ui->TrimSizeEdit, ui->SpineWidthEdit, ui->CoverWidthEdit,
            ui->CoverHeightEdit};
}

void TBookSizeForm::Open()
{
    if (!isVisible()) {
        Refresh();
        placement_->PlaceBeside(mainForm_, sizeHint().expandedTo(size()));
        show();
        // On the first field with its text selected, as Tab leaves a field: typing replaces it,
        // and a screen reader reads all of it.
        ui->WordCountEdit->setFocus(Qt::TabFocusReason);
        ui->WordCountEdit->selectAll();
    }
    raise();
    activateWindow();
}

void TBookSizeForm::MainFormRefreshed(QObject* /*Sender*/)
{
    // Hidden, the window catches up as it opens. A new catalogue comes with a refresh too.
    if (isVisible())
        Refresh();
}

void TBookSizeForm::ShowInputs()
{
    ui->WordCountEdit->setText(wordCount_ ? QString::number(*wordCount_) : QString());
    ui->WordsPerPageEdit->setText(QString::number(wordsPerPage_));
}

void TBookSizeForm::TakeInput(QLineEdit* edit)
{
    typed_->Taken(edit);
    const QString text = edit->text();
    // Emptied, either field is as at first: no word count, the format's words per page.
    const bool emptied = text.trimmed().isEmpty();
    try {
        if (edit == ui->WordCountEdit) {
            wordCount_ = emptied ? std::nullopt : std::optional(TakeWordCount(text));
        } else {
            if (!emptied)
                wordsPerPage_ = TakeWordsPerPage(text);
            wordsPerPageTyped_ = !emptied;
        }
    } catch (...) {
        // The last value stays, and the field shows it again.
        ShowInputs();
        throw;
    }
    ShowInputs();
    Refresh();
}

void TBookSizeForm::InputEditEnter(QObject* Sender)
{
    // Only what was typed: Enter in a field that shows a value already does not make the format's
    // words per page the user's own.
    auto* edit = static_cast<QLineEdit*>(Sender);
    if (typed_->Typed(edit))
        TakeInput(edit);
}

void TBookSizeForm::ShowUsePages()
{
    // Also for a word count typed and not yet taken, which the button takes first.
    ui->UsePagesButton->setEnabled(wordCount_.has_value() || !ui->WordCountEdit->text().trimmed().isEmpty());
}

std::optional<qint32> TBookSizeForm::Estimate() const
{
    if (!wordCount_)
        return std::nullopt;
    return EstimatedPages(*wordCount_, wordsPerPage_);
}

void TBookSizeForm::Refresh()
{
    const TCatalogue& catalogue = mainForm_->Formats();
    const TBook* book = BookAt(catalogue, mainForm_->CurrentFormat());
    static const TBook noFormat;
    const TBook& format = book ? *book : noFormat;
    const qint32 pages = mainForm_->PageCount();
    ui->InputsLabel->setText(
        QStringLiteral("%1 at %2 pages").arg(FormatInWords(book), QString::number(pages)));
    if (!wordsPerPageTyped_) {
        wordsPerPage_ = DefaultWordsPerPage(format);
        if (!typed_->Typed(ui->WordsPerPageEdit))
            ui->WordsPerPageEdit->setText(QString::number(wordsPerPage_));
    }
    const std::optional<qint32> estimate = Estimate();
    const TPageRange range = PageRangeOf(format, catalogue.Terms);
    ShowUsePages();
    // Without a format there is no size to tell, nor a key it lacks.
    const TTerms& terms = catalogue.Terms;
    const TBookSizeTexts sizes =
        book ? BookSizeTexts(BookSize(*book, catalogue.Sizes, pages, {terms.MinPages(), terms.MaxPages()}),
                             mainForm_->PageCountCaption(), FormatSettings)
             : TBookSizeTexts();
    const QStringList shown{estimate ? EstimatedPagesText(*estimate, range.Min, range.Max) : QString(),
                            sizes.TrimSize, sizes.SpineWidth, sizes.CoverWidth, sizes.CoverHeight};
    ShowFigures(this, FigureEdits(), shown);
}

void TBookSizeForm::UsePagesButtonClick(QObject* /*Sender*/)
{
    typed_->TakeTyped();
    if (const std::optional<qint32> estimate = Estimate())
        mainForm_->EnterPageCount(*estimate);
}

void TBookSizeForm::CopyButtonClick(QObject* /*Sender*/)
{
    typed_->TakeTyped();
    // Caption and value a line, tab between, as a spreadsheet pastes them into two columns; the
    // pages the sizes are for first. A field without a value (no word count yet, no format) is
    // left out.
    QString text = mainForm_->PageCountCaption() + u'\t' + QString::number(mainForm_->PageCount()) + u'\n';
    for (const QLineEdit* edit : InputEdits() + FigureEdits()) {
        if (!edit->text().isEmpty())
            text += CaptionOf(edit) + u'\t' + edit->text() + u'\n';
    }
    QGuiApplication::clipboard()->setText(text);
}

void TBookSizeForm::CloseButtonClick(QObject* /*Sender*/)
{
    close();
}

} // namespace vopra
