#pragma once

#include "mxp/ui/animation/MXPBaseTransitionAnimation.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <utility>
#include <vector>

// A page turn between two screens, made of half-screen pictures of both
// views with a shade on the turning halves.
//
// Views turn in the plane here: a turn by an angle about the vertical axis
// is drawn as a horizontal scale by the angle's cosine about the view's
// anchor, so a page turned edge-on is a line at its spine.
class MXPFlipTransitionAnimation : public MXPBaseTransitionAnimation {
public:
    static std::shared_ptr<MXPFlipTransitionAnimation> create();

    // False turns a forward page, true the other way.
    bool reverse() const { return reverse_; }
    void setReverse(bool reverse) { reverse_ = reverse; }

    // Pictures of the left and right halves of `view`, each placed at its
    // half's frame in the view's superview, above it; the view goes to the
    // back. `afterScreenUpdates` lays the view out first.
    static std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>
    createSnapshots(const std::shared_ptr<ui::View>& view, bool afterScreenUpdates);
    // Puts `view` into a new container of its frame, in its place in the
    // superview, with a shade of the same size over it (gradient running
    // from the right to the left edge, or left to right with `reverse`).
    // Returns the container; the view keeps its size at the origin.
    static std::shared_ptr<ui::View> addShadowToView(const std::shared_ptr<ui::View>& view, bool reverse);
    // The shade of a container made by addShadowToView().
    static std::shared_ptr<ui::View> shadingOf(const ui::View& container);

    // Sets the point (fractions of the size) the view turns about; the view
    // stays where it is.
    void updateAnchorPointAndOffset(ui::Point anchor, const std::shared_ptr<ui::View>& view);
    // (0.5, 0.5) for a view without one.
    ui::Point anchorPoint(const ui::View& view) const;
    // A turn by `angle` radians about the vertical axis, in the plane.
    static ui::AffineTransform rotate(double angle);
    // Gives `view` the turn by `angle` about its anchor.
    void turn(const std::shared_ptr<ui::View>& view, double angle) const;
    // Takes every other subview out of the view's superview.
    static void removeOtherViews(const std::shared_ptr<ui::View>& view);

    using MXPBaseTransitionAnimation::animateTransition;
    // The leaving half turns to its spine as it darkens, then the coming
    // half turns flat from there as it lightens; at the end only the coming
    // view (after a cancel, only the leaving view) is left in the container.
    void animateTransition(ui::TransitionContext& context, const std::shared_ptr<ui::ViewController>& fromVC,
                           const std::shared_ptr<ui::ViewController>& toVC, const std::shared_ptr<ui::View>& fromView,
                           const std::shared_ptr<ui::View>& toView) override;

protected:
    MXPFlipTransitionAnimation() = default;

private:
    bool reverse_ = false;
    std::vector<std::pair<std::weak_ptr<ui::View>, ui::Point>> anchors_;
};
