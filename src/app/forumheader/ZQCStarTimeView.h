#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace base {
class Timer;
}

namespace ui {
class Label;
}

// A star forum's fan-number countdown ("粉丝号倒计时"): two units of the time
// left, days and hours, hours and minutes, or minutes and seconds, ticking
// every second in every run-loop mode. Beyond 99 days and 59 hours, or at
// none left, it shows "99天59小时" and does not run. "timerStop" stops every
// running countdown. Main thread.
class ZQCStarTimeView : public ui::View {
public:
    static constexpr const char* kTimerStopNotification = "timerStop";
    // 99 days and 59 hours.
    static constexpr double kLongestInterval = 8766000;

    static std::shared_ptr<ZQCStarTimeView> create(const ui::Rect& frame);
    ~ZQCStarTimeView() override;

    // Seconds left, a whole number.
    double interval() const { return interval_; }
    void setInterval(double interval) { interval_ = interval; }
    // Starts the countdown (a running one is stopped first), or shows the cap.
    void start();
    // One second less; stops at exactly none.
    void endTime();
    void stop();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& firstInput() const { return firstInput_; }
    const std::shared_ptr<ui::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<ui::Label>& secondInput() const { return secondInput_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return secondLabel_; }
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }

protected:
    using ui::View::View;

private:
    void build();
    void show(int64_t first, const char* firstUnit, int64_t second, const char* secondUnit);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> firstInput_;
    std::shared_ptr<ui::Label> firstLabel_;
    std::shared_ptr<ui::Label> secondInput_;
    std::shared_ptr<ui::Label> secondLabel_;
    std::shared_ptr<base::Timer> timer_;
    double interval_ = 0;
};
