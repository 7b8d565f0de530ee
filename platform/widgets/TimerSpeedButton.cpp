#include "platform/widgets/TimerSpeedButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <span>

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

// The artwork's outlines point by point, as the SVG renderer reads their path data:
// "M4 1h1v1h1v1h1v1h1v1H1V4h1V3h1V2h1z" and "M1 1h7v1H7v1H6v1H5v1H4V4H3V3H2V2H1z".
constexpr QPointF UpOutline[] = {{4, 1}, {5, 1}, {5, 2}, {6, 2}, {6, 3}, {7, 3}, {7, 4}, {8, 4},
                                 {8, 5}, {1, 5}, {1, 4}, {2, 4}, {2, 3}, {3, 3}, {3, 2}, {4, 2}};
constexpr QPointF DownOutline[] = {{1, 1}, {8, 1}, {8, 2}, {7, 2}, {7, 3}, {6, 3}, {6, 4}, {5, 4},
                                   {5, 5}, {4, 5}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 2}, {1, 2}};

// Filled by the non-zero rule, the SVG default.
QPainterPath Outline(std::span<const QPointF> points)
{
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.moveTo(points.front());
    for (const QPointF& point : points.subspan(1))
        outline.lineTo(point);
    outline.closeSubpath();
    return outline;
}

} // namespace

void PaintArrowGlyph(QPainter* painter, TArrowGlyph glyph, QPointF topLeft)
{
    static const QPainterPath up = Outline(UpOutline);
    static const QPainterPath down = Outline(DownOutline);
    painter->save();
    // As the SVG renderer draws a filled path without a stroke: antialiased, whatever the
    // painter had, which leaves whole-pixel edges at the design size as they are.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(topLeft);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawPath(glyph == TArrowGlyph::Up ? up : down);
    painter->restore();
}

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

    // The glyph's 9 x 6 box holds the triangle one pixel in from each edge.
    const int shift = down_ ? 1 : 0;
    const int left = (width() - GlyphWidth) / 2 + shift - 1;
    const int top = (height() - GlyphHeight) / 2 + shift - 1;
    if (!isEnabled())
        painter.setOpacity(0.4);
    PaintArrowGlyph(&painter, glyph_, QPointF(left, top));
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
