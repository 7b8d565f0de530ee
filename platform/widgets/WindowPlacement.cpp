#include "platform/widgets/WindowPlacement.h"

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
}

void TWindowPlacement::PlaceBeside(const QWidget* beside, const QSize& size)
{
    beside_ = beside;
    size_ = size;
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
    QRect area =
        screen ? screen->availableGeometry() : QRect(besideFrame.topLeft(), size_.grownBy(decorations));
    // At a scale the decorations' device pixels round to logical ones: a pixel to spare.
    if (screen && screen->devicePixelRatio() > 1)
        area.adjust(1, 1, -1, -1);
    const QRect frame = BesideGeometry(besideFrame, size_, area, decorations);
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
    frameCheck_.stop();
    const QScreen* screen = window_->screen();
    if (decorations.isNull() || !screen || screen->availableGeometry().contains(window_->frameGeometry()))
        return;
    PlaceFrame(decorations);
}

} // namespace vopra
