#pragma once
// The Catalogue Editor window: a catalogue file made or changed in a form that checks each value
// as the program's reader would, and saved where the user asks. It is not modal; several may be
// open, one per file. It belongs to the main window, and fits the screen as the other windows do.
//
//   layout      CatalogueEditorUnit.ui
//   state       one TCatalogueEdit (catalogue/CatalogueEdit.h) and the undo stack of its
//               documents; nothing is written but by Save and Save As…
//   work        the terms form is made from the table of keys (catalogue/CatalogueKeys.h): a field
//               per key, its caption, its allowed range as a hint, what it is as its tooltip; the
//               formats table is a model over the [Book<N>] sections; every check is the reader's
//   handlers    each entered through Application->Dispatch, so errors reach the error report

#include "catalogue/CatalogueEdit.h"
#include "platform/widgets/Application.h"

#include <memory>

namespace vopra {

class TMainForm;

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

Q_SIGNALS:
    // After the catalogue has been written to `fileName`.
    void Saved(const QString& fileName);
};

// The editor of the catalogue file `fileName`: the one open for it already, brought to the front,
// else a new window reading it (its errors of reading the file reach the error report, and no
// window opens). The catalogue need not be usable: its first problem is shown in the window.
void EditCatalogueFile(TMainForm* mainForm, const QString& fileName);
// A new catalogue of the kind and answers the user gives in the New Catalogue dialog; nothing
// opens when the user cancels.
void NewCatalogue(TMainForm* mainForm);

} // namespace vopra
