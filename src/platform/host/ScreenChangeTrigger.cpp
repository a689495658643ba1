#include "platform/host/ScreenChangeTrigger.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/view/Window.h"

namespace host {

ScreenChangeTrigger::ScreenChangeTrigger(std::function<void()> action) : state_(std::make_shared<State>()) {
    state_->action = std::move(action);
    layoutObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::Window::kDidLayoutNotification, nullptr, [this](const base::Notification&) { request(); });
    // The animation clock has no observers; it is looked at, in every mode,
    // so that a settling drag is seen too.
    settleCheck_ = base::Timer::create(kSettleCheckInterval, true, [this](base::Timer&) { checkAnimations(); });
    base::RunLoop::main().schedule(settleCheck_, base::RunLoopMode::Common);
}

ScreenChangeTrigger::~ScreenChangeTrigger() {
    settleCheck_->invalidate();
}

void ScreenChangeTrigger::checkAnimations() {
    const bool animating = ui::AnimationClock::shared().isRunning();
    if (state_->animating && !animating)
        request();
    state_->animating = animating;
}

void ScreenChangeTrigger::request() {
    if (state_->pending)
        return;
    state_->pending = true;
    base::RunLoop::main().post([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) {
            state->pending = false;
            state->action();
        }
    });
}

} // namespace host
