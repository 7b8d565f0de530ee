#pragma once
// An up arrow above a down arrow, each an auto-repeating TTimerSpeedButton. The control never
// takes the keyboard focus, so clicking it leaves the focus where it was.

#include "platform/widgets/Application.h"
#include "platform/widgets/TimerSpeedButton.h"

#include <QWidget>

namespace vopra {

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

    // Once per step of the arrow; Sender is the spin button.
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    TTimerSpeedButton* UpButton() const { return up_; }
    TTimerSpeedButton* DownButton() const { return down_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    TTimerSpeedButton* up_;
    TTimerSpeedButton* down_;
};

} // namespace vopra
