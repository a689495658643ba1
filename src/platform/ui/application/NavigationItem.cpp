/*
 * Holds one screen's bar content and passes changes to the bar showing it. Setters store the value
 * and then call changed(), which reaches the bar through a weak pointer. The single-button setters
 * go through the list setters, so both forms follow the same path.
 */
#include "platform/ui/application/NavigationItem.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/view/View.h"

namespace ui {

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title) {
    std::shared_ptr<NavigationItem> item(new NavigationItem);
    item->title_ = std::move(title);
    return item;
}

// An item with no bar, or whose bar is gone, just keeps its values.
void NavigationItem::changed() {
    if (auto bar = bar_.lock())
        bar->itemDidChange(*this);
}

void NavigationItem::setTitle(std::string title) {
    if (title_ == title)
        return;
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    // Compares the pointer only, so changes inside the same view are not reported.
    if (titleView_ == view)
        return;
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return leftItems_.empty() ? nullptr : leftItems_.front();
}

// Replaces the whole list: with two buttons set, passing a third leaves just that one, and null
// leaves none.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item)
        items.push_back(std::move(item));
    setLeftBarButtonItems(std::move(items), animated);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    // Dropping nulls means the first entry of a non-empty list is always a real button. The list
    // is not compared with the old one, so the bar is told on every call.
    std::erase(items, nullptr);
    leftItems_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return rightItems_.empty() ? nullptr : rightItems_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
    std::vector<std::shared_ptr<BarButtonItem>> items;
    if (item)
        items.push_back(std::move(item));
    setRightBarButtonItems(std::move(items), animated);
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    std::erase(items, nullptr);
    rightItems_ = std::move(items);
    changed();
}

// Null removes the custom back button; the bar is told even when nothing differs.
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    if (hidesBackButton_ == hides)
        return;
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplements) {
    if (leftItemsSupplementBackButton_ == supplements)
        return;
    leftItemsSupplementBackButton_ = supplements;
    changed();
}

} // namespace ui
