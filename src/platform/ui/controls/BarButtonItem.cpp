/*
 * Builds the kinds of bar item and runs an item's action when it is tapped. The specialised
 * factories start from create and set one field more, so they share its defaults. A tap reaches
 * sendAction, which runs the action only while the item is enabled and the action's owner is
 * alive.
 */
#include "platform/ui/controls/BarButtonItem.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::create(std::string title, BarButtonItemStyle style) {
    std::shared_ptr<BarButtonItem> item(new BarButtonItem);
    item->title_ = std::move(title);
    item->style_ = style;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithImage(std::shared_ptr<const Image> image,
                                                              BarButtonItemStyle style) {
    auto item = create({}, style);
    item->image_ = std::move(image);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
    auto item = create();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createFlexibleSpace() {
    auto item = create();
    item->flexibleSpace_ = true;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createFixedSpace(double width) {
    auto item = create();
    item->width_ = width;
    return item;
}

void BarButtonItem::setAction(const std::weak_ptr<void>& owner, Action action) {
    // An empty weak pointer counts as expired, so passing {} clears the action too.
    if (owner.expired()) {
        owner_.reset();
        action_ = nullptr;
        return;
    }
    owner_ = owner;
    action_ = std::move(action);
}

bool BarButtonItem::hasAction() const {
    return action_ && !owner_.expired();
}

bool BarButtonItem::sendAction() {
    if (!enabled_ || !action_)
        return false;
    auto owner = owner_.lock();
    if (!owner)
        return false;
    // The action may release this item or replace itself through setAction, so both are kept until
    // the call returns.
    auto protector = base::sharedFrom(*this);
    auto action = action_;
    action(*this);
    return true;
}

} // namespace ui
