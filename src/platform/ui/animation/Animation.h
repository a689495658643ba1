#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {

class AnimationDelegate;
struct LayerPresentation;

// What an animation shows outside its active time.
enum class FillMode {
    Removed,   // nothing: the model values show
    Forwards,  // the last value stays (with removedOnCompletion off)
    Backwards, // the first value shows during the begin time
    Both,
};

// A layer animation: its timing and whom to tell when it starts and stops.
// Added to a layer with Layer::addAnimation(); the layer keeps the object
// itself, so change it before adding it, not while it runs. One object may
// run on several layers at once.
//
// Timing: the animation starts `beginTime` seconds after it is added (after
// the group starts, for a member of a group) and plays its duration
// `repeatCount` times (once for 0; infinity for ever), each time forwards and,
// with `autoreverses`, back again.
class Animation : public base::SharedRoot {
public:
    // The duration when none is set, as the platform has it.
    static constexpr double kDefaultDuration = 0.25;

    virtual ~Animation() = default;

    double duration() const { return duration_; }
    // 0 means kDefaultDuration.
    void setDuration(double seconds) { duration_ = seconds; }
    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    // Linear when none is set.
    const std::optional<TimingFunction>& timingFunction() const { return timingFunction_; }
    void setTimingFunction(std::optional<TimingFunction> function) { timingFunction_ = std::move(function); }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
    // On (the default): the layer drops the animation when it ends.
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }

    // Held weakly.
    std::shared_ptr<AnimationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AnimationDelegate>& delegate) {
        delegate_ = delegate;
        retainedDelegate_.reset();
    }
    // Sets a delegate that the animation keeps alive as long as it lives,
    // for one that nothing else holds (made only to carry blocks).
    void setRetainedDelegate(const std::shared_ptr<AnimationDelegate>& delegate) {
        delegate_ = delegate;
        retainedDelegate_ = delegate;
    }
    // Called with the delegate, for callers that would rather pass blocks.
    void setDidStartHandler(std::function<void()> handler) { didStart_ = std::move(handler); }
    void setDidStopHandler(std::function<void(bool finished)> handler) { didStop_ = std::move(handler); }

    // Whether the layer's view refuses touches while this animation is on it
    // (view animations without AllowUserInteraction set it).
    bool blocksInteraction() const { return blocksInteraction_; }
    void setBlocksInteraction(bool blocks) { blocksInteraction_ = blocks; }

    // One pass forwards, with the default in place of 0.
    virtual double effectiveDuration() const;
    // From the start to the end of the last repeat; infinity for ever.
    double activeDuration() const;

    // Applies the animation `elapsed` seconds after it was added (or after
    // its group started) to `values`; does nothing where it has no effect.
    // `model` holds the values without animations, for paths without a
    // from or to value.
    void applyAt(double elapsed, const LayerPresentation& model, LayerPresentation& values) const;

    // Called by the layer.
    void notifyDidStart();
    void notifyDidStop(bool finished);

protected:
    Animation() = default;

    // Shows the animation at `time` seconds into one forward pass.
    virtual void apply(double time, const LayerPresentation& model, LayerPresentation& values) const = 0;
    // The eased progress at `time` into one forward pass.
    virtual double easedProgress(double time) const;

private:
    // Seconds into the forward pass that shows at `elapsed`, or nothing.
    std::optional<double> passTime(double elapsed) const;

    double duration_ = 0;
    double beginTime_ = 0;
    std::optional<TimingFunction> timingFunction_;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    bool blocksInteraction_ = false;
    std::weak_ptr<AnimationDelegate> delegate_;
    std::shared_ptr<AnimationDelegate> retainedDelegate_;
    std::function<void()> didStart_;
    std::function<void(bool)> didStop_;
};

} // namespace ui
