#include "platform/host/ScreenChangeTrigger.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/view/Window.h"

namespace host {

ScreenChangeTrigger::ScreenChangeTrigger(std::function<void()> action) : state_(std::make_shared<State>()) {
    state_->action = std::move(action);
    layoutObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::Window::kDidLayoutNotification, nullptr, [this](const base::Notification&) { request(); });
}

ScreenChangeTrigger::~ScreenChangeTrigger() = default;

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
