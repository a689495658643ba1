/*
 * Presents and dismisses screens modally. The links between screens live on the root of each
 * containment tree, so a child's call acts for its whole hierarchy. A presenter owns what it
 * presents, while the link back is weak, which avoids an ownership cycle. Presenting sets up links
 * and flags, starts both appearance transitions and slides the view up in the window. Dismissing
 * finds the presenter, slides the top screen down and lets finishDismissal() undo the links.
 */
#include "platform/ui/application/ViewController.h"

#include "platform/ui/animation/Transition.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"

#include <cstdio>

namespace ui {

namespace {

void warn(const char* what) {
    std::fprintf(stderr, "ui: %s\n", what);
}

} // namespace

// Climbs the parents until there is none, so a screen without a parent is its own host.
std::shared_ptr<ViewController> ViewController::presentationHost() const {
    auto self = base::sharedFrom(*this);
    auto host = std::const_pointer_cast<ViewController>(self);
    while (auto parent = host->parentViewController())
        host = parent;
    return host;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    auto host = presentationHost();
    return host->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto host = presentationHost();
    return host->presenting_.lock();
}

// Follows the presented links upwards and returns the last screen found, or null when nothing is
// presented.
std::shared_ptr<ViewController> ViewController::topPresentedViewController() const {
    auto top = presentedViewController();
    while (top) {
        auto next = top->presentedViewController();
        if (!next)
            break;
        top = std::move(next);
    }
    return top;
}

// Each refusal returns before any state changes, and the completion is then dropped without being
// called.
void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    auto host = presentationHost();
    if (!controller || controller == host || controller->parentViewController() || controller->presenting_.lock()) {
        warn("refused to present a screen that is already shown elsewhere");
        return;
    }
    if (host->presented_ || host->presentationBusy_) {
        warn("refused to present a screen over one that is already presenting");
        return;
    }
    // The new view is added to the host's window, so a host without a view, or with one outside a
    // window, has nowhere to present.
    auto window = host->view_ ? host->view_->window() : nullptr;
    if (!window) {
        warn("refused to present a screen from one whose view is not in a window");
        return;
    }

    host->presented_ = controller;
    controller->presenting_ = host;
    host->presentationBusy_ = true;
    controller->beingPresented_ = true;
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    auto view = controller->view();
    view->setFrame(window->bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    window->addSubview(view);

    // Up from the bottom edge.
    const std::vector<TransitionMove> moves{TransitionMove::in(view, {0, window->bounds().height()})};
    // The lambda holds both screens until the transition ends. The busy flag is cleared before the
    // completion runs, so the completion may itself present or dismiss.
    runTransition(animated, TransitionDuration::kModal, moves, [host, controller, completion = std::move(completion)] {
        host->endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->beingPresented_ = false;
        host->presentationBusy_ = false;
        if (completion)
            completion();
    });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto host = presentationHost();
    // A screen that presents something dismisses what is above it; otherwise it asks its own
    // presenter to dismiss it. With A presenting B and B presenting C, a call on A removes B and
    // C, while a call on B or on C removes just C.
    auto target = host->presented_ ? host : host->presenting_.lock();
    if (!target)
        return;
    if (target->presentationBusy_) {
        warn("refused to dismiss a screen while a presentation is under way");
        return;
    }
    // The chain from the screen `target` presents up to the top one; only the
    // top one is seen leaving.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto next = target->presented_; next; next = next->presented_)
        chain.push_back(next);
    auto top = chain.back();

    target->presentationBusy_ = true;
    chain.front()->beingDismissed_ = true;
    top->beginAppearanceTransition(false, animated);
    target->beginAppearanceTransition(true, animated);
    // Down off the bottom edge.
    std::vector<TransitionMove> moves;
    // Without a view on screen there is nothing to move, but the transition still runs with no
    // moves so that finishDismissal() is reached.
    if (auto view = top->view_; view && view->superview())
        moves.push_back(TransitionMove::out(view, {0, view->superview()->bounds().height()}));
    runTransition(animated, TransitionDuration::kModal, moves,
                  [target, chain = std::move(chain), completion = std::move(completion)] {
                      target->finishDismissal(chain);
                      if (completion)
                          completion();
                  });
}

// Runs on the presenter. The caller's `chain` owns the screens, so resetting one screen's
// presented_ in the loop cannot destroy the next before its turn.
void ViewController::finishDismissal(const std::vector<std::shared_ptr<ViewController>>& chain) {
    for (const auto& presented : chain) {
        if (presented->view_)
            presented->view_->removeFromSuperview();
    }
    chain.back()->endAppearanceTransition();
    endAppearanceTransition();
    for (const auto& presented : chain) {
        presented->presenting_.reset();
        presented->presented_.reset();
        presented->beingDismissed_ = false;
    }
    presented_.reset();
    presentationBusy_ = false;
}

} // namespace ui
