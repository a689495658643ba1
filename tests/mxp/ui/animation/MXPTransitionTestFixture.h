#pragma once

#include "support/AnimationTestSupport.h"

#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/application/ViewController.h"

#include <memory>
#include <vector>

namespace zqtest {

// A container on screen showing the leaving screen, the coming screen not
// yet shown, and the completions each transition reports.
class TransitionTest : public UiTest {
protected:
    TransitionTest() {
        container_->setBackgroundColor(ui::Color::opaqueWhite());
        window_->addSubview(container_);
        from_->view()->setBackgroundColor(ui::Color::rgb255(200, 0, 0));
        to_->view()->setBackgroundColor(ui::Color::rgb255(0, 0, 200));
        from_->view()->setFrame(bounds_);
        container_->addSubview(from_->view());
    }

    std::shared_ptr<ui::TransitionContext> makeContext() {
        return ui::TransitionContext::create({container_, from_, to_, bounds_, {}, {}, bounds_},
                                             [this](bool completed) { completions_.push_back(completed); });
    }

    // Moves the clock to `at` seconds after `start`.
    void advanceTo(double start, double at) { time_.advance(start + at - time_.uptime()); }

    std::vector<std::shared_ptr<ui::View>> containerViews() const { return container_->subviews(); }

    ui::Rect bounds_ = ui::Rect(0, 0, 768, 1024);
    std::shared_ptr<ui::View> container_ = ui::View::create(bounds_);
    std::shared_ptr<ui::ViewController> from_ = ui::ViewController::create();
    std::shared_ptr<ui::ViewController> to_ = ui::ViewController::create();
    std::vector<bool> completions_;
};

} // namespace zqtest
