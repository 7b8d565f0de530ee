#include "platform/widgets/SpinButton.h"

#include <QAccessibleWidget>

namespace vopra {
namespace {

// An arrow as a screen reader sees it: a button whose press makes one step, as a click does.
class TArrowAccessible : public QAccessibleWidget {
public:
    explicit TArrowAccessible(TTimerSpeedButton* arrow) : QAccessibleWidget(arrow, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<TTimerSpeedButton*>(widget())->Click();
    }
};

QAccessibleInterface* ArrowAccessible(const QString& className, QObject* object)
{
    if (object && object->isWidgetType()
        && className == QLatin1String(TTimerSpeedButton::staticMetaObject.className()))
        return new TArrowAccessible(static_cast<TTimerSpeedButton*>(object));
    return nullptr;
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent),
      up_(new TTimerSpeedButton(TArrowGlyph::Up, this)),
      down_(new TTimerSpeedButton(TArrowGlyph::Down, this))
{
    static const bool accessible = (QAccessible::installFactory(ArrowAccessible), true);
    (void)accessible;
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
