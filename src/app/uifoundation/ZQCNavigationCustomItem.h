#pragma once

#include <memory>
#include <string>

#include "platform/ui/view/Geometry.h"

namespace ui {
class Button;
class NavigationItem;
class View;
} // namespace ui

// Where a custom bar item goes in the navigation bar.
enum ZQCNavigationItemType : unsigned {
    ZQCNavigationItemTypeLeft = 1,
    ZQCNavigationItemTypeTitle = 2, // bold title
    ZQCNavigationItemTypeRight = 3,
    ZQCNavigationItemTypePlainTitle = 4,
};

// A navigation-bar button or title built the application's way: one custom
// button (`contentBarItem`) that screens add their action to.
class ZQCNavigationCustomItem {
public:
    // A text button; an unknown type gives an item without a button.
    static std::shared_ptr<ZQCNavigationCustomItem> itemWithTitle(const std::string& title, unsigned itemType);
    // A 44 × 44 button showing the skin picture of `imageKey`.
    static std::shared_ptr<ZQCNavigationCustomItem> itemWithImage(const std::string& imageKey, unsigned itemType);
    // A button of the view's size holding the view, 7 points in.
    static std::shared_ptr<ZQCNavigationCustomItem> itemWithCustomeView(const std::shared_ptr<ui::View>& view,
                                                                        unsigned itemType);

    unsigned itemType() const { return itemType_; }
    const std::shared_ptr<ui::Button>& contentBarItem() const { return contentBarItem_; }
    bool isCustomView() const { return isCustomView_; }
    const std::shared_ptr<ui::View>& customView() const { return customView_; }

    // Starts the item afresh as a plain button of `size` for `itemType`; a
    // title button sits from the middle of the bar, 7 points down.
    void customItemWithType(unsigned itemType, ui::Size size);
    // A right button keeps 5 points from the edge; other types nothing.
    void setItemContentWithType(unsigned itemType);
    // A custom view moves to x = `offset`; a button keeps `offset` free on
    // its right.
    void setOffset(double offset);

    // Left and right types become bar button items, title types the title
    // view; other types change nothing.
    void setItemWithNavigationItem(ui::NavigationItem& navigationItem) const;

    // Builds the item and installs it on the navigation item.
    static std::shared_ptr<ZQCNavigationCustomItem> setItemWithTitle(ui::NavigationItem& navigationItem,
                                                                     const std::string& title, unsigned itemType);
    static std::shared_ptr<ZQCNavigationCustomItem> setItemWithImage(ui::NavigationItem& navigationItem,
                                                                     const std::string& imageKey, unsigned itemType);
    static std::shared_ptr<ZQCNavigationCustomItem>
    setItemWithCustomView(ui::NavigationItem& navigationItem, const std::shared_ptr<ui::View>& view, unsigned itemType);

private:
    explicit ZQCNavigationCustomItem(unsigned itemType) : itemType_(itemType) {}

    unsigned itemType_;
    std::shared_ptr<ui::Button> contentBarItem_;
    std::shared_ptr<ui::View> customView_;
    bool isCustomView_ = false;
};
