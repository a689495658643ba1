/*
 * Shows short toasts one at a time in a window of their own. The static show functions reach
 * start(), two of them through the pending list, and start() runs the toast on the host at once or
 * after a delay. The host fills its panel, present() opens the window, and prompt() begins a chain
 * of animation steps that ends in dismiss(), which destroys the host and starts the next pending
 * operation. Host, list, delay and generation are shared process-wide, and isCurrent() stops steps
 * that belong to a host already replaced.
 */
#include "app/widgets/ZQCStatusHUD.h"

#include "app/widgets/ZQCFrsLikeToastView.h"
#include "app/widgets/ZQCFrsToastView.h"
#include "app/widgets/ZQCFrsUpToastView.h"
#include "app/widgets/ZQCSendThreadToastView.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr ui::AutoresizingMask kStatusHUDFlexibleMargins =
    ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
    ui::Autoresizing::FlexibleBottomMargin;
constexpr ui::AutoresizingMask kStatusHUDFlexibleSize =
    ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
// The pop-up starts this long after the show, once the content is laid out.
constexpr double kPromptDelay = 0.1;

// The process-wide state of the toast host.
struct StatusHUDState {
    // The host counts as being on screen exactly as long as this is set; start(), isShowing() and
    // isCurrent() all go by it.
    std::shared_ptr<ZQCStatusHUD> host;
    // Absent while nothing is pending; its first entry is the operation whose
    // toast is on screen or was started last.
    std::optional<std::vector<std::function<void()>>> pending;
    float extraDelay = 0;
    // Starts waiting on the main queue belong to the generation they were
    // made in; a reset for tests makes them void.
    uint64_t generation = 0;
};

StatusHUDState& statusHUDState() {
    // Allocated once and not destroyed, so no destructor takes the host down while the process
    // exits.
    static auto* state = new StatusHUDState();
    return *state;
}

} // namespace

void ZQCStatusHUD::showFrsToastWithUserEnable(bool userEnable, const base::Value& info) {
    // Both lambdas copy their arguments, because the operation may run long after the caller has
    // returned.
    addOperation([userEnable, info] { start([=](ZQCStatusHUD& host) { host.showFrsToast(userEnable, info); }); });
}

void ZQCStatusHUD::showFrsLikeToastWithUserEnable(bool userEnable, const std::string& title) {
    addOperation([userEnable, title] { start([=](ZQCStatusHUD& host) { host.showFrsLikeToast(userEnable, title); }); });
}

void ZQCStatusHUD::showSendThreadSuccessToastWithUserEnable(bool userEnable, const base::Value& info) {
    start([=](ZQCStatusHUD& host) { host.showSendThreadSuccessToast(userEnable, info); });
}

void ZQCStatusHUD::showFrsUpToastWithUserEnable(bool userEnable, const base::Value& info) {
    start([=](ZQCStatusHUD& host) { host.showFrsUpToast(userEnable, info); });
}

void ZQCStatusHUD::start(HostShow show) {
    auto& state = statusHUDState();
    if (!state.host) {
        show(*sharedView());
        return;
    }
    // The wait grows with each start made while a host exists: 1.5 s for the first, 3 s for the
    // second. dismiss() sets it back to 0.
    state.extraDelay += kWaitStep;
    base::DispatchQueue::main()->after(state.extraDelay, [show = std::move(show), generation = state.generation] {
        if (generation == statusHUDState().generation)
            show(*sharedView());
    });
}

std::shared_ptr<ZQCStatusHUD> ZQCStatusHUD::sharedView() {
    auto& state = statusHUDState();
    if (!state.host) {
        state.host = std::shared_ptr<ZQCStatusHUD>(new ZQCStatusHUD());
        // Kept out of the constructor because build() asks for a shared pointer to this view,
        // which needs the owner assigned on the line above.
        state.host->build();
    }
    return state.host;
}

bool ZQCStatusHUD::isShowing() {
    return statusHUDState().host != nullptr;
}

void ZQCStatusHUD::addOperation(std::function<void()> operation) {
    auto& state = statusHUDState();
    if (state.pending) {
        // Storing it is enough: the dismiss() that ends the running toast works the list off.
        state.pending->push_back(std::move(operation));
        return;
    }
    state.pending.emplace();
    state.pending->reserve(2);
    // The entry stays in the list while its toast runs, so later operations find a list and wait.
    // A copy is stored and the local one is run, so a change to the list cannot destroy the
    // function during its own call.
    state.pending->push_back(operation);
    operation();
}

size_t ZQCStatusHUD::pendingOperationCount() {
    const auto& pending = statusHUDState().pending;
    return pending ? pending->size() : 0;
}

float ZQCStatusHUD::extraDelay() {
    return statusHUDState().extraDelay;
}

void ZQCStatusHUD::dismiss() {
    auto& state = statusHUDState();
    // Moving the host out first leaves state.host empty, so the old animation chain counts as
    // ended and the next operation finds no host and shows without delay. The local pointer keeps
    // the host alive until takeDown() has returned.
    if (auto host = std::move(state.host))
        host->takeDown();
    state.extraDelay = 0;
    if (!state.pending)
        return;
    auto& pending = *state.pending;
    // The first entry is the one that has had its turn. With A and B pending, A is erased here and
    // B runs below, staying in the list as the new first entry.
    if (!pending.empty())
        pending.erase(pending.begin());
    if (pending.empty()) {
        // The list must become absent, not just empty: addOperation() would merely append to an
        // empty list, and nothing would start the entry.
        state.pending.reset();
        return;
    }
    // Run from a copy, since the operation may lead to a change of the list that holds it.
    auto next = pending.front();
    next();
}

void ZQCStatusHUD::resetForTesting() {
    auto& state = statusHUDState();
    if (auto host = std::move(state.host))
        host->takeDown();
    state.pending.reset();
    state.extraDelay = 0;
    // Delayed starts cannot be withdrawn from the queue; they compare their generation when they
    // fire and do nothing if it differs.
    ++state.generation;
}

ZQCStatusHUD::ZQCStatusHUD() : View(ui::Screen::main().bounds()) {
}

void ZQCStatusHUD::build() {
    // The window lies just above the application's, so the progress HUD,
    // which joins the front window of the normal level, never lands in it.
    overlayWindow_ = ui::Window::create(ui::Screen::main().bounds());
    overlayWindow_->setAutoresizingMask(kStatusHUDFlexibleSize);
    overlayWindow_->setBackgroundColor(ui::Color::clear());
    overlayWindow_->setUserInteractionEnabled(false);
    overlayWindow_->setWindowLevel(ui::Window::LevelNormal + 1);
    overlayWindow_->addSubview(sharedFrom(static_cast<ui::View&>(*this)));

    double width = bounds().width();
    double height = bounds().height();
    hudFrsView_ =
        ui::View::create({width / 2 - kPanelWidth / 2, height / 2 - kPanelHeight / 2, kPanelWidth, kPanelHeight});
    hudFrsView_->layer().setCornerRadius(8);
    hudFrsView_->setBackgroundColor(ui::Color::white(0, 0.8));
    hudFrsView_->setAutoresizingMask(kStatusHUDFlexibleMargins);
    // Invisible until the first step of prompt(), although the window is already shown by then.
    hudFrsView_->setAlpha(0);
    addSubview(hudFrsView_);

    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
    setAutoresizingMask(kStatusHUDFlexibleSize);
}

void ZQCStatusHUD::showFrsToast(bool userEnable, const base::Value& info) {
    if (!frsToastView_) {
        frsToastView_ = ZQCFrsToastView::create({0, 0, kPanelWidth, kPanelHeight});
        frsToastView_->setAutoresizingMask(kStatusHUDFlexibleMargins);
        hudFrsView_->addSubview(frsToastView_);
    }
    // The data is bound before isUp() is asked, so the answer belongs to this toast and not to an
    // earlier one on the same host.
    frsToastView_->bindData(info);
    if (frsToastView_->isUp()) {
        if (!frsUpToastView_) {
            frsUpToastView_ = ZQCFrsUpToastView::create({0, 0, kPanelWidth, kPanelHeight});
            frsUpToastView_->setAutoresizingMask(kStatusHUDFlexibleMargins);
            hudFrsView_->addSubview(frsUpToastView_);
        }
        frsUpToastView_->bindData(info);
        // The level-up view lies over the sign-in view and stays transparent until
        // newFrsToastFinished() swaps the two.
        frsUpToastView_->setAlpha(0);
    }
    present(userEnable, true);
}

void ZQCStatusHUD::showFrsUpToast(bool userEnable, const base::Value& info) {
    if (!frsUpToastView_) {
        frsUpToastView_ = ZQCFrsUpToastView::create({0, 0, kPanelWidth, kPanelHeight});
        frsUpToastView_->setAutoresizingMask(kStatusHUDFlexibleMargins);
        hudFrsView_->addSubview(frsUpToastView_);
    }
    frsUpToastView_->bindData(info);
    present(userEnable, false);
}

void ZQCStatusHUD::showFrsLikeToast(bool userEnable, const std::string& title) {
    if (!likeToastView_) {
        likeToastView_ = ZQCFrsLikeToastView::create();
        hudFrsView_->addSubview(likeToastView_);
    }
    likeToastView_->bindData(title);
    present(userEnable, false);
}

void ZQCStatusHUD::showSendThreadSuccessToast(bool userEnable, const base::Value& info) {
    if (!sendThreadToastView_) {
        sendThreadToastView_ =
            ZQCSendThreadToastView::create({0, 0, ZQCSendThreadToastView::kWidth, ZQCSendThreadToastView::kHeight});
        sendThreadToastView_->setAutoresizingMask(kStatusHUDFlexibleMargins);
        // The centre is taken from the panel's bounds, not its frame, because a subview is placed
        // in the panel's own coordinates.
        sendThreadToastView_->setCenter(hudFrsView_->bounds().center());
        hudFrsView_->addSubview(sendThreadToastView_);
    }
    sendThreadToastView_->bindData(info);
    present(userEnable, false);
}

void ZQCStatusHUD::present(bool userEnable, bool signIn) {
    overlayWindow_->setHidden(false);
    setUserInteractionEnabled(userEnable);
    // The weak pointer lets the host go while the timer is waiting, and isCurrent() also rules out
    // a host that is still alive but has been dismissed.
    base::RunLoop::main().performAfter(kPromptDelay, [weak = base::weakFrom(*this), signIn] {
        auto self = weak.lock();
        if (self && self->isCurrent())
            self->prompt(signIn);
    });
    registerNotifications();
}

void ZQCStatusHUD::registerNotifications() {
    auto& centre = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ui::View> weak = base::weakFrom(static_cast<ui::View&>(*this));
    centre.addObserverSafely(weak, ui::kApplicationDidChangeStatusBarOrientationNotification, nullptr,
                             [weak](const base::Notification&) {
                                 // The cast holds because the weak pointer was made from this very
                                 // object.
                                 if (auto self = std::static_pointer_cast<ZQCStatusHUD>(weak.lock()))
                                     self->positionHUD();
                             });
}

void ZQCStatusHUD::positionHUD() {
    auto orientation = ui::Application::shared().statusBarOrientation();
    auto screen = ui::Screen::main().bounds();
    double width = screen.width();
    double height = screen.height();
    bool landscape = orientation == ui::InterfaceOrientation::LandscapeLeft ||
                     orientation == ui::InterfaceOrientation::LandscapeRight;
    // Width and height are swapped to those the user sees, while the centre is still given in
    // portrait coordinates. For 320 × 568, posY is floor(320 × 0.52) = 166 and posX 284, so the
    // centre is (166, 284) for LandscapeLeft and (154, 284) for LandscapeRight. Upside down, posY
    // is 295 and the centre (160, 273).
    if (landscape) {
        width = static_cast<float>(screen.height());
        height = static_cast<float>(screen.width());
    }
    double posY = std::floor(height * 0.52);
    double posX = width / 2;
    double angle = 0;
    ui::Point centre{posX, posY};
    switch (orientation) {
    case ui::InterfaceOrientation::LandscapeLeft:
        angle = -std::numbers::pi / 2;
        centre = {posY, posX};
        break;
    case ui::InterfaceOrientation::LandscapeRight:
        angle = std::numbers::pi / 2;
        centre = {height - posY, posX};
        break;
    case ui::InterfaceOrientation::PortraitUpsideDown:
        angle = std::numbers::pi;
        centre = {posX, height - posY};
        break;
    default:
        break;
    }
    hudFrsView_->setTransform(ui::AffineTransform::rotation(angle));
    hudFrsView_->setCenter(centre);
}

void ZQCStatusHUD::prompt(bool signIn) {
    // The steps set absolute scales, not changes to the last one: 0.01, then 1.2, 0.9 and finally
    // full size, 0.37 s in all. Each step starts in the completion of the one before, so the order
    // of nesting is the order in time.
    hudFrsView_->setTransform(ui::AffineTransform::scale(0.01, 0.01));
    animatePanel(
        0.15, 0, ui::AnimationOption::CurveEaseOut,
        [this] {
            hudFrsView_->setAlpha(1);
            hudFrsView_->setTransform(ui::AffineTransform::scale(1.2, 1.2));
        },
        [this, signIn] {
            animatePanel(
                0.12, 0, ui::AnimationOption::CurveEaseInOut,
                [this] { hudFrsView_->setTransform(ui::AffineTransform::scale(0.9, 0.9)); },
                [this, signIn] {
                    animatePanel(
                        0.1, 0, ui::AnimationOption::CurveEaseOut,
                        [this] { hudFrsView_->setTransform(ui::AffineTransform::identity()); },
                        [this, signIn] {
                            if (signIn)
                                newFrsToastFinished();
                            else
                                showAnimationFinished(0);
                        });
                });
        });
}

void ZQCStatusHUD::newFrsToastFinished() {
    // A sign-in without a level-up has nothing to swap in and goes straight to the closing steps.
    if (!frsToastView_ || !frsToastView_->isUp() || !frsUpToastView_) {
        showAnimationFinished(0);
        return;
    }
    // The level reached replaces the sign-in line, then stays a moment longer.
    animatePanel(
        0.2, 0.8, ui::AnimationOption::CurveEaseOut,
        [this] {
            frsToastView_->setAlpha(0);
            frsUpToastView_->setAlpha(1);
        },
        [this] { showAnimationFinished(0.2); });
}

void ZQCStatusHUD::showAnimationFinished(double wait) {
    animatePanel(
        0.2, 1 + wait, ui::AnimationOption::CurveEaseOut,
        [this] { hudFrsView_->setTransform(ui::AffineTransform::scale(1.1, 1.1)); },
        [this] {
            animatePanel(
                0.2, 0, ui::AnimationOption::CurveEaseOut,
                [this] {
                    hudFrsView_->setAlpha(0);
                    hudFrsView_->setTransform(ui::AffineTransform::scale(0.2, 0.2));
                },
                [] { dismiss(); });
        });
}

void ZQCStatusHUD::animatePanel(double duration, double delay, uint32_t options, std::function<void()> changes,
                                std::function<void()> then) {
    auto weak = base::weakFrom(*this);
    if (delay > 0) {
        // A delayed step starts by a timer rather than as a delayed animation,
        // so the panel shows its present state until the step begins.
        base::RunLoop::main().performAfter(
            delay,
            [weak, duration, options, changes = std::move(changes), then = std::move(then)]() mutable {
                auto self = weak.lock();
                if (self && self->isCurrent())
                    self->animatePanel(duration, 0, options, std::move(changes), std::move(then));
            },
            base::RunLoopMode::Common);
        return;
    }
    ui::ViewAnimation::animate(duration, 0, options, std::move(changes), [weak, then = std::move(then)](bool) {
        // The locked pointer keeps the host alive while then() runs, even when that is dismiss(),
        // which drops the shared state's hold on it. The steps can therefore capture plain this.
        auto self = weak.lock();
        if (self && self->isCurrent())
            then();
    });
}

bool ZQCStatusHUD::isCurrent() const {
    return statusHUDState().host.get() == this;
}

void ZQCStatusHUD::takeDown() {
    // The window holds this view and this view the window: break the ring.
    removeFromSuperview();
    if (overlayWindow_) {
        overlayWindow_->setHidden(true);
        overlayWindow_.reset();
    }
}
