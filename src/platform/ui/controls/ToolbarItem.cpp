/*
 * Makes a system button for an item and copies the item's title, image and enabled state onto it,
 * at creation and whenever a bar asks again.
 */
#include "platform/ui/controls/ToolbarItem.h"

#include "platform/ui/controls/Button.h"

namespace ui {

std::shared_ptr<Button> makeItemButton(const std::shared_ptr<ToolbarItem>& item) {
    auto button = Button::create(ButtonType::System);
    // The handler captures the item weakly, so a tap after the item is gone does nothing.
    button->addTarget(
        item,
        [weak = std::weak_ptr<ToolbarItem>(item)](Control&, const Event&) {
            if (auto alive = weak.lock())
                alive->sendAction();
        },
        ControlEvent::TouchUpInside);
    showItemOnButton(*button, *item);
    return button;
}

void showItemOnButton(Button& button, const ToolbarItem& item) {
    button.setTitle(item.title().empty() ? std::nullopt : std::optional(item.title()));
    button.setImage(item.image());
    button.setEnabled(item.isEnabled());
}

} // namespace ui
