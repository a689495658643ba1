/*
 * Keeps a view's centre, bounds and transform, derives the frame from them, and converts
 * coordinates between views. The public setters note the old frame, store the new values and then
 * report at most one frame change. Storing a new bounds size also resizes the subviews by their
 * autoresizing masks, which goes back through setFrame() and so works its way down the tree.
 * Conversions chain each view's mapping to its superview up to the root, then go down to the
 * target by an inverse.
 */
#include "platform/ui/view/View.h"

#include "platform/ui/animation/AnimationTransaction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Spreads the change of the superview's length over the flexible parts of
// one axis (leading margin, length, trailing margin) in proportion to their
// sizes, or evenly when they have none.
void resizeAxis(double& origin, double& length, double oldTotal, double newTotal, const bool (&flexible)[3]) {
    double delta = newTotal - oldTotal;
    // With origin 20, length 60 and a total going from 100 to 140, the parts are 20, 60 and 20. If
    // length and trailing margin are flexible, their weight is 80, so the length gains 40 * 60 /
    // 80 = 30 and the margin 10.
    double parts[3] = {origin, length, oldTotal - origin - length};
    int count = 0;
    double weight = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            ++count;
            // A view that overhangs its superview has a negative margin; it counts as zero, so the
            // shares cannot turn negative against the change.
            weight += std::max(parts[i], 0.0);
        }
    }
    if (count == 0 || delta == 0)
        return;
    for (int i = 0; i < 3; ++i) {
        // With no weight the flexible parts share evenly: a view of length 100 filling a total of
        // 100, with both margins flexible, moves to origin 25 when the total becomes 150.
        if (flexible[i])
            parts[i] += weight > 0 ? delta * std::max(parts[i], 0.0) / weight : delta / count;
    }
    origin = parts[0];
    length = parts[1];
}

} // namespace

Rect View::frame() const {
    // The box is centred on zero so that the transform acts around the view's centre. Bounds of
    // 100 by 50 at scale 2 and centre (200, 100) give a frame at (100, 50) sized 200 by 100.
    Rect local(-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height());
    return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
    Rect target = frame.standardized();
    Size size = target.size;
    if (!transform_.isIdentity()) {
        // Only a pure scale can be undone exactly; otherwise the bounds keep
        // their size and the frame only moves the view.
        bool pureScale = transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0;
        // A frame 200 wide at a horizontal scale of 2 needs bounds 100 wide. The absolute value
        // keeps the size positive for a mirrored view.
        size = pureScale ? Size{size.width / std::fabs(transform_.a), size.height / std::fabs(transform_.d)}
                         : bounds_.size;
    }
    Rect old = this->frame();
    // frame() adds the transform's translation to the centre, so it is taken off here: a middle of
    // 150 with a tx of 30 stores 120. Both results are stored before they are tested, since
    // joining the calls with || would skip the resize after a move.
    bool moved = storeCenter(Point{target.midX() - transform_.tx, target.midY() - transform_.ty});
    bool resized = storeBounds(Rect(bounds_.origin, size));
    if (moved || resized)
        reportFrameChange(old);
}

void View::setBounds(const Rect& bounds) {
    Rect old = frame();
    if (storeBounds(bounds))
        reportFrameChange(old);
}

bool View::storeBounds(const Rect& bounds) {
    if (bounds_ == bounds)
        return false;
    Rect old = bounds_;
    Size oldSize = bounds_.size;
    bounds_ = bounds;
    AnimationTransaction::recordIfOpen(*this, "bounds", old);
    // A change of the origin alone neither marks layout nor resizes subviews.
    if (oldSize != bounds_.size)
        boundsSizeChanged(oldSize);
    return true;
}

void View::setCenter(Point center) {
    Rect old = frame();
    if (storeCenter(center))
        reportFrameChange(old);
}

bool View::storeCenter(Point center) {
    Point old = center_;
    if (!assignIfChanged(center_, center))
        return false;
    AnimationTransaction::recordIfOpen(*this, "position", old);
    return true;
}

void View::setTransform(const AffineTransform& transform) {
    if (transform_ == transform)
        return;
    Rect oldFrame = frame();
    AffineTransform old = transform_;
    transform_ = transform;
    setNeedsDisplay();
    AnimationTransaction::recordIfOpen(*this, "transform", old);
    reportFrameChange(oldFrame);
}

void View::reportFrameChange(const Rect& oldFrame) {
    // A scroll moves the bounds origin alone, which leaves the frame be.
    if (frame() != oldFrame)
        frameDidChange(oldFrame);
}

void View::boundsSizeChanged(Size oldSize) {
    setNeedsLayout();
    setNeedsDisplay();
    if (!autoresizesSubviews_)
        return;
    // Resizing a subview calls its frameDidChange() hook, which may alter the hierarchy, so the
    // loop runs over a copy.
    auto subviews = subviews_;
    for (const auto& subview : subviews)
        subview->resizeWithOldSuperviewSize(oldSize);
}

void View::resizeWithOldSuperviewSize(Size oldSize) {
    auto parent = superview();
    if (!parent || autoresizingMask_ == Autoresizing::None)
        return;
    const Rect& parentBounds = parent->bounds_;
    Rect f = frame();
    // Margins are measured from the superview's bounds origin, not from zero. In a superview
    // scrolled to 30, a subview at 50 has a leading margin of 20; the origin is added back for
    // setFrame().
    double x = f.x() - parentBounds.x();
    double y = f.y() - parentBounds.y();
    double width = f.width();
    double height = f.height();
    auto has = [&](AutoresizingMask bit) {
        return (autoresizingMask_ & bit) != 0;
    };
    const bool horizontal[3] = {has(Autoresizing::FlexibleLeftMargin), has(Autoresizing::FlexibleWidth),
                                has(Autoresizing::FlexibleRightMargin)};
    const bool vertical[3] = {has(Autoresizing::FlexibleTopMargin), has(Autoresizing::FlexibleHeight),
                              has(Autoresizing::FlexibleBottomMargin)};
    resizeAxis(x, width, oldSize.width, parentBounds.width(), horizontal);
    resizeAxis(y, height, oldSize.height, parentBounds.height(), vertical);
    setFrame(Rect(x + parentBounds.x(), y + parentBounds.y(), width, height));
}

AffineTransform View::transformToSuperview() const {
    // The leftmost step applies first. With bounds at y 30 and height 100, centre y 50 and no
    // transform, a point at y 40 becomes -40 and then 10, so the scroll offset drops out.
    return AffineTransform::translation(-bounds_.midX(), -bounds_.midY())
        .concat(transform_)
        .concat(AffineTransform::translation(center_.x, center_.y));
}

AffineTransform View::transformToRoot(const View*& root) const {
    AffineTransform toRoot;
    root = this;
    std::shared_ptr<View> holder;
    for (auto parent = superview(); parent; parent = parent->superview()) {
        // `root` is still the child here, so its step is added before moving up. The top view's
        // own mapping is left out, which ends the result in the root's coordinates.
        toRoot = toRoot.concat(root->transformToSuperview());
        holder = parent;
        root = holder.get();
    }
    return toRoot;
}

std::optional<AffineTransform> View::transformTo(const View* view) const {
    const View* root = nullptr;
    AffineTransform mine = transformToRoot(root);
    if (!view || view == root)
        return mine;
    const View* otherRoot = nullptr;
    AffineTransform theirs = view->transformToRoot(otherRoot);
    if (otherRoot != root) {
        // Separate trees meet where their roots' frames lie.
        mine = mine.concat(root->transformToSuperview());
        theirs = theirs.concat(otherRoot->transformToSuperview());
    }
    // Only the target's path is inverted, so a view scaled to zero can still convert its points
    // outwards.
    auto back = theirs.inverted();
    if (!back)
        return std::nullopt;
    return mine.concat(*back);
}

std::optional<AffineTransform> View::transformFrom(const View* view) const {
    if (view)
        return view->transformTo(this);
    auto toRoot = transformTo(nullptr);
    return toRoot ? toRoot->inverted() : std::nullopt;
}

Point View::convertPointToView(Point point, const View* view) const {
    auto t = transformTo(view);
    // Without a usable mapping the input comes back unchanged, so callers cannot tell this from a
    // real conversion.
    return t ? t->apply(point) : point;
}

Point View::convertPointFromView(Point point, const View* view) const {
    auto t = transformFrom(view);
    return t ? t->apply(point) : point;
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    auto t = transformTo(view);
    return t ? t->apply(rect) : rect;
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    auto t = transformFrom(view);
    return t ? t->apply(rect) : rect;
}

} // namespace ui
