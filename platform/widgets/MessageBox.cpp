#include "platform/widgets/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace vopra {

void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, QString(), QMessageBox::Ok, owner);
    // Plain text: a message may hold anything, markup included, and is shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        // Where the compositor draws no title bar (Weston, GNOME), Qt draws its own: the caption
        // centred in 14-pixel type, and at the right its three buttons, 77 pixels with their
        // margins. A box only as wide as a short message would cut its caption, so it is made
        // wide enough for the caption with that room on either side.
        QFont titleFont = box.font();
        titleFont.setPixelSize(14);
        const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) + 2 * 77;
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }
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

int AskQuestion(QWidget* owner, const QString& caption, const QString& text, const QStringList& answers)
{
    QMessageBox box(QMessageBox::Question, caption, QString(), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const bool last = i + 1 == answers.size() && i > 0;
        QPushButton* button = box.addButton(answers[i], i == 0 ? QMessageBox::AcceptRole
                                                        : last ? QMessageBox::RejectRole
                                                               : QMessageBox::ActionRole);
        buttons << button;
        if (i == 0)
            box.setDefaultButton(button);
        if (last)
            box.setEscapeButton(button);
    }
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

} // namespace vopra
