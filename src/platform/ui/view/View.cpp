/*
 * Keeps the view tree: appearance, the order and membership of subviews, the window a view belongs
 * to, and layout. A view joins a new superview through attach, which calls the "will" hooks before
 * the tree changes and the "did" hooks after it; moves within one superview only reorder the list.
 * For layout, needsLayout_ marks a view and subtreeNeedsLayout_ marks the path above it, and
 * layoutSubtree follows these marks down and clears them. Hooks and layout code may change the
 * tree, so walks that call them use copies of the subview list.
 */
#include "platform/ui/view/View.h"

#include "platform/ui/animation/AnimationTransaction.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

std::shared_ptr<View> View::create(const Rect& frame) {
    return std::shared_ptr<View>(new View(frame));
}

View::View(const Rect& frame) {
    setFrame(frame);
}

View::~View() = default;

void View::setAlpha(double alpha) {
    double old = alpha_;
    // Clamped before it is compared and stored, so 1.5 is kept as 1.0.
    if (assignIfChanged(alpha_, std::clamp(alpha, 0.0, 1.0))) {
        setNeedsDisplay();
        AnimationTransaction::recordIfOpen(*this, "opacity", old);
    }
}

void View::setHidden(bool hidden) {
    if (assignIfChanged(hidden_, hidden))
        setNeedsDisplay();
}

void View::setBackgroundColor(const std::optional<Color>& color) {
    // The animation needs a colour to start from, so no background counts as clear.
    Color old = backgroundColor_.value_or(Color::clear());
    if (assignIfChanged(backgroundColor_, color)) {
        setNeedsDisplay();
        AnimationTransaction::recordIfOpen(*this, "backgroundColor", old);
    }
}

void View::setOpaque(bool opaque) {
    if (assignIfChanged(opaque_, opaque))
        setNeedsDisplay();
}

void View::setContentMode(ContentMode mode) {
    if (assignIfChanged(contentMode_, mode))
        setNeedsDisplay();
}

// Searches depth first, this view before its subviews and those from back to front; the first
// match wins when tags repeat.
std::shared_ptr<View> View::viewWithTag(long tag) {
    if (tag_ == tag)
        return sharedView();
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

std::shared_ptr<Window> View::window() const {
    const View* root = this;
    std::shared_ptr<View> parent = superview();
    std::shared_ptr<View> rootHolder;
    while (parent) {
        // Holds the root by a strong reference, because only a raw pointer to it is used below.
        rootHolder = parent;
        parent = parent->superview();
    }
    if (rootHolder)
        root = rootHolder.get();
    if (!dynamic_cast<const Window*>(root))
        return nullptr;
    // Weakly, so that a window under construction answers nothing.
    auto shared = std::const_pointer_cast<View>(base::weakFrom(*root).lock());
    return std::static_pointer_cast<Window>(shared);
}

bool View::isDescendantOf(const View* view) const {
    if (!view)
        return false;
    if (view == this)
        return true;
    for (auto parent = superview(); parent; parent = parent->superview()) {
        if (parent.get() == view)
            return true;
    }
    return false;
}

// Answers subviews_.size() when the view is not found. Callers rely on this, either as the sign
// for "absent" or as the position at the end.
size_t View::indexOf(const View* view) const {
    auto found = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
    return static_cast<size_t>(found - subviews_.begin());
}

void View::addSubview(const std::shared_ptr<View>& view) {
    attach(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    attach(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view || view == sibling)
        return;
    // The sibling's place is taken after `view` leaves its current one.
    if (view->superview().get() == this) {
        subviews_.erase(subviews_.begin() + static_cast<long>(indexOf(view.get())));
        // Looked up after the erase because the sibling may have shifted. In [A, B, C], putting A
        // above C leaves [B, C], finds C at 1 and inserts at 2, giving [B, C, A]. If the sibling
        // is not here, the view goes to the front.
        size_t index = indexOf(sibling.get());
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index + 1, subviews_.size())), view);
        return;
    }
    size_t index = indexOf(sibling.get());
    attach(view, index < subviews_.size() ? index + 1 : subviews_.size());
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view || view == sibling)
        return;
    if (view->superview().get() == this) {
        subviews_.erase(subviews_.begin() + static_cast<long>(indexOf(view.get())));
        // Taking the sibling's own index pushes the sibling up by one: C below A turns [A, B, C]
        // into [C, A, B]. An unknown sibling puts the view at the end.
        subviews_.insert(subviews_.begin() + static_cast<long>(indexOf(sibling.get())), view);
        return;
    }
    attach(view, indexOf(sibling.get()));
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this)
        reorder(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this)
        reorder(view, 0);
}

void View::exchangeSubviews(size_t first, size_t second) {
    if (first < subviews_.size() && second < subviews_.size())
        std::swap(subviews_[first], subviews_[second]);
}

void View::reorder(const std::shared_ptr<View>& view, size_t index) {
    size_t current = indexOf(view.get());
    if (current >= subviews_.size())
        return;
    // `view` may refer to the very slot in subviews_ that is erased next, so a separate reference
    // is kept.
    auto holder = view;
    subviews_.erase(subviews_.begin() + static_cast<long>(current));
    // The index applies to the list without the view: moving A in [A, B, C] to 3 is cut to 2 and
    // gives [B, C, A].
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<long>(index), std::move(holder));
}

void View::attach(const std::shared_ptr<View>& view, size_t index) {
    // isDescendantOf also answers true for the view itself, so this refuses to put a view into
    // itself or into its own subtree, which would close a loop.
    if (!view || isDescendantOf(view.get()))
        return;
    // Already a subview here: only its place changes, with no hooks and no new layout.
    if (view->superview().get() == this) {
        reorder(view, index);
        return;
    }
    // The hooks below may drop other references, so both views are held until the move is over.
    auto self = sharedView();
    auto protector = view;
    auto oldSuperview = view->superview();
    // Both windows are read before the tree changes; afterwards the old one could not be found
    // from the view.
    auto oldWindow = view->window();
    auto newWindow = window();
    if (oldSuperview)
        oldSuperview->willRemoveSubview(view);
    view->willMoveToSuperview(self);
    if (oldWindow != newWindow)
        notifyWillMoveToWindow(*view, newWindow);
    // Done while the view is still in its old window.
    if (oldWindow && oldWindow != newWindow)
        oldWindow->dropFirstResponderWithin(*view);
    view->detachFromSuperview();
    view->superview_ = self;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    if (oldWindow != newWindow)
        notifyDidMoveToWindow(*view);
    view->didMoveToSuperview();
    didAddSubview(view);
    // Marks set before the move did not reach the new ancestors, so they are passed up now.
    if (view->needsLayout_ || view->subtreeNeedsLayout_)
        view->markAncestorsNeedLayout();
    if (oldSuperview)
        oldSuperview->setNeedsLayout();
    setNeedsLayout();
}

// The superview's list may hold the last reference, so the caller must keep this view alive;
// superview_ is still written after the erase.
void View::detachFromSuperview() {
    if (auto parent = superview()) {
        size_t index = parent->indexOf(this);
        if (index < parent->subviews_.size())
            parent->subviews_.erase(parent->subviews_.begin() + static_cast<long>(index));
    }
    superview_.reset();
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    // The superview may hold the last reference; keep this view alive until
    // its hooks have run.
    auto self = sharedView();
    // Must be read before detaching, since the window is found by way of the superviews.
    auto oldWindow = window();
    parent->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    if (oldWindow) {
        notifyWillMoveToWindow(*this, nullptr);
        oldWindow->dropFirstResponderWithin(*this);
    }
    detachFromSuperview();
    if (oldWindow)
        notifyDidMoveToWindow(*this);
    didMoveToSuperview();
    parent->setNeedsLayout();
}

void View::notifyWillMoveToWindow(View& view, const std::shared_ptr<Window>& window) {
    view.willMoveToWindow(window);
    // A copy, because willMoveToWindow may add or remove subviews.
    auto subviews = view.subviews_;
    for (const auto& subview : subviews)
        notifyWillMoveToWindow(*subview, window);
}

void View::notifyDidMoveToWindow(View& view) {
    // Where a screen's view sits can change what its screen lays out.
    if (view.owningViewController())
        view.setNeedsLayout();
    view.didMoveToWindow();
    auto subviews = view.subviews_;
    for (const auto& subview : subviews)
        notifyDidMoveToWindow(*subview);
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    markAncestorsNeedLayout();
}

void View::markAncestorsNeedLayout() {
    // Stops at the first marked ancestor, taking the ones above it as marked already. The layout
    // pass is requested even then.
    for (auto parent = superview(); parent && !parent->subtreeNeedsLayout_; parent = parent->superview())
        parent->subtreeNeedsLayout_ = true;
    if (auto root = window())
        root->scheduleLayoutPass();
}

void View::layoutIfNeeded() {
    auto top = sharedView();
    for (auto parent = superview(); parent; parent = parent->superview()) {
        // No break here: the topmost ancestor that needs layout wins, because its layout may
        // change the frames of the views below it, this one included.
        if (parent->needsLayout_)
            top = parent;
    }
    top->layoutSubtree();
}

void View::layoutSubtree() {
    if (!needsLayout_ && !subtreeNeedsLayout_)
        return;
    auto protector = sharedView();
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a setNeedsLayout made during it is kept for another
        // pass.
        needsLayout_ = false;
        // The screen that owns this view hears its layout, whatever view it
        // made.
        auto owner = owningViewController();
        if (owner)
            owner->ownedViewWillLayout();
        layoutSubviews();
        if (owner)
            owner->ownedViewDidLayout();
    }
    // Cleared after layoutSubviews but before the walk: subviews marked by that layout are served
    // right below, while marks made during the walk remain for later.
    subtreeNeedsLayout_ = false;
    auto subviews = subviews_;
    for (const auto& subview : subviews) {
        // The layout of an earlier sibling may have moved this one elsewhere; it is then no longer
        // laid out from here.
        if (subview->superview_.lock().get() == this)
            subview->layoutSubtree();
    }
}

// Null when the owner is gone or is not a view controller.
std::shared_ptr<ViewController> View::owningViewController() const {
    return std::dynamic_pointer_cast<ViewController>(owningResponder_.lock());
}

// Ignores the offered size and answers the present one, so with this answer sizeToFit keeps the
// size as it is.
Size View::sizeThatFits(Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    setFrame(Rect(frame().origin, sizeThatFits(bounds_.size)));
}

} // namespace ui
