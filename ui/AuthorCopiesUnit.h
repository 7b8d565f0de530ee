#pragma once
// The Author Copies window: what an order of copies of the main window's current format costs
// and earns when the author sells them by hand, beside what the same copies make through stores.
// It belongs to the main window, opens beside it, is not modal, and follows its format, page
// count, price and catalogue live.
//
//   layout      AuthorCopiesUnit.ui
//   state       the five inputs, kept while the program runs; the hand-sale price follows the
//               Book Price until the user types one
//   work        pricing/AuthorCopies: the inputs taken from their texts, the figures in whole
//               cents and their texts; the window only shows them
//   speech      each field is read with its caption; the figures an input or the main window
//               changes are announced while this window is active
//   handlers    each entered through Application->Dispatch, so errors reach the error report

#include "platform/widgets/Application.h"
#include "pricing/AuthorCopies.h"

#include <memory>

class QLineEdit;

namespace Ui {
class TAuthorCopiesForm;
}

namespace vopra {

class TMainForm;
class TTypedInputs;
class TWindowPlacement;

class TAuthorCopiesForm : public TForm {
    Q_OBJECT
public:
    explicit TAuthorCopiesForm(TMainForm* mainForm);
    ~TAuthorCopiesForm() override;

    // Shows the window beside the main window with the current figures, or brings it to the front.
    void Open();

    void MainFormRefreshed(QObject* Sender);
    void MainFormFormatsReplaced(QObject* Sender);
    // Enter in any of the five inputs.
    void InputEditEnter(QObject* Sender);
    void CopyButtonClick(QObject* Sender);
    void CloseButtonClick(QObject* Sender);

    const TAuthorCopiesInputs& Inputs() const { return inputs_; }

private:
    void TakeInput(QLineEdit* edit);
    void ShowInputs();
    void Refresh();
    QList<QLineEdit*> InputEdits() const;
    QList<QLineEdit*> FigureEdits() const;

    std::unique_ptr<Ui::TAuthorCopiesForm> ui;
    TMainForm* mainForm_;
    TAuthorCopiesInputs inputs_;
    bool handSaleTyped_ = false;
    // Before the fields in the order of destruction: a field being destroyed takes nothing.
    std::unique_ptr<TTypedInputs> typed_;
    TWindowPlacement* placement_;
};

} // namespace vopra
