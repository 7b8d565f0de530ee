#pragma once
// The Catalogue Editor window: a catalogue file made or changed in a form that checks each value
// as the program's reader would, and saved where the user asks. It is not modal; several may be
// open, one per file. It belongs to the main window, and fits the screen as the other windows do.
//
//   layout      CatalogueEditorUnit.ui: the Terms and Formats pages, the reader's message under
//               them, Open…, Save, Save As…, Use in Main Window, Add to Compare and Close
//   state       one TCatalogueEdit (catalogue/CatalogueEdit.h) and the undo stack of its
//               documents; nothing is written but by Save and Save As…
//   work        the terms form is made from the table of keys (catalogue/CatalogueKeys.h): a field
//               per key, its caption, its allowed range as a hint, what it is as its tooltip; the
//               formats table is a model over the [Book<N>] sections (CatalogueFormatsModel.h);
//               every check is the reader's
//   checks      a field or cell whose text the reader refuses shows a warning icon, and the
//               reader's message in its tooltip, as its description to screen readers and under
//               the form; the text stays as typed, for the user to mend
//   undo        every change is a command holding the document before and after it; typing in
//               one field is one command until the field is left; the title's mark follows the
//               stack's clean state
//   handlers    each entered through Application->Dispatch, so errors reach the error report

#include "catalogue/CatalogueEdit.h"
#include "platform/widgets/Application.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QModelIndex;
class QUndoStack;
class QWidget;

namespace Ui {
class TCatalogueEditorForm;
}

namespace vopra {

// What a new catalogue is called until it is saved, in the editor's title and in messages.
inline const QString UntitledName = QStringLiteral("Untitled.ini");

class TCatalogueCellDelegate;
class TCatalogueFormatsModel;
class TMainForm;
class TWindowPlacement;

class TCatalogueEditorForm : public TForm {
    Q_OBJECT
public:
    // An editor of `edit`, a new catalogue (no file yet: Save asks where, as Save As… does) or an
    // opened file.
    TCatalogueEditorForm(TMainForm* mainForm, TCatalogueEdit edit, bool isNew);
    ~TCatalogueEditorForm() override;

    // Shows the window beside the main window, or brings it to the front.
    void Open();
    // The file it edits; empty for a new catalogue not yet saved.
    QString FileName() const;
    // Whether the catalogue has changed since it was opened or last saved; a new one has, until
    // it is saved.
    bool IsModified() const;

    void OpenButtonClick(QObject* Sender);
    void SaveButtonClick(QObject* Sender);
    void SaveAsButtonClick(QObject* Sender);
    void UseInMainWindowButtonClick(QObject* Sender);
    void AddToCompareButtonClick(QObject* Sender);
    void CloseButtonClick(QObject* Sender);
    void AddChannelButtonClick(QObject* Sender);
    void RemoveChannelButtonClick(QObject* Sender);
    void AddFormatButtonClick(QObject* Sender);
    void DuplicateFormatButtonClick(QObject* Sender);
    void RemoveFormatButtonClick(QObject* Sender);
    void MoveFormatUpButtonClick(QObject* Sender);
    void MoveFormatDownButtonClick(QObject* Sender);
    void PrintCostPagesEditEnter(QObject* Sender);

    // Writes the catalogue to its file, or for a new one to the file the user names, as Save
    // does; false where nothing was written (a problem refused, the user cancelled).
    bool Save();
    bool SaveAs();

    // The file to save a catalogue as, or an empty text when the user cancels. Tests replace
    // it; the program asks with a file dialog suggesting `name`.
    std::function<QString(QWidget* parent, const QString& name)> AskSaveFileName;
    // The catalogue file Open… edits, or an empty text when the user cancels. Tests replace it;
    // the program asks with a file dialog that starts in the folder of the file edited.
    std::function<QString(QWidget* parent)> AskCatalogueFileName;

    // Shows `document` as the catalogue: what the undo stack's commands do.
    void ShowDocument(const TIniDocument& document);

Q_SIGNALS:
    // After the catalogue has been written to `fileName`.
    void Saved(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One key's field of the terms form, [General]'s or a channel's.
    struct TField {
        QLineEdit* Edit = nullptr;
        QLabel* Caption = nullptr;
        QString Section;
        QString Key;
        const TCatalogueKey* Entry = nullptr;
    };

    void MakeTermsForm();
    // The channels' rows, made again where their count has changed.
    void ShowChannels();
    QLineEdit* NewField(QWidget* parent, const TCatalogueKey& key, const QString& section,
                        const QString& objectName, const QString& caption);
    // Makes `change` to the catalogue one command on the undo stack; with a `merge` key, one that
    // later changes of the same key merge into until the field is left.
    void Change(const std::function<void()>& change, const QString& merge = QString());
    // Shows the catalogue as it stands in every field, the table and the labels.
    void ShowAll();
    void ShowTitle();
    void ShowMarks();
    void ShowProblem();
    void ShowFormatCount();
    void ShowButtons();
    void FieldEdited(const TField& field);
    void CellEdited(int row, const QString& key, const QString& text);
    void CellTyping(QLineEdit* editor, const QModelIndex& index);
    // The current format's row, -1 without one.
    int CurrentFormat() const;
    void ShowCurrentFormat(int row);
    void TakePrintCostPages();
    // The window's field or cell of the reader's refusal, given the focus; false where none shows
    // its key.
    bool FocusProblem(const TCatalogueProblem& problem);
    // Keeps the file's size and time as read or written, to tell whether it has changed since.
    void NoteFileAsRead();
    // Takes the text typed in a cell whose editor is still open, as Enter would.
    void TakeCell();
    // Writes the catalogue to `fileName`; false where the user cancelled.
    bool SaveTo(const QString& fileName);
    // Whether closing may go on: asks to save, discard or cancel while there are unsaved changes.
    bool MayClose();
    // The channel of the field with the focus, or last left, 0 for none.
    int FocusedChannel() const;

    std::unique_ptr<Ui::TCatalogueEditorForm> ui;
    TMainForm* mainForm_;
    TCatalogueEdit edit_;
    bool isNew_;
    QUndoStack* undo_;
    TCatalogueFormatsModel* model_;
    TCatalogueCellDelegate* delegate_;
    TWindowPlacement* placement_;
    std::vector<TField> fields_;
    // The [General] fields, first in fields_; the channels' follow.
    std::size_t generalFields_ = 0;
    std::vector<QWidget*> channelWidgets_;
    int shownChannels_ = -1;
    // Typing in one field merges into one command until a field is left, which starts another
    // round.
    int typingRound_ = 0;
    // The field typed in during the round typedRound_ ("General/Service"), and the document as it
    // was before.
    QString typedKey_;
    int typedRound_ = -1;
    TIniDocument typedFrom_;
    QString focusedSection_;
    // The reader's message of the text being typed in a cell, shown under the form meanwhile.
    std::optional<TCatalogueProblem> typedProblem_;
    qint64 readSize_ = -1;
    QDateTime readTime_;
};

// The editor of the catalogue file `fileName`: the one open for it already, brought to the front,
// else a new window reading it (its errors of reading the file reach the error report, and no
// window opens). The catalogue need not be usable: its first problem is shown in the window.
void EditCatalogueFile(TMainForm* mainForm, const QString& fileName);
// A new catalogue of the kind and answers the user gives in the New Catalogue dialog; nothing
// opens when the user cancels.
void NewCatalogue(TMainForm* mainForm);

// The window title that shows `fileName` as it is, "[*]" in it too, with the window's mark for
// unsaved changes after it: Qt takes "[*]" for the place of that mark, and "[*][*]" for a "[*]"
// shown.
QString EditorWindowTitle(const QString& fileName);

} // namespace vopra
