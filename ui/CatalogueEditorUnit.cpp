/*
 * Edits one catalogue as a document held in edit_: the General and Channel keys in line edits
 * listed in fields_, the formats in a table over model_. An edit goes through Change, which alters
 * the document, pushes its states before and after onto undo_, and calls ShowAll to redraw the
 * window from the document. Undo and redo put a stored document back and redraw the same way, so
 * widgets never need an inverse of an edit. Saving is refused while edit_ reports a problem; a
 * successful save marks the undo stack clean, which is what IsModified looks at. Code that depends
 * on the document being complete calls TakeCell first, because text in an open cell editor is not
 * in the document yet.
 */
#include "ui/CatalogueEditorUnit.h"

#include "catalogue/CompareSources.h"
#include "catalogue/ConfigLoader.h"
#include "platform/FormatSettings.h"
#include "platform/IniSyntax.h"
#include "platform/VersionInfo.h"
#include "platform/WholeFile.h"
#include "platform/widgets/Accessibility.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/PlainText.h"
#include "platform/widgets/WindowPlacement.h"
#include "pricing/TakenInput.h"
#include "ui/CatalogueFormatsModel.h"
#include "ui/MainUnit.h"
#include "ui_CatalogueEditorUnit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace vopra {

namespace {

const QString EditorCaption = QStringLiteral("Catalogue Editor");
// The name Save suggests for a new catalogue.
const QString SuggestedName = QStringLiteral("catalogue.ini");

// One change of the catalogue: its document before and after. Typing in a field merges into the
// command of that field's round until the field is left.
class TDocumentCommand : public QUndoCommand {
public:
    TDocumentCommand(TCatalogueEditorForm* form, TIniDocument before, TIniDocument after, QString merge,
                     int round)
        : form_(form),
          before_(std::move(before)),
          after_(std::move(after)),
          merge_(std::move(merge)),
          round_(round)
    {}

    // QUndoStack offers a new command to mergeWith only when both ids are equal and not -1. One
    // shared id lets mergeWith decide, and makes its static_cast valid.
    int id() const override { return 1; }
    // Joins the next command to this one when both come from the same field in the same round.
    // Typing "12" into an empty field makes "1", then "12": the first command keeps its empty
    // state before and takes over the "12" after, so one Undo empties the field.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const TDocumentCommand*>(other);
        if (merge_.isEmpty() || next->merge_ != merge_ || next->round_ != round_)
            return false;
        after_ = next->after_;
        // Typed back to what it was: nothing is left to undo.
        setObsolete(after_.Bytes() == before_.Bytes());
        return true;
    }
    void undo() override { form_->ShowDocument(before_); }
    void redo() override
    {
        // Pushed once the change is made already.
        if (made_) {
            made_ = false;
            return;
        }
        form_->ShowDocument(after_);
    }

private:
    // Not owned: the stack that holds the command is a child of this form.
    TCatalogueEditorForm* form_;
    // Whole documents rather than differences, so one class serves typing, channels and formats
    // alike.
    TIniDocument before_;
    TIniDocument after_;
    // Section and key of the field typed in, joined by a slash; empty for a change that must stay
    // an undo step of its own.
    QString merge_;
    int round_;
    // True until the redo() that QUndoStack::push calls itself. Without it the push would redraw
    // the window for a change that Change is about to show anyway.
    bool made_ = true;
};

QIcon ProblemIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

// Shows on `edit` whether its text is refused: a warning icon at its end, the reader's message
// as its tooltip and its description to screen readers; else `tip` as its tooltip.
void ShowFieldProblem(QLineEdit* edit, const std::optional<TCatalogueProblem>& problem, const QString& tip)
{
    // The icon's action is made once for a field and remembered in this property. Accepted text
    // takes it off the field without deleting it, so the next refusal puts the same one back; as
    // the field's child it goes with the field.
    static const char* const MarkProperty = "problemMark";
    auto* mark = edit->property(MarkProperty).value<QAction*>();
    if (problem) {
        if (!mark) {
            mark = new QAction(ProblemIcon(), QStringLiteral("Refused"), edit);
            mark->setObjectName(QStringLiteral("ProblemMark"));
            edit->setProperty(MarkProperty, QVariant::fromValue(mark));
        }
        if (!edit->actions().contains(mark))
            edit->addAction(mark, QLineEdit::TrailingPosition);
        mark->setToolTip(PlainToolTip(problem->Message));
        if (edit->toolTip() != PlainToolTip(problem->Message))
            edit->setToolTip(PlainToolTip(problem->Message));
        if (edit->accessibleDescription() != problem->Message)
            edit->setAccessibleDescription(problem->Message);
        return;
    }
    if (mark && edit->actions().contains(mark))
        edit->removeAction(mark);
    SetPlainToolTip(edit, tip);
}

// The platform's standard Redo may be only one of the two combinations the window's own action
// accepts, so both are tested by name. Keep them in step with the shortcuts set in the
// constructor.
bool IsUndoOrRedo(const QKeyEvent* key)
{
    const QKeyCombination combination = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
           || combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
           || combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

// Qt replaces "[*]" in a title by the mark for unsaved changes and shows a doubled one as it is
// written. A file named "a[*].ini" gives "Catalogue Editor - a[*][*].ini[*]", where only the last
// one is the mark's place.
QString EditorWindowTitle(const QString& fileName)
{
    return EditorCaption + QStringLiteral(" - ")
           + QString(fileName).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"))
           + QStringLiteral("[*]");
}

// Builds the window around the given document. The two dialog functions read isNew_ and edit_ when
// called, not here, so they follow a later Save As and may be set before those members are.
TCatalogueEditorForm::TCatalogueEditorForm(TMainForm* mainForm, TCatalogueEdit edit, bool isNew)
    : TForm(mainForm),
      AskSaveFileName([this](QWidget* parent, const QString& name) {
          // Beside the file edited; a new one among the example catalogues, before another
          // folder is used.
          return AskFileToWrite(parent, QStringLiteral("Save Catalogue As"), name,
                                QStringLiteral("Catalogue files (*.ini);;All files (*)"),
                                isNew_ ? ExampleCataloguesFolder()
                                       : QFileInfo(edit_.FileName()).absolutePath());
      }),
      AskCatalogueFileName([this](QWidget* parent) {
          return AskCatalogueFileByDialog(parent, QStringLiteral("Edit Catalogue"),
                                          isNew_ ? ExampleCataloguesFolder()
                                                 : QFileInfo(edit_.FileName()).absolutePath());
      }),
      ui(std::make_unique<Ui::TCatalogueEditorForm>()),
      mainForm_(mainForm),
      edit_(std::move(edit)),
      isNew_(isNew),
      undo_(new QUndoStack(this)),
      placement_(new TWindowPlacement(this))
{
    // An accepted close deletes the editor, so a pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DesignFont(11));
    ui->setupUi(this);
    ui->CloseButton->setIcon(BakedIcon(QStringLiteral(":/icons/close.svg")));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    ui->ProblemIconLabel->setPixmap(ProblemIcon().pixmap(iconSize));
    ui->ProblemIconLabel->setAccessibleName(QStringLiteral("Refused"));
    // Must come before ShowAll: ShowChannels cuts fields_ back to the number of General fields
    // recorded here.
    MakeTermsForm();

    model_ = new TCatalogueFormatsModel(edit_, this);
    delegate_ = new TCatalogueCellDelegate(ui->FormatTable);
    delegate_->OnTyping = [this](QLineEdit* editor, const QModelIndex& index) {
        Application->Dispatch(editor, [&] { CellTyping(editor, index); });
    };
    QTableView* table = ui->FormatTable;
    table->setItemDelegate(delegate_);
    table->setModel(model_);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    ReportCurrentCellOnFocus(table);
    const auto sizeColumns = [this] {
        // Widths come from the titles alone, with a floor: a title 60 pixels wide gives 84, one of
        // 40 gives 72. A model reset runs this again and so drops widths the user has dragged.
        QHeaderView* header = ui->FormatTable->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < model_->columnCount(); ++column) {
            const QString title = model_->headerData(column, Qt::Horizontal).toString();
            ui->FormatTable->setColumnWidth(column, std::max(metrics.horizontalAdvance(title) + 24, 72));
        }
    };
    connect(model_, &QAbstractItemModel::modelReset, this, sizeColumns);
    sizeColumns();
    connect(model_, &TCatalogueFormatsModel::TextEdited, this,
            [this](int row, const QString& key, const QString& text) {
                Application->Dispatch(ui->FormatTable, [&] { CellEdited(row, key, text); });
            });
    // A cell's text typed and not taken (Escape) is no refusal to show any more.
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] {
        typedProblem_.reset();
        ShowProblem();
    });
    // A refusal belongs to the cell being typed in, so moving to another cell drops it before the
    // message is chosen again.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        typedProblem_.reset();
        ShowButtons();
        ShowProblem();
    });
    // A starting value only: the editor does not follow the main window's page count afterwards.
    ui->PrintCostPagesEdit->setText(QString::number(mainForm->PageCount()));
    model_->SetPrintCostPages(mainForm->PageCount());
    ui->PrintCostPagesEdit->installEventFilter(this);
    Bind(this, ui->PrintCostPagesEdit, &QLineEdit::returnPressed,
         &TCatalogueEditorForm::PrintCostPagesEditEnter);

    Bind(this, ui->OpenButton, &QPushButton::clicked, &TCatalogueEditorForm::OpenButtonClick);
    Bind(this, ui->SaveButton, &QPushButton::clicked, &TCatalogueEditorForm::SaveButtonClick);
    Bind(this, ui->SaveAsButton, &QPushButton::clicked, &TCatalogueEditorForm::SaveAsButtonClick);
    Bind(this, ui->UseInMainWindowButton, &QPushButton::clicked,
         &TCatalogueEditorForm::UseInMainWindowButtonClick);
    Bind(this, ui->AddToCompareButton, &QPushButton::clicked, &TCatalogueEditorForm::AddToCompareButtonClick);
    Bind(this, ui->CloseButton, &QPushButton::clicked, &TCatalogueEditorForm::CloseButtonClick);
    Bind(this, ui->AddChannelButton, &QPushButton::clicked, &TCatalogueEditorForm::AddChannelButtonClick);
    Bind(this, ui->RemoveChannelButton, &QPushButton::clicked,
         &TCatalogueEditorForm::RemoveChannelButtonClick);
    Bind(this, ui->AddFormatButton, &QPushButton::clicked, &TCatalogueEditorForm::AddFormatButtonClick);
    Bind(this, ui->DuplicateFormatButton, &QPushButton::clicked,
         &TCatalogueEditorForm::DuplicateFormatButtonClick);
    Bind(this, ui->RemoveFormatButton, &QPushButton::clicked, &TCatalogueEditorForm::RemoveFormatButtonClick);
    Bind(this, ui->MoveFormatUpButton, &QPushButton::clicked, &TCatalogueEditorForm::MoveFormatUpButtonClick);
    Bind(this, ui->MoveFormatDownButton, &QPushButton::clicked,
         &TCatalogueEditorForm::MoveFormatDownButtonClick);

    // Undo and Redo over every change, also while a field has the keyboard (eventFilter), whose
    // own undo would only change its text.
    auto* undo = new QAction(QStringLiteral("&Undo"), this);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::Key_Z)});
    auto* redo = new QAction(QStringLiteral("&Redo"), this);
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z),
                        QKeySequence(Qt::ControlModifier | Qt::Key_Y)});
    auto* save = new QAction(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("SaveAction"));
    save->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::Key_S)});
    for (QAction* action : {undo, redo, save})
        action->setShortcutContext(Qt::WindowShortcut);
    addActions({undo, redo, save});
    connect(undo, &QAction::triggered, this, [this, undo] {
        Application->Dispatch(undo, [this] {
            // Ends the typing round before the document changes. Otherwise the next key in the
            // same field would start from typedFrom_, the document from before the typing, and
            // bring back what Undo had just taken away.
            ++typingRound_;
            undo_->undo();
        });
    });
    connect(redo, &QAction::triggered, this, [this, redo] {
        Application->Dispatch(redo, [this] {
            ++typingRound_;
            undo_->redo();
        });
    });
    Bind(this, save, &QAction::triggered, &TCatalogueEditorForm::SaveButtonClick);
    connect(undo_, &QUndoStack::cleanChanged, this, [this] {
        ShowTitle();
        ShowButtons();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    addActions(mainForm->WindowActions());
    connect(this, &TCatalogueEditorForm::Saved, mainForm, &TMainForm::CatalogueSaved);
    // Closing the main window ends the program: unsaved changes are asked about first.
    mainForm->installEventFilter(this);

    // A new catalogue has no file whose size and time could be compared on saving.
    if (!isNew_)
        NoteFileAsRead();
    // Before looking for a problem, because FocusProblem can reach a channel's field only once
    // ShowChannels has made it.
    ShowAll();
    // On the value the reader refuses, where there is one; else on the first field.
    const std::optional<TCatalogueProblem> problem = edit_.Problem(FormatSettings);
    if (!problem || !FocusProblem(*problem))
        fields_.front().Edit->setFocus(Qt::OtherFocusReason);
}

TCatalogueEditorForm::~TCatalogueEditorForm()
{
    // The window's parts live on for a while as QWidget's destructor hides and destroys them: a
    // cell being edited takes its text as the window hides, the stack says it is clean as it
    // goes. None of it reaches this window any more.
    delegate_->OnTyping = nullptr;
    // The search covers children at every depth. Qt would drop these connections itself only in
    // QObject's destructor, which runs after QWidget's has already been hiding and deleting
    // children.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

// Makes one captioned row for each General key but the formats' count, in the order of the key
// list, and records it in fields_.
void TCatalogueEditorForm::MakeTermsForm()
{
    const QString general = SectionName(TKeySection::General);
    for (const TCatalogueKey& key : AllCatalogueKeys()) {
        // The formats' count follows the formats.
        if (key.Section != TKeySection::General || key.Name == u"BookCount")
            continue;
        const QString name = KeyName(key);
        const QString caption = KeyCaption(key);
        auto* label = new QLabel(caption, ui->TermsWidget);
        label->setObjectName(general + name + QStringLiteral("Label"));
        label->setTextFormat(Qt::PlainText);
        QLineEdit* edit =
            NewField(ui->TermsWidget, key, general, general + name + QStringLiteral("Edit"), caption);
        label->setBuddy(edit);
        ui->TermsLayout->addRow(label, edit);
        // Keeps the address of the key's entry, so the list AllCatalogueKeys returns must live as
        // long as the window.
        fields_.push_back({edit, label, general, name, &key});
    }
    // The border in fields_: entries before it stay for the window's life, those after it belong
    // to channels and are replaced by ShowChannels.
    generalFields_ = fields_.size();
}

// Makes a field that shows the document's text for the key and reports typing to FieldEdited. The
// caller places it and adds it to fields_; until it is there, its typing is ignored.
QLineEdit* TCatalogueEditorForm::NewField(QWidget* parent, const TCatalogueKey& key, const QString& section,
                                          const QString& objectName, const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(int(IniSyntax::MaxValueLength));
    edit->setAccessibleName(caption);
    edit->setPlaceholderText(KeyAllowedHint(key, edit_, section));
    edit->setText(edit_.Text(section, KeyName(key)));
    // Setting a text leaves the cursor at its end; at the start, a long value shows its beginning.
    edit->setCursorPosition(0);
    SetPlainToolTip(edit, KeyTip(KeyWhatOf(key), key));
    edit->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so ShowAll can rewrite fields
    // without causing new changes.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        Application->Dispatch(edit, [this, edit] {
            // Looked up at each edit instead of captured, because entries of fields_ move or
            // vanish as channels come and go.
            const auto field = std::find_if(fields_.begin(), fields_.end(),
                                            [edit](const TField& shown) { return shown.Edit == edit; });
            if (field != fields_.end())
                FieldEdited(*field);
        });
    });
    return edit;
}

// Rebuilds the channel grid when the number of channels differs from the one shown. With the same
// number the fields stay, so the one being typed in keeps its focus and cursor, and ShowAll only
// brings the texts up to date.
void TCatalogueEditorForm::ShowChannels()
{
    const int count = edit_.ChannelCount();
    if (count == shownChannels_)
        return;
    shownChannels_ = count;
    // Cut before the widgets are deleted: a focus change on the way may run ShowProblem, which
    // walks fields_ and must not meet a deleted edit.
    fields_.resize(generalFields_);
    for (QWidget* widget : channelWidgets_)
        delete widget;
    channelWidgets_.clear();
    QGridLayout* grid = ui->ChannelsLayout;
    std::vector<const TCatalogueKey*> keys;
    for (const TCatalogueKey& key : AllCatalogueKeys()) {
        if (key.Section == TKeySection::Channel)
            keys.push_back(&key);
    }
    if (count > 0) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto* title = new QLabel(KeyCaption(*keys[i]), ui->ChannelsBox);
            title->setObjectName(QStringLiteral("Channel") + KeyName(*keys[i]) + QStringLiteral("Label"));
            grid->addWidget(title, 0, int(i) + 1);
            channelWidgets_.push_back(title);
        }
    }
    for (int channel = 1; channel <= count; ++channel) {
        const QString section = SectionName(TKeySection::Channel, channel);
        auto* label = new QLabel(QStringLiteral("Channel %1").arg(channel), ui->ChannelsBox);
        label->setObjectName(section + QStringLiteral("Label"));
        grid->addWidget(label, channel, 0);
        channelWidgets_.push_back(label);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const QString name = KeyName(*keys[i]);
            QLineEdit* edit =
                NewField(ui->ChannelsBox, *keys[i], section, section + name + QStringLiteral("Edit"),
                         QStringLiteral("Channel %1: ").arg(channel) + KeyCaption(*keys[i]));
            edit->setMinimumWidth(120);
            // Row 0 holds the titles and column 0 the channel labels, so the third key (i = 2) of
            // channel 2 stands in row 2, column 3.
            grid->addWidget(edit, channel, int(i) + 1);
            channelWidgets_.push_back(edit);
            fields_.push_back({edit, nullptr, section, name, keys[i]});
        }
    }
    // The fields in the order they stand, before the buttons under them.
    QWidget* previous = ui->EditorTabs;
    for (const TField& field : fields_) {
        setTabOrder(previous, field.Edit);
        previous = field.Edit;
    }
    // Done on each rebuild, as new fields would otherwise come after the buttons in the Tab order.
    setTabOrder(previous, ui->AddChannelButton);
    ui->AddChannelButton->setEnabled(count < MaxChannels);
    ui->RemoveChannelButton->setEnabled(count > 0);
}

void TCatalogueEditorForm::Open()
{
    // Placed only when it was hidden, so an editor the user has moved is raised where it is.
    if (!isVisible()) {
        placement_->PlaceBeside(mainForm_, sizeHint().expandedTo(size()));
        show();
    }
    raise();
    activateWindow();
}

// Empty for a catalogue not saved yet, which is how SaveTo and EditCatalogueFile pass it over when
// they look for a file already open.
QString TCatalogueEditorForm::FileName() const
{
    return isNew_ ? QString() : edit_.FileName();
}

// A new catalogue counts as modified even untouched, until its first save; after that the undo
// stack decides.
bool TCatalogueEditorForm::IsModified() const
{
    return isNew_ || !undo_->isClean();
}

// Runs `change` on edit_ and records it as one undo step. `merge` names the field being typed in,
// so that its steps can join; left empty, the change stands alone and starts a new typing round.
void TCatalogueEditorForm::Change(const std::function<void()>& change, const QString& merge)
{
    // A change of another kind ends the typing in a field.
    if (merge.isEmpty())
        ++typingRound_;
    const TIniDocument before = edit_.Document();
    try {
        change();
    } catch (...) {
        // The change may have got halfway before it threw. The document goes back whole and
        // nothing is pushed, so the stack still matches what the window shows.
        edit_.SetDocument(before);
        ShowAll();
        throw;
    }
    auto* command = new TDocumentCommand(this, before, edit_.Document(), merge, typingRound_);
    // A change that changed nothing leaves the stack as it was, or takes back the typing it
    // merges into where that is back where it began.
    command->setObsolete(edit_.Document().Bytes() == before.Bytes());
    // The stack owns the command from here and may delete it at once, when it merges or is
    // obsolete: do not use `command` after this. The push also discards whatever could still be
    // redone.
    undo_->push(command);
    ShowAll();
}

// Where undo and redo arrive. It must not go through Change, which would push a further command
// from inside the stack's own work.
void TCatalogueEditorForm::ShowDocument(const TIniDocument& document)
{
    edit_.SetDocument(document);
    ShowAll();
}

void TCatalogueEditorForm::ShowAll()
{
    // First, since it may replace the channel fields that the loop below fills.
    ShowChannels();
    for (const TField& field : fields_) {
        const QString text = edit_.Text(field.Section, field.Key);
        // Only texts that differ are written, so the field being typed in, which holds its new
        // text already, keeps its cursor.
        if (field.Edit->text() != text) {
            field.Edit->setText(text);
            field.Edit->setCursorPosition(0);
        }
    }
    const QModelIndex current = ui->FormatTable->currentIndex();
    model_->DocumentChanged();
    // The model's update can lose the current cell. It is put back by row and column, held within
    // the table: with row 4 current and four formats left, the last row, 3, becomes current.
    if (current.isValid() && !ui->FormatTable->currentIndex().isValid() && model_->rowCount() > 0)
        ui->FormatTable->setCurrentIndex(
            model_->index(std::min(current.row(), model_->rowCount() - 1),
                          std::min(current.column(), model_->columnCount() - 1)));
    ShowMarks();
    ShowFormatCount();
    ShowProblem();
    ShowButtons();
    ShowTitle();
}

void TCatalogueEditorForm::ShowTitle()
{
    const QString name = isNew_ ? UntitledName : QFileInfo(edit_.FileName()).fileName();
    const QString title = EditorWindowTitle(name);
    if (windowTitle() != title)
        setWindowTitle(title);
    // Shows or hides the mark at the "[*]" that EditorWindowTitle put into the title.
    setWindowModified(IsModified());
    const QString file = isNew_ ? QStringLiteral("A new catalogue, not saved yet") : edit_.FileName();
    if (ui->FileLabel->text() != file) {
        ui->FileLabel->setText(file);
        ui->FileLabel->setToolTip(PlainToolTip(file));
    }
}

// Goes over all fields after each change, not just the one edited, because both the refusal and
// the hint are asked of the whole catalogue and may depend on another value.
void TCatalogueEditorForm::ShowMarks()
{
    for (const TField& field : fields_) {
        ShowFieldProblem(field.Edit,
                         edit_.ProblemOf(field.Section, field.Key, field.Edit->text(), FormatSettings),
                         KeyTip(KeyWhatOf(*field.Entry), *field.Entry));
        const QString hint = KeyAllowedHint(*field.Entry, edit_, field.Section);
        if (field.Edit->placeholderText() != hint)
            field.Edit->setPlaceholderText(hint);
    }
}

void TCatalogueEditorForm::ShowProblem()
{
    // The refusal of what is being typed, or of the field or cell at hand; else the catalogue's
    // first, which Save would refuse.
    std::optional<TCatalogueProblem> problem = typedProblem_;
    if (!problem) {
        // The widget that has the keyboard in this window, or gets it when the window is active
        // again, so the message stays right while another window is in front.
        QWidget* focus = focusWidget();
        const auto field = std::find_if(fields_.begin(), fields_.end(),
                                        [focus](const TField& shown) { return shown.Edit == focus; });
        if (field != fields_.end())
            problem = edit_.ProblemOf(field->Section, field->Key, field->Edit->text(), FormatSettings);
        else if (focus == ui->FormatTable)
            problem = model_->ProblemAt(ui->FormatTable->currentIndex());
    }
    if (!problem)
        problem = edit_.Problem(FormatSettings);
    const QString message = problem ? problem->Message : QString();
    if (ui->ProblemLabel->text() != message)
        ui->ProblemLabel->setText(message);
    ui->ProblemIconLabel->setVisible(problem.has_value());
}

void TCatalogueEditorForm::ShowFormatCount()
{
    const qint32 count = edit_.FormatCount();
    ui->FormatCountLabel->setText(count == 0   ? QStringLiteral("No format")
                                  : count == 1 ? QStringLiteral("1 format")
                                               : QStringLiteral("%1 formats").arg(count));
}

void TCatalogueEditorForm::ShowButtons()
{
    // Both buttons hand the main window a file name, not the document, so they wait until the file
    // holds what the editor shows.
    const bool saved = !IsModified();
    ui->UseInMainWindowButton->setEnabled(saved);
    ui->AddToCompareButton->setEnabled(saved);
    const bool current = CurrentFormat() >= 0;
    for (QPushButton* button : {ui->DuplicateFormatButton, ui->RemoveFormatButton, ui->MoveFormatUpButton,
                                ui->MoveFormatDownButton})
        button->setEnabled(current);
}

void TCatalogueEditorForm::FieldEdited(const TField& field)
{
    // Copies, because Change ends in ShowAll, which may rebuild the channel fields and leave
    // `field` referring to nothing.
    const QString section = field.Section;
    const QString key = field.Key;
    const QString text = field.Edit->text();
    focusedSection_ = section;
    // Each text typed is set in the document as it was before the typing began: a text emptied
    // on the way to another would take the key out and put it back at the section's end.
    const QString merge = section + u'/' + key;
    // The first key of a round keeps the document in typedFrom_; the following ones put it back
    // and set the whole new text in it.
    if (merge == typedKey_ && typingRound_ == typedRound_) {
        edit_.SetDocument(typedFrom_);
    } else {
        typedKey_ = merge;
        typedRound_ = typingRound_;
        typedFrom_ = edit_.Document();
    }
    // Change therefore takes typedFrom_ as the state before. Text typed back to where it began
    // gives equal documents, and the merged command drops off the stack.
    Change([&] { edit_.SetText(section, key, text); }, merge);
}

void TCatalogueEditorForm::CellEdited(int row, const QString& key, const QString& text)
{
    typedProblem_.reset();
    // Rows count from 0, as the format sections do. With no merge name, each cell taken is an undo
    // step of its own.
    Change([&] { edit_.SetText(SectionName(TKeySection::Book, row), key, text); });
}

// Judges the text in an open cell editor while it is typed. The document stays as it is until the
// cell is taken and CellEdited runs.
void TCatalogueEditorForm::CellTyping(QLineEdit* editor, const QModelIndex& index)
{
    typedProblem_ = model_->ProblemOf(index, editor->text());
    // About the text typed, not the one the cell holds until it is taken.
    ShowFieldProblem(editor, typedProblem_, model_->CellWhat(index));
    ShowProblem();
}

int TCatalogueEditorForm::CurrentFormat() const
{
    const QModelIndex current = ui->FormatTable->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TCatalogueEditorForm::ShowCurrentFormat(int row)
{
    // Callers may pass -1, as happens when the last remaining format is removed.
    if (row < 0 || row >= model_->rowCount())
        return;
    // Keeps the current column. Without a current cell the index gives -1, which becomes column 0.
    const int column = std::max(ui->FormatTable->currentIndex().column(), 0);
    ui->FormatTable->setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
    ui->FormatTable->scrollTo(ui->FormatTable->currentIndex());
    ShowButtons();
}

// The channel whose field last had the keyboard, counted from 1, or 0 for none. It reads
// focusedSection_ rather than the focus, which a click on the Remove button may have taken. A
// remembered channel 3 gives 0 once only two are left.
int TCatalogueEditorForm::FocusedChannel() const
{
    if (!focusedSection_.startsWith(SectionStem(TKeySection::Channel)))
        return 0;
    const int channel = focusedSection_.mid(SectionStem(TKeySection::Channel).size()).toInt();
    return channel <= edit_.ChannelCount() ? channel : 0;
}

bool TCatalogueEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainForm_) {
        // The program ends with the main window: an editor with unsaved changes asks first, and
        // Cancel keeps both windows.
        if (event->type() == QEvent::Close)
            TakeCell();
        // TakeCell has run by now, so text in an open cell editor counts as a change here.
        if (event->type() == QEvent::Close && IsModified()) {
            Open();
            // Stays false if MayClose throws, for instance on a refused save, so an error keeps
            // both windows open just as Cancel does.
            bool close = false;
            Application->Dispatch(this, [&] { close = MayClose(); });
            if (!close) {
                event->ignore();
                return true;
            }
        }
        return TForm::eventFilter(watched, event);
    }
    // The window's Undo and Redo, not the field's own, in every field.
    if (event->type() == QEvent::ShortcutOverride && IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
        // A line edit accepts this event to claim the key for its own undo. Ignoring it and
        // keeping it from the field leaves the key to the window's actions.
        event->ignore();
        return true;
    }
    if (watched == ui->PrintCostPagesEdit) {
        // Only after typing: setText clears the modified flag, so merely passing through the field
        // takes nothing.
        if (event->type() == QEvent::FocusOut && ui->PrintCostPagesEdit->isModified())
            Application->Dispatch(watched, [this] { TakePrintCostPages(); });
        return TForm::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        // Remembered beyond the loss of focus, for FocusedChannel.
        for (const TField& field : fields_) {
            if (field.Edit == watched)
                focusedSection_ = field.Section;
        }
        ShowProblem();
        break;
    case QEvent::FocusOut:
        // Typing there again is another change to undo.
        ++typingRound_;
        ShowProblem();
        break;
    default: break;
    }
    return TForm::eventFilter(watched, event);
}

void TCatalogueEditorForm::closeEvent(QCloseEvent* event)
{
    bool close = false;
    Application->Dispatch(this, [&] { close = MayClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    // Deletion comes only after this event. Without this, the main window closing in the meantime
    // could still ask this editor.
    mainForm_->removeEventFilter(this);
    TForm::closeEvent(event);
}

// Whether the editor may go: yes without changes, after a completed save or on Discard. A save the
// user backs out of returns false and so keeps the editor open.
bool TCatalogueEditorForm::MayClose()
{
    TakeCell();
    if (!IsModified())
        return true;
    const QString name = isNew_ ? UntitledName : QFileInfo(edit_.FileName()).fileName();
    switch (AskQuestion(this, EditorCaption,
                        QStringLiteral("Save the changes to %1 before closing?").arg(name),
                        {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")})) {
    case 0: return Save();
    case 1: return true;
    default: return false;
    }
}

// Brings up the tab and the field or cell a problem is about. A problem without a key goes to its
// section's first field or column. Returns false when no widget stands for it, as for BookCount,
// which has no field.
bool TCatalogueEditorForm::FocusProblem(const TCatalogueProblem& problem)
{
    for (const TField& field : fields_) {
        if (field.Section.compare(problem.Section, Qt::CaseInsensitive) == 0
            && (problem.Key.isEmpty() || field.Key.compare(problem.Key, Qt::CaseInsensitive) == 0)) {
            ui->EditorTabs->setCurrentWidget(ui->TermsPage);
            field.Edit->setFocus(Qt::OtherFocusReason);
            ui->TermsScrollArea->ensureWidgetVisible(field.Edit);
            return true;
        }
    }
    // Formats are not in fields_; their section's number is the table's row, counted from 0.
    if (const std::optional<qint64> row = SectionNumber(TKeySection::Book, problem.Section)) {
        const int column = problem.Key.isEmpty() ? 0 : model_->ColumnOf(problem.Key);
        if (*row < model_->rowCount() && column >= 0) {
            ui->EditorTabs->setCurrentWidget(ui->FormatsPage);
            ui->FormatTable->setCurrentIndex(model_->index(int(*row), column));
            ui->FormatTable->scrollTo(ui->FormatTable->currentIndex());
            ui->FormatTable->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// Remembers the file's size and time for SaveTo to compare. It must also run after each save, or
// the editor's own writing would look like another program's.
void TCatalogueEditorForm::NoteFileAsRead()
{
    const QFileInfo info(edit_.FileName());
    readSize_ = info.size();
    readTime_ = info.lastModified();
}

// Brings text in an open cell editor into the document. The Save shortcut, unlike a click
// elsewhere, does not close that editor, so this must come before asking for problems or changes.
void TCatalogueEditorForm::TakeCell()
{
    delegate_->TakeOpenEditor();
}

bool TCatalogueEditorForm::Save()
{
    TakeCell();
    return isNew_ ? SaveAs() : SaveTo(edit_.FileName());
}

bool TCatalogueEditorForm::SaveAs()
{
    TakeCell();
    // Checked before the dialog, so that nobody is asked for the name of a file that would not be
    // written.
    if (const std::optional<TCatalogueProblem> problem = edit_.Problem(FormatSettings)) {
        FocusProblem(*problem);
        throw ECatalogueError(problem->Message);
    }
    const QString fileName =
        AskSaveFileName(this, isNew_ ? SuggestedName : QFileInfo(edit_.FileName()).fileName());
    if (fileName.isEmpty())
        return false;
    return SaveTo(QFileInfo(fileName).absoluteFilePath());
}

// Writes the catalogue and makes `fileName` the editor's file. All checks come before the write,
// including the one for problems, since Save gets here without passing SaveAs. Returns false when
// the user backs out; throws when the catalogue is refused or another editor has the file.
bool TCatalogueEditorForm::SaveTo(const QString& fileName)
{
    // A catalogue the reader refuses is never written: the user mends it first.
    if (const std::optional<TCatalogueProblem> problem = edit_.Problem(FormatSettings)) {
        FocusProblem(*problem);
        throw ECatalogueError(problem->Message);
    }
    // One editor a file: saved here, the other's catalogue would be lost on its next save.
    for (TCatalogueEditorForm* open :
         mainForm_->findChildren<TCatalogueEditorForm*>(Qt::FindDirectChildrenOnly)) {
        if (open != this && !open->FileName().isEmpty() && SameFile(open->FileName(), fileName)) {
            open->Open();
            throw ECatalogueError(
                QStringLiteral("%1 is open in another Catalogue Editor, shown now. Save it there, or close "
                               "that editor first.")
                    .arg(ShownFileName(fileName)));
        }
    }
    // Changed by another program since it was read here: overwritten only when the user says so.
    if (!isNew_ && SameFile(fileName, edit_.FileName())) {
        const QFileInfo now(fileName);
        // Either difference is enough to ask. A file deleted in the meantime has nothing to
        // overwrite and is written without a question.
        if (now.exists() && (now.size() != readSize_ || now.lastModified() != readTime_)
            && AskQuestion(
                   this, EditorCaption,
                   QStringLiteral("%1 has changed since it was read. Overwrite it with this catalogue?")
                       .arg(ShownFileName(fileName)),
                   {QStringLiteral("Overwrite"), QStringLiteral("Cancel")})
                   != 0)
            return false;
    }
    // A refusal known beforehand and an error from the write itself lead to the same offer. SaveAs
    // comes back here with the new name, so this repeats until a save succeeds or the user
    // cancels.
    QString refusal = SaveRefusal(fileName);
    if (refusal.isEmpty()) {
        try {
            SaveIniDocument(fileName, edit_.Document());
        } catch (const EOSError& e) {
            refusal = WithFinalPeriod(e.Message);
        }
    }
    if (!refusal.isEmpty()) {
        if (AskQuestion(this, EditorCaption,
                        refusal + QStringLiteral("\n\nSave the catalogue as another file?"),
                        {QStringLiteral("Save As\u2026"), QStringLiteral("Cancel")})
            == 0)
            return SaveAs();
        return false;
    }
    // State changes only now that the file is written, so a failed save leaves the editor modified
    // and under its old name. The name is set first because NoteFileAsRead reads it.
    edit_.SetFileName(fileName);
    isNew_ = false;
    NoteFileAsRead();
    undo_->setClean();
    // Typing on is a change of the catalogue saved.
    ++typingRound_;
    // Needed besides cleanChanged: a new catalogue saved untouched has a stack that was clean
    // already, so no signal would renew the title and buttons.
    ShowAll();
    // Last, so that the main window's handler finds the editor already settled on the saved file.
    Q_EMIT Saved(fileName);
    return true;
}

void TCatalogueEditorForm::OpenButtonClick(QObject* /*Sender*/)
{
    const QString fileName = AskCatalogueFileName ? AskCatalogueFileName(this) : QString();
    if (!fileName.isEmpty())
        EditCatalogueFile(mainForm_, fileName);
}

void TCatalogueEditorForm::SaveButtonClick(QObject* /*Sender*/)
{
    Save();
}

void TCatalogueEditorForm::SaveAsButtonClick(QObject* /*Sender*/)
{
    SaveAs();
}

void TCatalogueEditorForm::UseInMainWindowButtonClick(QObject* /*Sender*/)
{
    TakeCell();
    // The button was enabled for a saved catalogue, but taking the open cell may just have changed
    // it.
    if (IsModified())
        return;
    mainForm_->OpenCatalogueFile(edit_.FileName());
    // Where the catalogue now shows, which the editor may cover.
    mainForm_->raise();
    mainForm_->activateWindow();
}

void TCatalogueEditorForm::AddToCompareButtonClick(QObject* /*Sender*/)
{
    TakeCell();
    if (!IsModified())
        mainForm_->AddCatalogueToCompare(edit_.FileName());
}

void TCatalogueEditorForm::CloseButtonClick(QObject* /*Sender*/)
{
    close();
}

void TCatalogueEditorForm::AddChannelButtonClick(QObject* /*Sender*/)
{
    Change([this] { edit_.AddChannel(); });
    // On the new channel's name, which it needs.
    if (!fields_.empty() && edit_.ChannelCount() > 0) {
        const QString section = SectionName(TKeySection::Channel, edit_.ChannelCount());
        for (const TField& field : fields_) {
            if (field.Section == section) {
                // Once the new row shows and the form is laid out with it: the layout shows a
                // widget added, and the scroll area sizes the form, at their next events.
                const QPointer<QLineEdit> edit = field.Edit;
                // The pointer is null by then if the field was deleted in between, for instance by
                // an undo that rebuilt the channels.
                QTimer::singleShot(0, this, [this, edit] {
                    if (!edit)
                        return;
                    edit->setFocus(Qt::OtherFocusReason);
                    ui->TermsScrollArea->ensureWidgetVisible(edit);
                });
                break;
            }
        }
    }
}

void TCatalogueEditorForm::RemoveChannelButtonClick(QObject* /*Sender*/)
{
    const int count = edit_.ChannelCount();
    if (count == 0)
        return;
    // The channel last worked in, else the last one: with three channels and none visited, channel
    // 3.
    const int channel = FocusedChannel() > 0 ? FocusedChannel() : count;
    // Cleared after it was read above. The channels behind the removed one move up a number, and a
    // second click would otherwise remove whichever took its place.
    focusedSection_.clear();
    Change([this, channel] { edit_.RemoveChannel(channel); });
}

void TCatalogueEditorForm::AddFormatButtonClick(QObject* /*Sender*/)
{
    Change([this] { edit_.AddFormat(); });
    ShowCurrentFormat(model_->rowCount() - 1);
}

void TCatalogueEditorForm::DuplicateFormatButtonClick(QObject* /*Sender*/)
{
    const int row = CurrentFormat();
    if (row < 0)
        return;
    Change([this, row] { edit_.DuplicateFormat(row); });
    ShowCurrentFormat(row + 1);
}

void TCatalogueEditorForm::RemoveFormatButtonClick(QObject* /*Sender*/)
{
    const int row = CurrentFormat();
    if (row < 0)
        return;
    Change([this, row] { edit_.RemoveFormat(row); });
    // The following format moves into the row and becomes current. After removing row 4 of five it
    // is row 3; with none left the result is -1, which ShowCurrentFormat ignores.
    ShowCurrentFormat(std::min(row, model_->rowCount() - 1));
}

void TCatalogueEditorForm::MoveFormatUpButtonClick(QObject* /*Sender*/)
{
    const int row = CurrentFormat();
    // Covers both no current format (-1) and the first, which cannot move up.
    if (row <= 0)
        return;
    Change([this, row] { edit_.MoveFormat(row, row - 1); });
    ShowCurrentFormat(row - 1);
}

void TCatalogueEditorForm::MoveFormatDownButtonClick(QObject* /*Sender*/)
{
    const int row = CurrentFormat();
    if (row < 0 || row + 1 >= model_->rowCount())
        return;
    Change([this, row] { edit_.MoveFormat(row, row + 1); });
    ShowCurrentFormat(row + 1);
}

void TCatalogueEditorForm::TakePrintCostPages()
{
    // Cleared before parsing: if reporting a refusal takes the focus away, the event filter must
    // not take the same text a second time.
    ui->PrintCostPagesEdit->setModified(false);
    try {
        model_->SetPrintCostPages(
            qint32(TakeWholeNumber(ui->PrintCostPagesEdit->text(), u"Print Cost at", 1, MostPages)));
    } catch (...) {
        // A refusal shows the number still in use, and the table's print costs stay as they were.
        ui->PrintCostPagesEdit->setText(QString::number(model_->PrintCostPages()));
        throw;
    }
    ui->PrintCostPagesEdit->setText(QString::number(model_->PrintCostPages()));
}

void TCatalogueEditorForm::PrintCostPagesEditEnter(QObject* /*Sender*/)
{
    TakePrintCostPages();
}

// Opens an editor on a file, or raises the one that has it already, since two editors on one file
// would overwrite each other's saves.
void EditCatalogueFile(TMainForm* mainForm, const QString& fileName)
{
    for (TCatalogueEditorForm* open :
         mainForm->findChildren<TCatalogueEditorForm*>(Qt::FindDirectChildrenOnly)) {
        if (!open->FileName().isEmpty() && SameFile(open->FileName(), fileName)) {
            open->Open();
            return;
        }
    }
    const QString file = QFileInfo(fileName).absoluteFilePath();
    // Owned by the main window as its child, and deleted earlier when it closes. The file is read
    // before the constructor runs, so a failed read leaves no editor behind.
    auto* editor = new TCatalogueEditorForm(
        mainForm, TCatalogueEdit(file, ReadCatalogueFileBytes(file, TNamedIn::Dialog)), false);
    editor->Open();
}

} // namespace vopra
