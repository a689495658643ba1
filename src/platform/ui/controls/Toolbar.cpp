/*
 * Keeps a list of items and a parallel list of the views that show them, and places those views in
 * a row. setItems builds the views through makeView and asks for layout; layoutSubviews then
 * refreshes the buttons, measures the items and hands the spare width to the flexible spaces.
 */
#include "platform/ui/controls/Toolbar.h"

#include <algorithm>

namespace ui {

std::shared_ptr<Toolbar> Toolbar::create(const Rect& frame) {
    return std::shared_ptr<Toolbar>(new Toolbar(frame));
}

Toolbar::Toolbar(const Rect& frame) : View(frame) {
}

void Toolbar::setItems(std::vector<std::shared_ptr<ToolbarItem>> items, bool /*animated*/) {
    if (items_ == items)
        return;
    for (const auto& view : itemViews_) {
        // A custom view may have been given another parent since, and must not be pulled out of
        // it.
        if (view && view->superview().get() == this)
            view->removeFromSuperview();
    }
    items_ = std::move(items);
    itemViews_.clear();
    for (const auto& item : items_) {
        // Null is stored too, so that itemViews_[i] belongs to items_[i]; layout and widthOf rely
        // on equal indexes.
        itemViews_.push_back(makeView(item));
        if (itemViews_.back())
            addSubview(itemViews_.back());
    }
    setNeedsLayout();
}

std::shared_ptr<View> Toolbar::makeView(const std::shared_ptr<ToolbarItem>& item) {
    if (!item || item->isFlexibleSpace())
        return nullptr;
    if (item->customView())
        return item->customView();
    if (item->title().empty() && !item->image())
        return nullptr;
    return makeItemButton(item);
}

void Toolbar::setTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(tintColor_, color))
        setNeedsDisplay();
}

void Toolbar::setBarTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(barTintColor_, color))
        setNeedsDisplay();
}

void Toolbar::setBackgroundImage(std::shared_ptr<const Image> image) {
    if (assignIfChanged(backgroundImage_, image))
        setNeedsDisplay();
}

double Toolbar::widthOf(size_t index) const {
    const auto& item = items_[index];
    if (!item || item->isFlexibleSpace())
        return 0;
    if (item->width() > 0)
        return item->width();
    const auto& view = itemViews_[index];
    return view ? view->sizeThatFits(bounds().size).width : 0;
}

Size Toolbar::sizeThatFits(Size size) const {
    return {size.width, kHeight};
}

void Toolbar::layoutSubviews() {
    double used = 0;
    size_t flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Only buttons made by the toolbar are refreshed; a custom view that happens to be a
        // Button keeps its own look.
        if (auto* button = dynamic_cast<Button*>(itemViews_[i].get());
            button && items_[i] && items_[i]->customView() != itemViews_[i])
            showItemOnButton(*button, *items_[i]);
        used += widthOf(i);
        flexible += items_[i] && items_[i]->isFlexibleSpace() ? 1 : 0;
    }
    double gaps = items_.empty() ? 0 : kSpacing * static_cast<double>(items_.size() - 1);
    double free = std::max(bounds().width() - 2 * kMargin - gaps - used, 0.0);
    // Items of 40, flexible and 60 in a width of 320: gaps 16, margins 24, so 180 is free for the
    // one space. They start at 12, 60 and 248, and the last ends at 308, kMargin from the end.
    double share = flexible ? free / static_cast<double>(flexible) : 0;
    double x = bounds().x() + kMargin;
    for (size_t i = 0; i < items_.size(); ++i) {
        bool isFlexible = items_[i] && items_[i]->isFlexibleSpace();
        double width = isFlexible ? share : widthOf(i);
        if (const auto& view = itemViews_[i]) {
            double height = std::min(view->sizeThatFits(bounds().size).height, bounds().height());
            view->setFrame(Rect(x, bounds().midY() - height / 2, width, height));
        }
        x += width + kSpacing;
    }
}

} // namespace ui
