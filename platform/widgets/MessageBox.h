#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace vopra {

// The one place where the program shows a message box: modal for the whole application, one
// OK button. Returns when the user dismisses it.
void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon);

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A modal dialog titled after its kind ("Error" for mtError) with that kind's icon and one
// "OK" button.
void MessageDlg(const QString& message, TMsgDlgType type);

// A question in a modal box titled `caption` with the question icon and a button for each of
// `answers`, the first the default and the last, where there are several, the one Escape and the
// close button press; returns the index of the answer chosen.
int AskQuestion(QWidget* owner, const QString& caption, const QString& text, const QStringList& answers);

} // namespace vopra
