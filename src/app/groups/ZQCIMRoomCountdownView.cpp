/*
 * Draws a room's remaining time as text over a shrinking image bar. setTotalTime loads the
 * seconds, startCounting sets up a repeating timer, and each tick goes through updateUI, which
 * lowers the time and redraws text, image and width. The time must be set before counting starts:
 * from the initial 0 the first tick goes below zero and stops the timer. Counting also stops in
 * finishToZero and when the view leaves its superview.
 */
#include "app/groups/ZQCIMRoomCountdownView.h"

#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cstdio>

namespace {

constexpr const char* kCountdownPrefix = "聊天剩余时间：";
// From this many seconds left the bar shows the emergent image.
constexpr int32_t kCountdownLastMinute = 59;

} // namespace

std::shared_ptr<ZQCIMRoomCountdownView> ZQCIMRoomCountdownView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCIMRoomCountdownView>(new ZQCIMRoomCountdownView(frame));
    view->buildSubviews();
    return view;
}

void ZQCIMRoomCountdownView::buildSubviews() {
    setBackgroundColor(ui::Color::hex(0xD1D6DC));
    progressView_ = ui::ImageView::create(bounds());
    addSubview(progressView_);
    // As wide as the window and separate from the bar, so the text stays centred while the bar
    // shrinks; added after it, so it lies on top.
    countdownLabel_ = ui::Label::create({0, 0, static_cast<double>(getZQCWindowWidth()), frame().size.height});
    countdownLabel_->setBackgroundColor(ui::Color::clear());
    countdownLabel_->setTextColor(ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Content, 1, true));
    countdownLabel_->setFont(ui::Font::systemFont(11));
    countdownLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(countdownLabel_);
}

void ZQCIMRoomCountdownView::setTotalTime(int32_t seconds) {
    totalTime_ = seconds;
    remainingTime_ = seconds;
}

bool ZQCIMRoomCountdownView::isCounting() const {
    return timer_ && timer_->isValid();
}

void ZQCIMRoomCountdownView::startCounting() {
    // stopTimer empties the field, so counting can be started again after a stop.
    if (timer_)
        return;
    std::weak_ptr<ZQCIMRoomCountdownView> weak = base::weakFrom(*this);
    timer_ = base::Timer::scheduled(
        1.0, true,
        [weak](base::Timer&) {
            if (auto self = weak.lock())
                self->updateUI();
        },
        base::RunLoopMode::Common);
}

void ZQCIMRoomCountdownView::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ZQCIMRoomCountdownView::updateUI() {
    --remainingTime_;
    // The tick that shows 0 leaves the timer running; the next one reaches -1 and stops it without
    // redrawing.
    if (remainingTime_ < 0) {
        stopTimer();
        return;
    }
    if (remainingTime_ == 0)
        countdownLabel_->setTextColor(ui::Color::hex(0xF9733F));
    countdownLabel_->setText(kCountdownPrefix + convertTime(remainingTime_));
    progressImage_ = remainingTime_ > kCountdownLastMinute ? normalImage_ : emergentImage_;
    progressView_->setImage(progressImage_);
    // An unset total is -1, and a zero one would divide by zero. The width is taken from the whole
    // view each time: 320 wide with 45 of 180 seconds left gives 80.
    if (totalTime_ > 0) {
        auto frame = progressView_->frame();
        frame.size.width = this->frame().size.width * remainingTime_ / totalTime_;
        progressView_->setFrame(frame);
    }
}

void ZQCIMRoomCountdownView::finishToZero(bool toZero) {
    stopTimer();
    // Without toZero the bar and text stay frozen at their last reading.
    if (!toZero)
        return;
    auto frame = progressView_->frame();
    frame.size.width = 0;
    progressView_->setFrame(frame);
    remainingTime_ = 0;
    countdownLabel_->setText(std::string(kCountdownPrefix) + "0秒");
}

void ZQCIMRoomCountdownView::willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) {
    if (!newSuperview)
        stopTimer();
}

std::string ZQCIMRoomCountdownView::convertTime(int32_t seconds) {
    const int32_t s = seconds % 60;
    char text[32];
    // Under a minute the minutes are left out. 60 gives "1分00秒" and 605 gives "10分05秒", the zero
    // coming from the second format.
    if (seconds < 60 && seconds > -60)
        std::snprintf(text, sizeof text, "%d秒", s);
    else
        std::snprintf(text, sizeof text, s >= 10 ? "%d分%d秒" : "%d分0%d秒", seconds / 60, s);
    return text;
}
