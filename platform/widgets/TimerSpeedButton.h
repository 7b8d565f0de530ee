#pragma once
// The auto-repeating arrow button of the spin controls. A press with the left button shows it
// sunk and starts the repeat timer; the first tick comes after InitialRepeatDelay, the next ones
// every RepeatInterval, each making one step while the pointer is over the arrow; the release
// over the arrow makes one more. A step that throws stops the repetition and goes to the default
// error report.

#include "platform/widgets/Application.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace vopra {

// The clock behind the repetition, replaceable so that tests can fire it by hand.
class TRepeatTimer {
public:
    virtual ~TRepeatTimer() = default;

    // Starts, or restarts, firing every `msec` milliseconds.
    virtual void Start(int msec) = 0;
    // Sets the period; an active timer counts it from now.
    virtual void SetInterval(int msec) = 0;
    virtual void Stop() = 0;

    std::function<void()> OnTimer;
};

enum class TArrowGlyph { Up, Down };

// Draws the glyph in its 9 x 6 box at `topLeft`: a black triangle 7 wide and 4 high, one pixel in
// from each edge, in whole-pixel steps, so that it keeps its exact pixels at the design size and
// scales as vector artwork at higher resolutions. The pixels are those that Qt's SVG renderer
// draws of its artwork, data/icons/arrow-up.svg and arrow-down.svg, with the painter as it is
// (its opacity too), at every scale; the outline is drawn here so that start-up needs no SVG
// library.
void PaintArrowGlyph(QPainter* painter, TArrowGlyph glyph, QPointF topLeft);

class TTimerSpeedButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int InitialRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit TTimerSpeedButton(TArrowGlyph glyph, QWidget* parent = nullptr);
    ~TTimerSpeedButton() override;

    // One step; Sender is this arrow.
    TNotifyEvent OnStep;

    TArrowGlyph Glyph() const { return glyph_; }
    // Shown sunk: held with the pointer over it.
    bool IsDown() const { return down_; }

    // One step, as a click makes.
    void Click() { Step(); }

    // Takes over the timer; the default one runs on QTimer.
    void SetRepeatTimer(std::unique_ptr<TRepeatTimer> timer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Tick();
    void Step();
    void EndPress();
    void SetDown(bool down);

    TArrowGlyph glyph_;
    std::unique_ptr<TRepeatTimer> timer_;
    bool pressed_ = false;
    bool down_ = false;
    bool stepping_ = false;
};

} // namespace vopra
