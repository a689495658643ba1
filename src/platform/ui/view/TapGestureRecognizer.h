#pragma once

#include "platform/ui/view/GestureRecognizer.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace base {
class Timer;
}

namespace ui {

// One or more taps with a given number of fingers. Each tap must lift
// within kAllowableMovement of where it came down, and the next must come
// down within kMaximumTapInterval of the last lift, or the gesture fails.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using TapAction = std::function<void(TapGestureRecognizer&)>;

    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;

    static std::shared_ptr<TapGestureRecognizer> create(TapAction action = {});
    static std::shared_ptr<TapGestureRecognizer> create(const std::weak_ptr<void>& owner, TapAction action);
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    TapGestureRecognizer() = default;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;
    bool awaitsMoreTouches() const override;

private:
    void cancelTimer();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    size_t fingersThisTap_ = 0;
    std::vector<std::pair<const Touch*, Point>> starts_; // window coordinates
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
