#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/view/LayerPresentation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Animation;

// The animations running on one layer, in the order they were added, and
// their start and stop events on the animation clock. The layer forwards its
// animation operations here.
//
// Stop events of animations that run to their end come from the clock;
// those of animations removed or replaced (or left behind by a layer that
// goes away) come on the next run-loop turn, never from inside the call that
// removed them, so that a completion cannot run in the middle of the caller's
// own changes.
class AnimationStore final : public AnimationClock::Client, public base::SharedRoot {
public:
    static std::shared_ptr<AnimationStore> create();

    void add(const std::shared_ptr<Animation>& animation, std::string key);
    void remove(const std::string& key);
    void removeAll();
    std::shared_ptr<Animation> find(const std::string& key) const;
    std::vector<std::string> keys() const;

    // `model` with every animation that shows at `now` applied in order.
    LayerPresentation present(const LayerPresentation& model, double now) const;
    bool blocksInteraction() const;

    // The store's own time, for animations driven by hand (an interactive
    // transition): paused, every animation holds where it shows and none
    // starts or stops, also one added meanwhile; seek() moves the held moment
    // by `seconds` (back when negative); resume() carries on from there.
    void pause();
    void seek(double seconds);
    void resume();
    bool isPaused() const { return pausedAt_.has_value(); }

    double nextDeadline() const override;
    void advance(double now) override;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Animation> animation;
        double addedAt = 0;
        bool started = false;
        bool stopped = false;
    };

    AnimationStore() = default;

    // The moment the animations show: the held one while paused.
    double localTime(double now) const { return pausedAt_.value_or(now); }

    // When the next event of `entry` is due (start, then end), or infinity.
    static double eventTime(const Entry& entry);
    void drop(std::vector<std::shared_ptr<Entry>>::iterator position);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::optional<double> pausedAt_;
};

} // namespace ui
