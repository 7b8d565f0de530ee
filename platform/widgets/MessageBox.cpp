#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QPushButton>

namespace vopra {

void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, QString(), QMessageBox::Ok, owner);
    // Plain text: a message may hold anything, markup included, and is shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

void MessageDlg(const QString& message, TMsgDlgType type)
{
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case TMsgDlgType::mtWarning:
        caption = QStringLiteral("Warning");
        icon = QMessageBox::Warning;
        break;
    case TMsgDlgType::mtError:
        caption = QStringLiteral("Error");
        icon = QMessageBox::Critical;
        break;
    case TMsgDlgType::mtInformation:
        caption = QStringLiteral("Information");
        icon = QMessageBox::Information;
        break;
    case TMsgDlgType::mtConfirmation:
        caption = QStringLiteral("Confirm");
        icon = QMessageBox::Question;
        break;
    case TMsgDlgType::mtCustom: break;
    }
    ShowMessageBox(QApplication::activeWindow(), caption, message, icon);
}

} // namespace vopra
