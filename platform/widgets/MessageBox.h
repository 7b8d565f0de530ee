#pragma once

#include <QMessageBox>
#include <QString>

namespace vopra {

// The one place where the program shows a message box: modal for the whole application, one
// OK button. Returns when the user dismisses it.
void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon);

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A modal dialog titled after its kind ("Error" for mtError) with that kind's icon and one
// "OK" button.
void MessageDlg(const QString& message, TMsgDlgType type);

} // namespace vopra
