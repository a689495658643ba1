#pragma once

#include "platform/base/SharedRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Animation;
class DisplayLink;
class TransitionContext;
class View;
class ViewControllerAnimatedTransitioning;

// Drives an animator's transition by hand, a gesture giving the part of the
// way it has come. startInteractiveTransition() runs the animator at once and
// holds every animation in the container at its start;
// updateInteractiveTransition() shows them that part of the way;
// finishInteractiveTransition() lets them run on from there at their own
// pace; cancelInteractiveTransition() marks the context cancelled, takes the
// animations back to their start over the time they took to get there and
// then stops them, so that the animator's completion puts the screens back.
// One transition at a time; main thread only.
class PercentDrivenInteractiveTransition : public base::SharedRoot {
public:
    static std::shared_ptr<PercentDrivenInteractiveTransition> create();
    virtual ~PercentDrivenInteractiveTransition();

    // Does nothing while a transition is under way.
    virtual void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context,
                                            const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator);
    // Clamped to 0...1.
    virtual void updateInteractiveTransition(double percent);
    virtual void finishInteractiveTransition();
    virtual void cancelInteractiveTransition();

    // The animator's duration for the transition under way; 0 without one.
    double duration() const { return duration_; }
    double percentComplete() const { return percent_; }
    // From the start until it was finished or cancelled.
    bool isDriving() const { return context_ != nullptr; }

    PercentDrivenInteractiveTransition(const PercentDrivenInteractiveTransition&) = delete;
    PercentDrivenInteractiveTransition& operator=(const PercentDrivenInteractiveTransition&) = delete;

protected:
    PercentDrivenInteractiveTransition() = default;

private:
    // A view of the container whose layer is held, with the animations the
    // transition added to it.
    struct Held {
        std::weak_ptr<View> view;
        std::vector<std::string> added;
    };

    void seekTo(double seconds);
    void release(bool stopTransitionAnimations);
    void stepBack();

    std::shared_ptr<TransitionContext> context_;
    std::vector<Held> held_;
    std::shared_ptr<DisplayLink> rewind_;
    double duration_ = 0;
    double percent_ = 0;
    double shown_ = 0; // seconds into the animations shown now
};

} // namespace ui
