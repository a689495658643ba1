/*
 * Holds a layer's drawing values and hands its animations to an AnimationStore. The setter of an
 * animatable value keeps the old value, assigns the new one and, when assignIfChanged() returns
 * true, calls changed() with a key path; that asks the owning view for a redraw and offers the old
 * value to an open animation transaction. Contents, clipping and mask use the plain changed(), so
 * they leave no record there.
 */
#include "platform/ui/view/Layer.h"

#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/AnimationStore.h"
#include "platform/ui/animation/AnimationTransaction.h"
#include "platform/ui/animation/LayerTransition.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace ui {

Layer::~Layer() {
    // The store is shared, so dropping the pointer alone would not stop its animations if
    // something else still held it.
    if (animations_)
        animations_->removeAll();
}

void Layer::addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key) {
    if (!animation)
        return;
    if (!animations_)
        animations_ = AnimationStore::create();
    // Only an empty key is replaced; a transition added under a key of its own keeps it.
    bool transition = key.empty() && std::dynamic_pointer_cast<LayerTransition>(animation);
    animations_->add(animation, transition ? "transition" : key);
}

void Layer::removeAnimation(const std::string& key) {
    if (animations_)
        animations_->remove(key);
}

void Layer::removeAllAnimations() {
    if (animations_)
        animations_->removeAll();
}

std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
    return animations_ ? animations_->find(key) : nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    return animations_ ? animations_->keys() : std::vector<std::string>{};
}

LayerPresentation Layer::presentation() const {
    // Taken afresh from the view on each call; the store lays its animations over this copy, and
    // without a store it is the answer.
    LayerPresentation model = LayerPresentation::of(owner_);
    return animations_ ? animations_->present(model, AnimationClock::now()) : model;
}

bool Layer::refusesTouchesWhileAnimating() const {
    return animations_ && animations_->blocksInteraction();
}

void Layer::pauseAnimations() {
    // Pausing needs a store even with no animations yet, since those added later must hold too;
    // seeking and resuming have nothing to act on without one.
    if (!animations_)
        animations_ = AnimationStore::create();
    animations_->pause();
}

void Layer::seekAnimations(double seconds) {
    if (animations_)
        animations_->seek(seconds);
}

void Layer::resumeAnimations() {
    if (animations_)
        animations_->resume();
}

bool Layer::areAnimationsPaused() const {
    return animations_ && animations_->isPaused();
}

void Layer::setMask(std::shared_ptr<View> mask) {
    if (View::assignIfChanged(mask_, mask))
        changed();
}

void Layer::changed() {
    owner_.setNeedsDisplay();
}

void Layer::changed(const char* keyPath, const AnimationValue& old) {
    changed();
    // `keyPath` must be spelled as in LayerPresentation's table, or a lookup there finds nothing.
    AnimationTransaction::recordIfOpen(owner_, keyPath, old);
}

void Layer::setCornerRadius(double radius) {
    // Read before the assignment overwrites it. A radius of -5 is stored as 0.
    double old = cornerRadius_;
    if (View::assignIfChanged(cornerRadius_, std::max(0.0, radius)))
        changed("cornerRadius", old);
}

void Layer::setBorderWidth(double width) {
    double old = borderWidth_;
    if (View::assignIfChanged(borderWidth_, std::max(0.0, width)))
        changed("borderWidth", old);
}

void Layer::setBorderColor(const Color& color) {
    Color old = borderColor_;
    if (View::assignIfChanged(borderColor_, color))
        changed("borderColor", old);
}

void Layer::setShadowColor(const std::optional<Color>& color) {
    // No colour is recorded as clear, as LayerPresentation also reads a missing shadow colour.
    Color old = shadowColor_.value_or(Color::clear());
    if (View::assignIfChanged(shadowColor_, color))
        changed("shadowColor", old);
}

void Layer::setShadowOpacity(double opacity) {
    double old = shadowOpacity_;
    if (View::assignIfChanged(shadowOpacity_, std::clamp(opacity, 0.0, 1.0)))
        changed("shadowOpacity", old);
}

void Layer::setShadowOffset(Size offset) {
    Size old = shadowOffset_;
    if (View::assignIfChanged(shadowOffset_, offset))
        changed("shadowOffset", old);
}

void Layer::setShadowRadius(double radius) {
    double old = shadowRadius_;
    if (View::assignIfChanged(shadowRadius_, std::max(0.0, radius)))
        changed("shadowRadius", old);
}

void Layer::setContents(std::shared_ptr<const Image> contents) {
    if (View::assignIfChanged(contents_, contents))
        changed();
}

void Layer::setMasksToBounds(bool masks) {
    if (View::assignIfChanged(masksToBounds_, masks))
        changed();
}

} // namespace ui
