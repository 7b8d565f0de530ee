#pragma once
// Where a window opens beside another, its whole frame (the window manager's decorations
// included) on the screen. A client that cannot place its windows (Wayland) keeps only the size.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class QWidget;

namespace vopra {

// Where the frame of a window whose inside is `size` opens beside the frame `besideFrame` of
// another within the screen's `area`, the window manager's `decorations` around the inside: on
// its right, else on its left, else as far right as the screen allows; level with its top as far
// as the screen allows; the whole frame never larger than the area.
QRect BesideGeometry(const QRect& besideFrame, const QSize& size, const QRect& area,
                     const QMargins& decorations = QMargins());

// The frame `frame` moved as little as it takes to lie within `area`, and no larger than it.
QRect InsideGeometry(const QRect& frame, const QRect& area);

// The decorations around a window's inside: its frame less its geometry.
QMargins Decorations(const QWidget* window);

// Places one window beside another as it opens, fits its frame to the screen again once the
// window manager has decorated it, and from then on keeps the frame on the screen as the window
// grows (its layout's minimum widening with a longer text). Once the fitting is done the window's
// dynamic property PlacedProperty is true, until it is placed again.
class TWindowPlacement : public QObject {
public:
    explicit TWindowPlacement(QWidget* window);

    static constexpr const char* PlacedProperty = "placed";

    // Before the window shows: its inside `size` (less where the screen is smaller) beside
    // `beside`, taking the decorations of `beside` for its own until its own are known.
    void PlaceBeside(const QWidget* beside, const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceFrame(const QMargins& decorations);
    void FitFrame();
    // Moves the frame, and bounds it, where it has come to lie off the screen's available area.
    void KeepInside();

    QWidget* window_;
    QPointer<const QWidget> beside_;
    QSize size_;
    // While this object moves or resizes the window itself.
    bool placing_ = false;
    // Whether FitFrame has placed the window again with its own decorations.
    bool placedAgain_ = false;
    // Polls for the decorations the window manager gives the window once it shows, a few times
    // at most: where there are none (Wayland, the offscreen platform), they never come.
    QTimer frameCheck_;
    int frameChecks_ = 0;
    static constexpr int FrameCheckCount = 40;
};

} // namespace vopra
