#include "platform/widgets/TimerSpeedButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QTimer>

namespace vopra {

namespace {

class TQtRepeatTimer : public TRepeatTimer {
public:
    TQtRepeatTimer()
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (OnTimer)
                OnTimer();
        });
    }

    void Start(int msec) override { timer_.start(msec); }
    void SetInterval(int msec) override { timer_.setInterval(msec); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

constexpr int GlyphWidth = 7;
constexpr int GlyphHeight = 4;

} // namespace

TTimerSpeedButton::TTimerSpeedButton(TArrowGlyph glyph, QWidget* parent) : QWidget(parent), glyph_(glyph)
{
    setFocusPolicy(Qt::NoFocus);
    SetRepeatTimer(std::make_unique<TQtRepeatTimer>());
}

TTimerSpeedButton::~TTimerSpeedButton() = default;

void TTimerSpeedButton::SetRepeatTimer(std::unique_ptr<TRepeatTimer> timer)
{
    if (timer_)
        timer_->Stop();
    timer_ = std::move(timer);
    timer_->OnTimer = [this] { Tick(); };
    if (pressed_)
        timer_->Start(InitialRepeatDelay);
}

void TTimerSpeedButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= down_ ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);

    // The glyph's 9 x 6 box holds the triangle one pixel in from each edge. Its artwork is
    // drawn in whole-pixel steps and rendered without antialiasing, so it keeps its exact
    // pixels at the design size and scales as vector artwork at higher resolutions.
    static QSvgRenderer upGlyph(QStringLiteral(":/icons/arrow-up.svg"));
    static QSvgRenderer downGlyph(QStringLiteral(":/icons/arrow-down.svg"));
    const int shift = down_ ? 1 : 0;
    const int left = (width() - GlyphWidth) / 2 + shift - 1;
    const int top = (height() - GlyphHeight) / 2 + shift - 1;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!isEnabled())
        painter.setOpacity(0.4);
    (glyph_ == TArrowGlyph::Up ? upGlyph : downGlyph)
        .render(&painter, QRectF(left, top, GlyphWidth + 2, GlyphHeight + 2));
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are swallowed too, so that they do not reach a parent such as a text field.
    event->accept();
    if (event->button() != Qt::LeftButton || pressed_)
        return;
    pressed_ = true;
    SetDown(true);
    timer_->Start(InitialRepeatDelay);
}

void TTimerSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (pressed_)
        SetDown(rect().contains(event->position().toPoint()));
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const bool over = rect().contains(event->position().toPoint());
    EndPress();
    if (over)
        Step();
}

void TTimerSpeedButton::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void TTimerSpeedButton::hideEvent(QHideEvent* event)
{
    // A hidden arrow never sees the release; without this it would keep repeating.
    EndPress();
    QWidget::hideEvent(event);
}

void TTimerSpeedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        EndPress();
    QWidget::changeEvent(event);
}

void TTimerSpeedButton::Tick()
{
    timer_->SetInterval(RepeatInterval);
    if (pressed_ && down_)
        Step();
}

void TTimerSpeedButton::Step()
{
    // A step that opens a modal box lets the timer fire inside it; those ticks must not nest.
    if (stepping_)
        return;
    stepping_ = true;
    Application->Dispatch(this, [this] {
        try {
            if (OnStep)
                OnStep(this);
        } catch (...) {
            // Stopped before the report's box opens, so the box does not fill with more steps.
            EndPress();
            throw;
        }
    });
    stepping_ = false;
}

void TTimerSpeedButton::EndPress()
{
    pressed_ = false;
    if (timer_)
        timer_->Stop();
    SetDown(false);
}

void TTimerSpeedButton::SetDown(bool down)
{
    if (down_ == down)
        return;
    down_ = down;
    update();
}

} // namespace vopra
