#pragma once
// An up arrow above a down arrow, each an auto-repeating TTimerSpeedButton. The control never
// takes the keyboard focus, so clicking it leaves the focus where it was. A screen reader sees
// each arrow as a button it can press, by the name a layout gives it (upAccessibleName,
// downAccessibleName).

#include "platform/widgets/Application.h"
#include "platform/widgets/TimerSpeedButton.h"

#include <QWidget>

namespace vopra {

class TSpinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString upAccessibleName READ upAccessibleName WRITE setUpAccessibleName)
    Q_PROPERTY(QString downAccessibleName READ downAccessibleName WRITE setDownAccessibleName)
public:
    explicit TSpinButton(QWidget* parent = nullptr);

    QString upAccessibleName() const { return up_->accessibleName(); }
    void setUpAccessibleName(const QString& name) { up_->setAccessibleName(name); }
    QString downAccessibleName() const { return down_->accessibleName(); }
    void setDownAccessibleName(const QString& name) { down_->setAccessibleName(name); }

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
