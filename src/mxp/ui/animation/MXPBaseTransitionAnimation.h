#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewControllerAnimatedTransitioning.h"

#include <memory>

namespace ui {
class View;
class ViewController;
} // namespace ui

// The base of the framework's transition animators: it hands a subclass both
// screens and both views in one call.
class MXPBaseTransitionAnimation : public ui::ViewControllerAnimatedTransitioning, public base::SharedRoot {
public:
    static constexpr double kDefaultDuration = 0.6;

    static std::shared_ptr<MXPBaseTransitionAnimation> create();

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }

    double transitionDuration(const ui::TransitionContext* context) const override;
    // Loads both screens' views and calls the form below.
    void animateTransition(ui::TransitionContext& context) override;
    // Does nothing here; each animator makes its transition in it.
    virtual void animateTransition(ui::TransitionContext& context, const std::shared_ptr<ui::ViewController>& fromVC,
                                   const std::shared_ptr<ui::ViewController>& toVC,
                                   const std::shared_ptr<ui::View>& fromView, const std::shared_ptr<ui::View>& toView);

protected:
    MXPBaseTransitionAnimation() = default;

private:
    double duration_ = kDefaultDuration;
};
