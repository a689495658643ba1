/*
 * Picks the view a touch lands on, ties gesture recognisers to views, and moves the
 * first-responder focus. The focus is a single weak pointer held by the window, so a view outside
 * a window can neither hold nor take it. Taking it makes the current holder resign first, while
 * endEditing() either asks the holder or has the window drop it.
 */
#include "platform/ui/view/View.h"

#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Window.h"

#include "platform/base/TypeName.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

namespace ui {

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || !acceptsTouches() ||
        layer_.refusesTouchesWhileAnimating())
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    // Iterates over a copy, so that an overridden hitTest() may change the hierarchy without
    // invalidating the iterators or freeing a subview in use.
    auto subviews = subviews_;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        // A subview whose mapping has no inverse, such as one scaled to zero, cannot be hit and is
        // passed over.
        auto toSubview = (*it)->transformToSuperview().inverted();
        if (!toSubview)
            continue;
        if (auto hit = (*it)->hitTest(toSubview->apply(point), event))
            return hit;
    }
    return sharedView();
}

bool View::pointInside(Point point, const Event*) const {
    return bounds_.contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    if (auto current = recognizer->view()) {
        if (current.get() == this)
            return;
        // A recogniser belongs to one view at a time, so it leaves its old view's list before
        // joining this one.
        current->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->view_ = sharedView();
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto found = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (found == recognizers_.end())
        return;
    // The caller may pass a reference to the very element erased below; this copy keeps the
    // recogniser alive and reachable until it is unlinked.
    auto holder = *found;
    recognizers_.erase(found);
    holder->withdraw();
    holder->view_.reset();
}

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto owner = owningResponder_.lock())
        return owner;
    return superview();
}

bool View::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    auto root = window();
    if (!root || !canBecomeFirstResponder())
        return false;
    if (auto current = root->firstResponder()) {
        // If the holder refuses, the focus stays where it was.
        if (!current->resignFirstResponder())
            return false;
    }
    root->firstResponder_ = base::weakFrom(*this);
    return true;
}

bool View::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    // Cleared before the hook runs, so isFirstResponder() already answers false inside
    // didResignFirstResponder().
    if (auto root = window())
        root->firstResponder_.reset();
    didResignFirstResponder();
    return true;
}

bool View::isFirstResponder() const {
    auto root = window();
    return root && root->firstResponder_.lock().get() == this;
}

bool View::endEditing(bool force) {
    auto root = window();
    if (!root)
        return true;
    auto current = std::dynamic_pointer_cast<View>(root->firstResponder());
    if (!current || !current->isDescendantOf(this))
        return true;
    if (!force)
        return current->resignFirstResponder();
    root->dropFirstResponder();
    return true;
}

std::string View::description() const {
    std::ostringstream out;
    out << '<' << base::typeName(typeid(*this)) << ' ' << static_cast<const void*>(this) << "; frame = " << frame();
    if (!transform_.isIdentity())
        out << "; transform = [" << transform_.a << ", " << transform_.b << ", " << transform_.c << ", " << transform_.d
            << ", " << transform_.tx << ", " << transform_.ty << ']';
    if (tag_ != 0)
        out << "; tag = " << tag_;
    if (hidden_)
        out << "; hidden = YES";
    if (alpha_ != 1)
        out << "; alpha = " << alpha_;
    if (!userInteractionEnabled_)
        out << "; userInteractionEnabled = NO";
    out << '>';
    return out.str();
}

} // namespace ui
