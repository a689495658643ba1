/*
 * Keeps a layer's animations as entries stamped with the time they were added, and derives their
 * start and stop events from those stamps. Adding, removing, pausing and resuming make the shared
 * clock read nextDeadline() again, and the clock then calls advance() to deliver what is due.
 * present() works from the same stamps without changing any entry. While the store is paused,
 * localTime() puts the held moment in place of the clock's time.
 */
#include "platform/ui/animation/AnimationStore.h"

#include "platform/base/ClockWait.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/animation/Animation.h"

#include <algorithm>

namespace ui {

std::shared_ptr<AnimationStore> AnimationStore::create() {
    return std::shared_ptr<AnimationStore>(new AnimationStore());
}

void AnimationStore::add(const std::shared_ptr<Animation>& animation, std::string key) {
    if (!animation)
        return;
    // Whatever runs under this key goes first, so a non-empty key never has two entries.
    if (!key.empty())
        remove(key);
    auto entry = std::make_shared<Entry>();
    entry->key = std::move(key);
    entry->animation = animation;
    entry->addedAt = localTime(AnimationClock::now());
    entries_.push_back(std::move(entry));
    AnimationClock::shared().add(base::weakFrom(*this));
}

// Leaves the clock update to the callers, so removeAll() needs only one. The entry is copied
// because the erase destroys the list's own pointer. An animation that ended but stayed in the
// list is already marked stopped and gets no second stop notice.
void AnimationStore::drop(std::vector<std::shared_ptr<Entry>>::iterator position) {
    auto entry = *position;
    entries_.erase(position);
    if (!entry->stopped) {
        entry->stopped = true;
        base::RunLoop::main().post([animation = entry->animation] { animation->notifyDidStop(false); });
    }
}

void AnimationStore::remove(const std::string& key) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return !key.empty() && e->key == key; });
    if (found == entries_.end())
        return;
    drop(found);
    AnimationClock::shared().update();
}

void AnimationStore::removeAll() {
    if (entries_.empty())
        return;
    while (!entries_.empty())
        drop(entries_.begin());
    AnimationClock::shared().update();
}

std::shared_ptr<Animation> AnimationStore::find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (!key.empty() && entry->key == key)
            return entry->animation;
    }
    return nullptr;
}

std::vector<std::string> AnimationStore::keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : entries_) {
        if (!entry->key.empty())
            keys.push_back(entry->key);
    }
    return keys;
}

LayerPresentation AnimationStore::present(const LayerPresentation& model, double now) const {
    LayerPresentation values = model;
    now = localTime(now);
    for (const auto& entry : entries_) {
        const Animation& animation = *entry->animation;
        double elapsed = now - entry->addedAt;
        // Over, and about to be dropped by the next clock event.
        if (animation.isRemovedOnCompletion() &&
            elapsed >= animation.beginTime() + animation.activeDuration() - base::kDeadlineSlack)
            continue;
        animation.applyAt(elapsed, model, values);
    }
    return values;
}

bool AnimationStore::blocksInteraction() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](auto& e) { return !e->stopped && e->animation->blocksInteraction(); });
}

double AnimationStore::eventTime(const Entry& entry) {
    if (entry.stopped)
        return base::kNoDeadline;
    // Added at 5 with a begin time of 0.5 and an active duration of 2, an animation is due at 5.5
    // for its start and, once started, at 7.5 for its end.
    double start = entry.addedAt + entry.animation->beginTime();
    return entry.started ? start + entry.animation->activeDuration() : start;
}

double AnimationStore::nextDeadline() const {
    double next = base::kNoDeadline;
    if (isPaused())
        return next;
    for (const auto& entry : entries_)
        next = std::min(next, eventTime(*entry));
    return next;
}

void AnimationStore::advance(double now) {
    // One event at a time, earliest first: a callback may add or remove
    // animations, so the list is searched afresh after each.
    for (;;) {
        if (isPaused())
            return;
        // Among equal times min_element returns the first, so the animation added earlier gets its
        // event first.
        auto next = std::min_element(entries_.begin(), entries_.end(),
                                     [](auto& a, auto& b) { return eventTime(*a) < eventTime(*b); });
        if (next == entries_.end() || eventTime(**next) > now + base::kDeadlineSlack)
            return;
        auto entry = *next;
        if (!entry->started) {
            entry->started = true;
            entry->animation->notifyDidStart();
            continue;
        }
        // The flag and the erase come before the callback, which may change entries_ and leave
        // `next` dangling. The local `entry` keeps the animation alive until the callback returns.
        entry->stopped = true;
        if (entry->animation->isRemovedOnCompletion())
            entries_.erase(next);
        entry->animation->notifyDidStop(true);
    }
}

void AnimationStore::pause() {
    if (isPaused())
        return;
    pausedAt_ = AnimationClock::now();
    AnimationClock::shared().update();
}

void AnimationStore::seek(double seconds) {
    if (isPaused())
        *pausedAt_ += seconds;
}

void AnimationStore::resume() {
    if (!isPaused())
        return;
    // Every animation carries on from the held moment: it was added that
    // much later than it seemed.
    double shift = AnimationClock::now() - *pausedAt_;
    // Paused at 10 and resumed at 14, an entry added at 8 moves to 12, so its elapsed time is
    // still 2. After seek(1) the shift is 3 and the elapsed time becomes 3.
    for (auto& entry : entries_)
        entry->addedAt += shift;
    pausedAt_.reset();
    AnimationClock::shared().add(base::weakFrom(*this));
    AnimationClock::shared().update();
}

} // namespace ui
