/*
 * Stores what one tab displays and passes changes on to the bar that shows it. Each setter that
 * affects the display first compares old and new, so setting an equal value does not disturb the
 * bar.
 */
#include "platform/ui/application/TabBarItem.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/application/TabBar.h"

namespace ui {

std::shared_ptr<TabBarItem> TabBarItem::create(std::string title, std::shared_ptr<const Image> image, long tag) {
    std::shared_ptr<TabBarItem> item(new TabBarItem);
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->tag_ = tag;
    return item;
}

// Without a living bar the new value is simply kept.
void TabBarItem::changed() {
    if (auto bar = bar_.lock())
        bar->itemDidChange(*this);
}

void TabBarItem::setTitle(std::string title) {
    if (title_ == title)
        return;
    title_ = std::move(title);
    changed();
}

void TabBarItem::setImage(std::shared_ptr<const Image> image) {
    // Compares pointers, not pixels.
    if (image_ == image)
        return;
    image_ = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(std::shared_ptr<const Image> image) {
    if (selectedImage_ == image)
        return;
    selectedImage_ = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> value) {
    // No badge and an empty text are different values, so switching between them reaches the bar.
    if (badgeValue_ == value)
        return;
    badgeValue_ = std::move(value);
    changed();
}

void TabBarItem::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    changed();
}

} // namespace ui
