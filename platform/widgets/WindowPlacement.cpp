#include "platform/widgets/WindowPlacement.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vopra {

QRect BesideGeometry(const QRect& besideFrame, const QSize& size, const QRect& area,
                     const QMargins& decorations)
{
    constexpr int Gap = 8;
    const QSize wanted = size.grownBy(decorations).boundedTo(area.size());
    int x = besideFrame.right() + 1 + Gap;
    if (x + wanted.width() > area.right() + 1)
        x = besideFrame.left() - Gap - wanted.width();
    if (x < area.left())
        x = std::max(area.left(), area.right() + 1 - wanted.width());
    const int y =
        std::clamp(besideFrame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - wanted.height()));
    return {QPoint(x, y), wanted};
}

QRect InsideGeometry(const QRect& frame, const QRect& area)
{
    const QSize size = frame.size().boundedTo(area.size());
    return {QPoint(std::clamp(frame.left(), area.left(), area.right() + 1 - size.width()),
                   std::clamp(frame.top(), area.top(), area.bottom() + 1 - size.height())),
            size};
}

namespace {

// Where a frame may lie on `screen`.
QRect PlacingArea(const QScreen* screen)
{
    QRect area = screen->availableGeometry();
    // At a scale the decorations' device pixels round to logical ones: a pixel to spare.
    if (screen->devicePixelRatio() > 1)
        area.adjust(1, 1, -1, -1);
    return area;
}

} // namespace

QMargins Decorations(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

TWindowPlacement::TWindowPlacement(QWidget* window) : QObject(window), window_(window)
{
    frameCheck_.setInterval(50);
    connect(&frameCheck_, &QTimer::timeout, this, [this] { FitFrame(); });
    window->installEventFilter(this);
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Grown while it shows, from where it was placed: its frame, known by now, kept on the screen.
    if (watched == window_ && event->type() == QEvent::Resize && !placing_ && window_->isVisible()
        && window_->property(PlacedProperty).toBool())
        KeepInside();
    return QObject::eventFilter(watched, event);
}

void TWindowPlacement::PlaceBeside(const QWidget* beside, const QSize& size)
{
    beside_ = beside;
    size_ = size;
    window_->setProperty(PlacedProperty, false);
    placedAgain_ = false;
    // Not yet shown, the window has no frame to measure: the window manager decorates it as it
    // decorates the other, until FitFrame measures its own.
    PlaceFrame(Decorations(beside));
    frameChecks_ = FrameCheckCount;
    frameCheck_.start();
}

void TWindowPlacement::PlaceFrame(const QMargins& decorations)
{
    const QWidget* beside = beside_ ? beside_.get() : window_;
    const QScreen* screen = beside->screen();
    const QRect besideFrame = beside->frameGeometry();
    const QRect area =
        screen ? PlacingArea(screen) : QRect(besideFrame.topLeft(), size_.grownBy(decorations));
    const QRect frame = BesideGeometry(besideFrame, size_, area, decorations);
    const QScopedValueRollback placing(placing_, true);
    window_->resize(frame.size().shrunkBy(decorations));
    window_->move(frame.topLeft());
}

void TWindowPlacement::FitFrame()
{
    // The window manager states the window's decorations some time after it shows, and they may
    // differ from the other window's (a resizable window has a grip at its foot): once they are
    // known, the frame is placed again where it does not fit the screen.
    const QMargins decorations = Decorations(window_);
    if (decorations.isNull() && --frameChecks_ > 0)
        return;
    const QScreen* screen = window_->screen();
    const bool fits =
        decorations.isNull() || !screen || screen->availableGeometry().contains(window_->frameGeometry());
    if (!fits && !placedAgain_) {
        // Looked at once more at the next check, in case the window's minimum keeps it larger.
        placedAgain_ = true;
        PlaceFrame(decorations);
        return;
    }
    frameCheck_.stop();
    if (!fits)
        KeepInside();
    window_->setProperty(PlacedProperty, true);
}

void TWindowPlacement::KeepInside()
{
    const QScreen* screen = window_->screen();
    const QRect frame = window_->frameGeometry();
    if (!screen || screen->availableGeometry().contains(frame))
        return;
    const QRect inside = InsideGeometry(frame, PlacingArea(screen));
    const QScopedValueRollback placing(placing_, true);
    if (inside.size() != frame.size())
        window_->resize(inside.size().shrunkBy(Decorations(window_)));
    window_->move(inside.topLeft());
}

} // namespace vopra
