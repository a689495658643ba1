#include "platform/ui/animation/AnimationClock.h"

#include "platform/base/Clock.h"
#include "platform/base/ClockWait.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Rounds of due work per firing: a client whose callbacks keep adding work
// that is due at once cannot hold the loop for ever.
constexpr int kMaxRoundsPerFiring = 100;
// The timer's own interval only matters if a firing leaves its date alone.
constexpr double kFallbackInterval = 1.0 / 60;

} // namespace

AnimationClock& AnimationClock::shared() {
    // Never destroyed: views held by other statics may still stop their
    // animations while the process exits.
    static AnimationClock* clock = new AnimationClock();
    return *clock;
}

double AnimationClock::now() {
    return base::Clock::current().uptime();
}

void AnimationClock::add(const std::weak_ptr<Client>& client) {
    auto locked = client.lock();
    if (!locked)
        return;
    bool known = std::any_of(clients_.begin(), clients_.end(), [&](auto& c) { return c.lock() == locked; });
    if (!known)
        clients_.push_back(client);
    update();
}

double AnimationClock::nextDeadline() {
    std::erase_if(clients_, [](auto& c) { return c.expired(); });
    double next = base::kNoDeadline;
    for (auto& weak : clients_) {
        if (auto client = weak.lock())
            next = std::min(next, client->nextDeadline());
    }
    return next;
}

void AnimationClock::update() {
    if (firing_)
        return; // fire() brings the timer up to date when it is done
    double next = nextDeadline();
    if (next == base::kNoDeadline) {
        if (timer_)
            timer_->invalidate();
        timer_.reset();
        return;
    }
    // A test's reset of the run loop invalidates the timer behind our back.
    if (!timer_ || !timer_->isValid()) {
        timer_ = base::Timer::create(kFallbackInterval, true, [this](base::Timer&) { fire(); });
        base::RunLoop::main().schedule(timer_, base::RunLoopMode::Common);
    }
    if (timer_->fireDate() != next)
        timer_->setFireDate(next);
}

bool AnimationClock::isRunning() const {
    return timer_ && timer_->isValid();
}

bool AnimationClock::isAnimating() const {
    if (!isRunning())
        return false;
    return std::any_of(clients_.begin(), clients_.end(), [](const auto& weak) {
        auto client = weak.lock();
        return client && client->movesViews() && client->nextDeadline() != base::kNoDeadline;
    });
}

void AnimationClock::fire() {
    firing_ = true;
    double time = now();
    for (int round = 0; round < kMaxRoundsPerFiring; ++round) {
        // The client with the earliest due deadline goes first, so that work
        // due at different moments runs in the order of those moments.
        std::shared_ptr<Client> earliest;
        double earliestDeadline = base::kNoDeadline;
        auto clients = clients_;
        for (auto& weak : clients) {
            auto client = weak.lock();
            if (!client)
                continue;
            double deadline = client->nextDeadline();
            if (deadline <= time + base::kDeadlineSlack && deadline < earliestDeadline) {
                earliest = client;
                earliestDeadline = deadline;
            }
        }
        if (!earliest)
            break;
        earliest->advance(time);
    }
    firing_ = false;
    update();
}

} // namespace ui
