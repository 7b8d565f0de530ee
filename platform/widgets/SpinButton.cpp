#include "platform/widgets/SpinButton.h"

namespace vopra {

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent),
      up_(new TTimerSpeedButton(TArrowGlyph::Up, this)),
      down_(new TTimerSpeedButton(TArrowGlyph::Down, this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    up_->setObjectName(QStringLiteral("UpButton"));
    down_->setObjectName(QStringLiteral("DownButton"));
    // The arrows' steps already run inside Application->Dispatch, which reports what these throw.
    up_->OnStep = [this](QObject*) {
        if (OnUpClick)
            OnUpClick(this);
    };
    down_->OnStep = [this](QObject*) {
        if (OnDownClick)
            OnDownClick(this);
    };
    resize(sizeHint());
    Arrange();
}

QSize TSpinButton::sizeHint() const
{
    return {20, 25};
}

void TSpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TSpinButton::Arrange()
{
    // The arrows share the middle row so that their bevels meet in one line; the down arrow,
    // made later, lies on top there.
    const int upHeight = height() / 2;
    const int downTop = qMax(upHeight - 1, 0);
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, downTop, width(), height() - downTop);
}

} // namespace vopra
