#pragma once
// Closes every application-modal message box or dialog as soon as it opens and records what it
// showed, so that a test never blocks on a box. A test that expects no box checks `seen`. A
// progress dialog is left to the work it shows and to the test that watches it.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QPointer<QWidget> owner;
    QWidget* activeBefore = nullptr;
};

class ModalBoxCloser : public QObject {
public:
    explicit ModalBoxCloser(QObject* parent = nullptr) : QObject(parent)
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    QList<SeenBox> seen;
    std::function<void(const SeenBox&)> onSeen;
    // The button a message box is answered with, by its text; its first button where it has
    // none of that text.
    QString answer;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal))
            return;
        SeenBox box;
        box.title = modal->windowTitle();
        box.owner = modal->parentWidget();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            box.text = message->text();
            box.icon = message->icon();
            for (QAbstractButton* button : message->buttons())
                box.buttons << button->text();
            Record(box);
            QAbstractButton* pressed = message->buttons().constFirst();
            for (QAbstractButton* button : message->buttons()) {
                if (button->text() == answer)
                    pressed = button;
            }
            pressed->click();
            return;
        }
        Record(box);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    void Record(const SeenBox& box)
    {
        seen << box;
        if (onSeen)
            onSeen(box);
    }

    QTimer timer_;
};
