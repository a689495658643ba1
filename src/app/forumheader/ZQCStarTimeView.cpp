/*
 * Shows a countdown as two numbers with their units and lowers it once a second. The interval is
 * set first, then start either schedules a repeating timer or shows the fixed cap; each tick goes
 * through endTime, which picks the units and calls stop at zero. The same stop answers the
 * notification that build subscribes to. While it runs, the timer keeps the view alive, so
 * stopping is also what lets the view go.
 */
#include "app/forumheader/ZQCStarTimeView.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Timer.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;
constexpr int64_t kMinute = 60;

std::shared_ptr<ui::Label> countdownLabel(const ui::Rect& frame, double size, const ui::Color& color,
                                          bool centred, const char* text = "") {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    if (centred)
        label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<ZQCStarTimeView> ZQCStarTimeView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCStarTimeView>(new ZQCStarTimeView(frame));
    // Built only once a shared_ptr owns the view, because build takes a weak reference to it,
    // which a constructor could not do.
    view->build();
    return view;
}

ZQCStarTimeView::~ZQCStarTimeView() {
    if (timer_)
        timer_->invalidate();
}

void ZQCStarTimeView::build() {
    const auto number = ZQCResColor::linkTipColorForKey("A");
    const auto unit = ZQCResColor::contColorForKey("B");
    titleLabel_ = countdownLabel({4, 17, 77, 20}, 10, ZQCResColor::contColorForKey("D"), true, "粉丝号倒计时");
    firstInput_ = countdownLabel({2, 2, 22, 20}, 12, number, true);
    firstLabel_ = countdownLabel({21, 2, 20, 20}, 10, unit, false, "分钟");
    secondInput_ = countdownLabel({39, 2, 20, 20}, 12, number, true);
    secondLabel_ = countdownLabel({56, 2, 20, 20}, 10, unit, false, "小时");
    for (const auto& label : {titleLabel_, firstInput_, firstLabel_, secondInput_, secondLabel_})
        addSubview(label);
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kTimerStopNotification, nullptr, [this](const base::Notification&) { stop(); });
}

void ZQCStarTimeView::show(int64_t first, const char* firstUnit, int64_t second, const char* secondUnit) {
    firstInput_->setText(std::to_string(first));
    firstLabel_->setText(firstUnit);
    secondInput_->setText(std::to_string(second));
    secondLabel_->setText(secondUnit);
}

void ZQCStarTimeView::start() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    // 99 * 86400 + 59 * 3600 = 8766000. The limit itself still runs, and its first tick reads
    // 101天10小时.
    if (interval_ <= 0 || interval_ > kLongestInterval) {
        show(99, "天", 59, "小时");
        return;
    }
    // The timer holds the view until the countdown ends, as a running one must.
    auto self = std::static_pointer_cast<ZQCStarTimeView>(sharedView());
    timer_ = base::Timer::scheduled(
        1, true, [self](base::Timer&) { self->endTime(); }, base::RunLoopMode::Common);
}

// Smaller units are cut off, not rounded: 90061 seconds read 1天1小时, 3661 read 1小时1分钟 and 59 read
// 0分钟59秒.
void ZQCStarTimeView::endTime() {
    interval_ -= 1;
    const auto left = static_cast<int64_t>(std::trunc(interval_));
    if (left >= kDay)
        show(left / kDay, "天", (left % kDay) / kHour, "小时");
    else if (left >= kHour)
        show(left / kHour, "小时", (left % kHour) / kMinute, "分钟");
    else
        show((left % kHour) / kMinute, "分钟", left % kMinute, "秒");
    // Only an exact zero ends the countdown, which is why the interval has to be a whole number: 2
    // becomes 1, then 0, and stops.
    if (interval_ == 0)
        stop();
}

void ZQCStarTimeView::stop() {
    if (timer_ && timer_->isValid())
        timer_->invalidate();
    // Letting the timer go breaks the circle of view, timer and callback.
    timer_.reset();
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this), kTimerStopNotification, nullptr);
}
