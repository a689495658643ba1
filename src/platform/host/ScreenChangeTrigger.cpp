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
    // The animation clock and the views' display changes have no observers;
    // they are looked at, in every mode, so that a settling drag is seen too.
    state_->displayGeneration = ui::View::displayGeneration();
    settleCheck_ = base::Timer::create(kSettleCheckInterval, true, [this](base::Timer&) { checkForSettledChanges(); });
    base::RunLoop::main().schedule(settleCheck_, base::RunLoopMode::Common);
}

ScreenChangeTrigger::~ScreenChangeTrigger() {
    settleCheck_->invalidate();
}

void ScreenChangeTrigger::checkForSettledChanges() {
    // Animations change the views' content too: one run of either gives one
    // call when everything has come to rest. A display link that runs on is
    // no animation: one that only samples frames runs for as long as its
    // screen is open, and what a link's target changes is seen as changes.
    const uint64_t generation = ui::View::displayGeneration();
    const bool changing = ui::AnimationClock::shared().isAnimating() || generation != state_->displayGeneration;
    if (state_->changing && !changing)
        request();
    state_->changing = changing;
    state_->displayGeneration = generation;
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
