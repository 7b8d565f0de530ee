#pragma once
// Watches the progress dialogs the program shows while it lives: how many were shown, what they
// said, and how far and up to where their bars went. With `cancelAt` between 0 and 1 it presses
// Cancel once a bar has come that share of its way; the press goes through the event loop that
// the dialog runs at the work's next step, as the user's would. `onShown` sees each dialog as it
// shows.

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <functional>

class ProgressWatcher : public QObject {
public:
    explicit ProgressWatcher(double cancelAt = -1) : cancelAt_(cancelAt) { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    int shown = 0;
    QStringList labels;
    int furthest = -1; // the furthest a bar came
    int maximum = -1;  // where its end lies
    bool cancelPressed = false;
    std::function<void(QProgressDialog*)> onShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            labels << dialog->labelText();
            maximum = dialog->maximum();
            Reached(dialog, dialog->value());
            if (onShown)
                onShown(dialog);
            if (auto* bar = dialog->findChild<QProgressBar*>(); bar && watchedBars_.indexOf(bar) < 0) {
                watchedBars_ << bar;
                const QPointer<QProgressDialog> shownDialog(dialog);
                connect(bar, &QProgressBar::valueChanged, this,
                        [this, shownDialog](int value) { Reached(shownDialog, value); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Reached(const QPointer<QProgressDialog>& dialog, int value)
    {
        furthest = std::max(furthest, value);
        if (cancelAt_ < 0 || cancelPressed || !dialog || value < cancelAt_ * dialog->maximum())
            return;
        cancelPressed = true;
        QMetaObject::invokeMethod(
            this,
            [dialog] {
                if (dialog)
                    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            },
            Qt::QueuedConnection);
    }

    double cancelAt_;
    QList<QPointer<QProgressBar>> watchedBars_;
};
