/*
 * Keeps one button per item at the same index and passes taps on to the delegate. New items
 * rebuild the buttons, while a changed item or selection only refreshes them. Selection set from
 * code goes straight to setSelectedItem() and the delegate hears nothing; taps pass through
 * itemTapped(), which asks and tells it.
 */
#include "platform/ui/application/TabBar.h"

#include "platform/ui/controls/BarItems.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/application/TabBarDelegate.h"
#include "platform/ui/application/TabBarItem.h"

#include <algorithm>

namespace ui {

double TabBar::defaultHeight() {
    return Screen::main().idiom() == UserInterfaceIdiom::Pad ? kPadHeight : kPhoneHeight;
}

std::shared_ptr<TabBar> TabBar::create(const Rect& frame) {
    return std::shared_ptr<TabBar>(new TabBar(frame));
}

TabBar::TabBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
    auto self = std::static_pointer_cast<TabBar>(sharedView());
    replaceBarItems(items_, std::move(items), self, &TabBarItem::bar_);
    // The selection survives if its item is also in the new list.
    if (std::find(items_.begin(), items_.end(), selectedItem_.lock()) == items_.end())
        selectedItem_.reset();
    rebuild();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end())
        selectedItem_.reset();
    else
        selectedItem_ = item;
    updateButtons();
}

std::shared_ptr<TabBarButton> TabBar::buttonAt(size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void TabBar::itemDidChange(const TabBarItem&) {
    updateButtons();
    setNeedsDisplay();
}

void TabBar::rebuild() {
    for (const auto& button : buttons_)
        button->removeFromSuperview();
    buttons_.clear();
    for (size_t index = 0; index < items_.size(); ++index) {
        auto button = TabBarButton::create();
        // The handler captures the index, not the item, so buttons and items must keep the same
        // order.
        button->addTarget(
            sharedView(), [this, index](Control&, const Event&) { itemTapped(index); }, ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
    updateButtons();
    setNeedsLayout();
}

// Reads items_ by button index, so it needs an item for every button; rebuild() restores that
// match before calling it.
void TabBar::updateButtons() {
    auto selected = selectedItem_.lock();
    for (size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->show(*items_[index], items_[index] == selected);
}

void TabBar::itemTapped(size_t index) {
    if (index >= items_.size())
        return;
    // The bar, item and delegate are held locally because the delegate's calls may replace the
    // items or let go of the bar. Tapping the selected tab asks and tells the delegate again.
    auto protector = sharedView();
    auto item = items_[index];
    auto delegate = delegate_.lock();
    if (delegate && !delegate->tabBarShouldSelectItem(*this, *item))
        return;
    setSelectedItem(item);
    if (delegate)
        delegate->tabBarDidSelectItem(*this, *item);
}

void TabBar::layoutSubviews() {
    // Also avoids dividing by zero. Five buttons in 320 get 64 each, the third starting at 128.
    if (buttons_.empty())
        return;
    const auto width = bounds().size.width / static_cast<double>(buttons_.size());
    for (size_t index = 0; index < buttons_.size(); ++index)
        buttons_[index]->setFrame(Rect(width * static_cast<double>(index), 0, width, bounds().size.height));
}

Size TabBar::sizeThatFits(Size size) const {
    return Size{size.width, defaultHeight()};
}

} // namespace ui
