#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace ui {

// Gives a bar the list `items` (without nulls) in place of `current`, and
// keeps each item's link back to the bar it shows in (`link`) true: items
// the bar drops forget it, unless another bar took them meanwhile, and the
// new ones point at it.
template <class Item, class Bar>
void replaceBarItems(std::vector<std::shared_ptr<Item>>& current, std::vector<std::shared_ptr<Item>> items,
                     const std::shared_ptr<Bar>& bar, std::weak_ptr<Bar> Item::*link) {
    std::erase(items, nullptr);
    for (const auto& item : current) {
        if ((*item.*link).lock() == bar)
            (*item.*link).reset();
    }
    current = std::move(items);
    for (const auto& item : current)
        *item.*link = bar;
}

} // namespace ui
