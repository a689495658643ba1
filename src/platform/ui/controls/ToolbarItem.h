#pragma once

#include <memory>
#include <string>

namespace ui {

class Button;
class Image;
class View;

// What a toolbar needs of an item: a title or an image to show on a button
// it makes, or a view of the item's own, and what a tap does.
class ToolbarItem {
public:
    virtual ~ToolbarItem() = default;

    virtual const std::string& title() const = 0;
    virtual const std::shared_ptr<const Image>& image() const = 0;
    // Shown in place of a title or an image.
    virtual const std::shared_ptr<View>& customView() const = 0;
    virtual bool isEnabled() const = 0;
    // Zero lets the toolbar choose; an item with nothing to show and a width
    // is a fixed space.
    virtual double width() const = 0;
    // Takes an equal share of the width the other items leave.
    virtual bool isFlexibleSpace() const { return false; }
    // What a tap does; true when an action ran.
    virtual bool sendAction() = 0;
};

// For bars that show an item without a view of its own: a system button
// that shows the item and sends its action when tapped, while the item lives.
std::shared_ptr<Button> makeItemButton(const std::shared_ptr<ToolbarItem>& item);
// Puts the item's current title, image and enabled state on its button.
void showItemOnButton(Button& button, const ToolbarItem& item);

} // namespace ui
