#pragma once
// The Book Size window: the pages a word count comes to in the main window's current format, and
// the trim size, spine and cover the author must make at the main window's page count. It belongs
// to the main window, opens beside it, is not modal, and follows its format, page count and
// catalogue live.
//
//   layout      BookSizeUnit.ui
//   state       the word count (none at first) and the words per page, kept while the program
//               runs; the words per page follow the format's default until the user types them,
//               and again once the user empties them
//   work        pricing/BookSize: the inputs taken from their texts, the estimate, the sizes and
//               their texts; the window only shows them
//   speech      each field is read with its caption; the figures an input or the main window
//               changes are announced while this window is active
//   handlers    each entered through Application->Dispatch, so errors reach the error report

#include "platform/widgets/Application.h"

#include <QList>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TBookSizeForm;
}

namespace vopra {

class TMainForm;
class TTypedInputs;
class TWindowPlacement;

class TBookSizeForm : public TForm {
    Q_OBJECT
public:
    explicit TBookSizeForm(TMainForm* mainForm);
    ~TBookSizeForm() override;

    // Shows the window beside the main window with the current figures, or brings it to the front.
    void Open();

    void MainFormRefreshed(QObject* Sender);
    // Enter in either input.
    void InputEditEnter(QObject* Sender);
    void UsePagesButtonClick(QObject* Sender);
    void CopyButtonClick(QObject* Sender);
    void CloseButtonClick(QObject* Sender);

private:
    void TakeInput(QLineEdit* edit);
    void ShowInputs();
    void Refresh();
    void ShowUsePages();
    // The pages the word count comes to, none without a word count.
    std::optional<qint32> Estimate() const;
    QList<QLineEdit*> InputEdits() const;
    QList<QLineEdit*> FigureEdits() const;

    std::unique_ptr<Ui::TBookSizeForm> ui;
    TMainForm* mainForm_;
    std::optional<qint32> wordCount_;
    qint32 wordsPerPage_;
    bool wordsPerPageTyped_ = false;
    // Before the fields in the order of destruction: a field being destroyed takes nothing.
    std::unique_ptr<TTypedInputs> typed_;
    TWindowPlacement* placement_;
};

} // namespace vopra
