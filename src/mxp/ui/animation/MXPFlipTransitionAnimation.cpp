#include "mxp/ui/animation/MXPFlipTransitionAnimation.h"

#include "mxp/ui/animation/MXPFlipShadingView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/animation/TransitionContext.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/ViewController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Columns [from, to) of `bitmap`, or nothing when they are empty.
std::optional<ui::Bitmap> columns(const ui::Bitmap& bitmap, int from, int to) {
    auto part = ui::Bitmap::create(to - from, bitmap.height());
    if (!part)
        return std::nullopt;
    for (int y = 0; y < bitmap.height(); ++y)
        std::copy(bitmap.row(y) + from, bitmap.row(y) + to, part->row(y));
    return part;
}

std::shared_ptr<ui::View> snapshotView(const std::optional<ui::Bitmap>& picture, int from, int to, double scale,
                                       const ui::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    if (picture) {
        if (auto part = columns(*picture, from, to))
            view->setImage(ui::Image::create(std::move(*part), scale)->resizableImage({}));
    }
    return view;
}

} // namespace

std::shared_ptr<MXPFlipTransitionAnimation> MXPFlipTransitionAnimation::create() {
    return std::shared_ptr<MXPFlipTransitionAnimation>(new MXPFlipTransitionAnimation());
}

std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>
MXPFlipTransitionAnimation::createSnapshots(const std::shared_ptr<ui::View>& view, bool afterScreenUpdates) {
    if (afterScreenUpdates)
        view->layoutIfNeeded();
    ui::Size size = view->frame().size;
    double half = size.width / 2;
    double scale = ui::Screen::main().scale();
    auto picture = ui::Renderer::snapshot(*view, scale);
    int middle = picture ? picture->width() / 2 : 0;
    int end = picture ? picture->width() : 0;
    auto left = snapshotView(picture, 0, middle, scale, ui::Rect(0, 0, half, size.height));
    auto right = snapshotView(picture, middle, end, scale, ui::Rect(half, 0, half, size.height));
    if (auto parent = view->superview()) {
        parent->addSubview(left);
        parent->addSubview(right);
        parent->sendSubviewToBack(view);
    }
    return {left, right};
}

std::shared_ptr<ui::View> MXPFlipTransitionAnimation::addShadowToView(const std::shared_ptr<ui::View>& view,
                                                                      bool reverse) {
    auto container = ui::View::create(view->frame());
    if (auto parent = view->superview())
        parent->insertSubviewAbove(container, view);
    auto shading = MXPFlipShadingView::create(container->bounds(), reverse ? 0 : 1, reverse ? 1 : 0);
    view->setFrame(view->bounds());
    container->addSubview(view);
    container->addSubview(shading);
    return container;
}

std::shared_ptr<ui::View> MXPFlipTransitionAnimation::shadingOf(const ui::View& container) {
    const auto& subviews = container.subviews();
    return subviews.size() > 1 ? subviews[1] : nullptr;
}

void MXPFlipTransitionAnimation::updateAnchorPointAndOffset(ui::Point anchor, const std::shared_ptr<ui::View>& view) {
    std::erase_if(anchors_, [&](auto& entry) {
        auto held = entry.first.lock();
        return !held || held == view;
    });
    anchors_.emplace_back(view, anchor);
}

ui::Point MXPFlipTransitionAnimation::anchorPoint(const ui::View& view) const {
    for (const auto& [held, anchor] : anchors_) {
        if (held.lock().get() == &view)
            return anchor;
    }
    return {0.5, 0.5};
}

ui::AffineTransform MXPFlipTransitionAnimation::rotate(double angle) {
    return ui::AffineTransform::scale(std::cos(angle), 1);
}

void MXPFlipTransitionAnimation::turn(const std::shared_ptr<ui::View>& view, double angle) const {
    // Transforms act about the centre; move the anchor there and back.
    ui::Point anchor = anchorPoint(*view);
    ui::Size size = view->bounds().size;
    double dx = (anchor.x - 0.5) * size.width;
    double dy = (anchor.y - 0.5) * size.height;
    view->setTransform(ui::AffineTransform::translation(-dx, -dy)
                           .concat(rotate(angle))
                           .concat(ui::AffineTransform::translation(dx, dy)));
}

void MXPFlipTransitionAnimation::removeOtherViews(const std::shared_ptr<ui::View>& view) {
    auto parent = view->superview();
    if (!parent)
        return;
    auto subviews = parent->subviews();
    for (const auto& subview : subviews) {
        if (subview != view)
            subview->removeFromSuperview();
    }
}

void MXPFlipTransitionAnimation::animateTransition(ui::TransitionContext& context,
                                                   const std::shared_ptr<ui::ViewController>& fromVC,
                                                   const std::shared_ptr<ui::ViewController>& /*toVC*/,
                                                   const std::shared_ptr<ui::View>& fromView,
                                                   const std::shared_ptr<ui::View>& toView) {
    auto shared = base::sharedFrom(context);
    const auto& container = context.containerView();
    if (!container || !fromVC || !fromView || !toView) {
        shared->completeTransition(false);
        return;
    }
    container->addSubview(toView);
    container->sendSubviewToBack(toView);
    ui::Rect frame = context.initialFrame(*fromVC);
    fromView->setFrame(frame);
    toView->setFrame(frame);

    auto toHalves = createSnapshots(toView, true);
    auto toSection = reverse_ ? toHalves.first : toHalves.second;
    auto fromHalves = createSnapshots(fromView, false);
    auto fromSection = reverse_ ? fromHalves.second : fromHalves.first;

    fromSection = addShadowToView(fromSection, !reverse_);
    shadingOf(*fromSection)->setAlpha(0);
    toSection = addShadowToView(toSection, reverse_);
    shadingOf(*toSection)->setAlpha(1);

    updateAnchorPointAndOffset(reverse_ ? ui::Point{0, 0.5} : ui::Point{1, 0.5}, fromSection);
    updateAnchorPointAndOffset(reverse_ ? ui::Point{1, 0.5} : ui::Point{0, 0.5}, toSection);
    const double quarter = std::numbers::pi / 2;
    turn(toSection, reverse_ ? quarter : -quarter);
    // The coming half lands over the leaving view's other half.
    container->bringSubviewToFront(toSection);

    auto self = base::sharedFrom(*this);
    ui::ViewAnimation::animateKeyframes(
        transitionDuration(&context), 0, 0,
        [self, fromSection, toSection, quarter, reverse = reverse_] {
            ui::ViewAnimation::addKeyframe(0, 0.5, [&] {
                self->turn(fromSection, reverse ? -quarter : quarter);
                shadingOf(*fromSection)->setAlpha(1);
            });
            ui::ViewAnimation::addKeyframe(0.5, 0.5, [&] {
                self->turn(toSection, 0);
                shadingOf(*toSection)->setAlpha(0);
            });
        },
        [shared, fromView, toView](bool) {
            bool cancelled = shared->transitionWasCancelled();
            removeOtherViews(cancelled ? fromView : toView);
            shared->completeTransition(!cancelled);
        });
}
