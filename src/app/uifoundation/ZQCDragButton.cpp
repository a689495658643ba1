/*
 * Moves the button's centre along with the finger and swaps skin pictures on two repeating timers,
 * one for touch-down and one for release. A press or release that starts a sequence stops both
 * timers first, so a button runs at most one at a time. A touch that ends while the button is
 * still highlighted counts as a tap; a move clears the highlight and selects the button instead.
 * The release sequence ends by deselecting it.
 */
#include "app/uifoundation/ZQCDragButton.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/view/Touch.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kDownImages{"gif_game_line_btn1", "gif_game_line_btn2", "gif_game_line_btn3"};
constexpr std::array<const char*, 3> kEndImages{"gif_game_line_btn3", "gif_game_line_btn2", "gif_game_line_btn1"};
constexpr double kDownInterval = 0.1;
constexpr double kEndInterval = 2.5;
constexpr double kSnapDuration = 0.125;

// An index into kDownImages, kept between 0 and 2: chageDownImage() puts it back to 0 as soon as
// it reaches 3.
size_t& downStep() {
    static size_t step = 0;
    return step;
}

size_t& endStep() {
    static size_t step = 0;
    return step;
}

} // namespace

std::shared_ptr<ZQCDragButton> ZQCDragButton::create(const ui::Rect& frame) {
    auto button = std::shared_ptr<ZQCDragButton>(new ZQCDragButton(frame));
    button->build();
    return button;
}

ZQCDragButton::ZQCDragButton(const ui::Rect& frame) : Button(ui::ButtonType::Custom, frame) {
}

ZQCDragButton::~ZQCDragButton() {
    stopTimers();
}

void ZQCDragButton::resetSequencesForTesting() {
    downStep() = 0;
    endStep() = 0;
}

void ZQCDragButton::stopTimers() {
    for (auto* timer : {&dragTouchDownTimer_, &dragTouchEndTimer_}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
}

// The timer's block holds the button weakly, so a running sequence does not keep the button alive.
std::shared_ptr<base::Timer> ZQCDragButton::startSequence(double interval, void (ZQCDragButton::*step)()) {
    auto timer = base::Timer::scheduled(interval, true, [weak = base::weakFrom(*this), step](base::Timer&) {
        if (auto self = weak.lock())
            ((*self).*step)();
    });
    return timer;
}

void ZQCDragButton::touchesBegan(const ui::Touches& touches, const ui::Event& /*event*/) {
    setHighlighted(true);
    setSelected(false);
    if (!isDragEnable_)
        return;
    stopTimers();
    dragTouchDownTimer_ = startSequence(kDownInterval, &ZQCDragButton::chageDownImage);
    // Held here: the first step may already end the sequence and drop it.
    auto downTimer = dragTouchDownTimer_;
    downTimer->fire();
    if (!touches.empty())
        beginPoint_ = touches.front()->locationInView(this);
}

void ZQCDragButton::touchesMoved(const ui::Touches& touches, const ui::Event& /*event*/) {
    setHighlighted(false);
    setSelected(true);
    if (!isDragEnable_ || touches.empty())
        return;
    setImage(ZQCSkinImage::imageForKey("gif_game_line_btn3"), ui::ControlState::Selected);
    ui::Point location = touches.front()->locationInView(this);
    // The touch is read in the button's own coordinates, which move with it, so beginPoint_ stays
    // the grip point and needs no update. Gripped at (20, 20) and moved 7 to the right, the touch
    // reads (27, 20) and dx is 7; after the centre moves it reads (20, 20) again.
    auto dx = static_cast<float>(location.x - beginPoint_.x);
    auto dy = static_cast<float>(location.y - beginPoint_.y);
    ui::Point centre = center();
    setCenter({static_cast<float>(centre.x) + dx, static_cast<float>(centre.y) + dy});
}

void ZQCDragButton::touchesEnded(const ui::Touches& /*touches*/, const ui::Event& /*event*/) {
    // An action handler may drop the last outside reference to the button; this one keeps it alive
    // until the method ends.
    auto protector = base::sharedFrom(*this);
    if (isHighlighted()) {
        sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        setHighlighted(false);
    }
    stopTimers();
    dragTouchEndTimer_ = startSequence(kEndInterval, &ZQCDragButton::chageEndImage);
    auto endTimer = dragTouchEndTimer_;
    endTimer->fire();
    auto parent = superview();
    if (!parent || !isAdsorbEnable_)
        return;
    ui::Rect target = snappedFrame(frame(), parent->frame().size);
    ui::ViewAnimation::animate(kSnapDuration, [this, target] { setFrame(target); });
}

ui::Rect ZQCDragButton::snappedFrame(const ui::Rect& frame, const ui::Size& container) {
    double x = frame.origin.x, y = frame.origin.y, w = frame.size.width, h = frame.size.height;
    double left = x, right = container.width - x - w;
    double top = y, bottom = container.height - y - h;
    double nearerSide = left < right ? kSnapMargin : container.width - w - kSnapMargin;
    // Near the top or bottom the button keeps its x, unless it touches or overhangs one side,
    // where the product is zero or negative. In a 320 by 480 container a 60 by 60 button at (100,
    // 30) rests at (100, 5), at (-10, 30) it rests at (5, 5), and at (100, 300) it goes to the
    // left side, (5, 300).
    double sideRule = left * right > 0 ? x : nearerSide;
    ui::Rect snapped = frame;
    if (top < kEdgeZone) {
        snapped.origin = {sideRule, kSnapMargin};
    } else if (bottom < kEdgeZone) {
        snapped.origin = {sideRule, container.height - h - kSnapMargin};
    } else {
        snapped.origin.x = nearerSide;
    }
    return snapped;
}

void ZQCDragButton::chageDownImage() {
    setImage(ZQCSkinImage::imageForKey(kDownImages[downStep()]), ui::ControlState::Highlighted);
    if (++downStep() == kDownImages.size()) {
        downStep() = 0;
        if (dragTouchDownTimer_)
            dragTouchDownTimer_->invalidate();
        dragTouchDownTimer_.reset();
    }
}

void ZQCDragButton::chageEndImage() {
    setImage(ZQCSkinImage::imageForKey(kEndImages[endStep()]), ui::ControlState::Selected);
    // The step that shows the last picture also ends the sequence; clearing the timer makes
    // isEndSequenceRunning() false.
    if (++endStep() == kEndImages.size()) {
        endStep() = 0;
        setSelected(false);
        if (dragTouchEndTimer_)
            dragTouchEndTimer_->invalidate();
        dragTouchEndTimer_.reset();
    }
}
