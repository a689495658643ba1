#pragma once

#include "platform/base/SharedRoot.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// The navigation transition under way, as the screens it moves see it: from
// their will-appear or will-disappear until the transition is over,
// ViewController::transitionCoordinator() answers it (for a child screen,
// its container's). Presentations and tab switches have none.
//
// Animations given to animateAlongsideTransition() run in one view
// animation with the transition's duration and curve, started together with
// the screens' move; not animated, their changes just happen. In an
// interactive pop they wait for the gesture's end: when it completes they
// run over the rest of the transition, when it is cancelled they do not run
// at all, so nothing of theirs has to be put back. The completions run once
// the transition is over and the screens have heard did-appear and
// did-disappear, in the order given, each told whether the transition was
// cancelled. Main thread only.
class TransitionCoordinator : public base::SharedRoot {
public:
    using Block = std::function<void(const TransitionCoordinator&)>;

    bool isAnimated() const { return animated_; }
    bool isInteractive() const { return interactive_; }
    // An interactive transition the user gave up: the screens stay as they were.
    bool isCancelled() const { return cancelled_; }
    double transitionDuration() const { return duration_; }

    // Either block may be empty. Refused (false, neither block kept) once
    // the animations have started or the transition is over.
    bool animateAlongsideTransition(Block animation, Block completion);

    TransitionCoordinator(const TransitionCoordinator&) = delete;
    TransitionCoordinator& operator=(const TransitionCoordinator&) = delete;

private:
    friend class NavigationController;

    static std::shared_ptr<TransitionCoordinator> create(bool animated, bool interactive, double duration);
    TransitionCoordinator(bool animated, bool interactive, double duration)
        : animated_(animated), interactive_(interactive), duration_(duration) {}

    // Runs the animations given so far over `duration` seconds (at once
    // without animation), then takes no more.
    void playAlongside(double duration);
    // The interactive transition was given up: the animations never run.
    void cancel();
    // The transition is over: the completions run, once.
    void finish();

    bool animated_;
    bool interactive_;
    double duration_;
    bool cancelled_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::vector<Block> animations_;
    std::vector<Block> completions_;
};

} // namespace ui
