#pragma once

#include <memory>
#include <string>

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

    unsigned itemType() const { return itemType_; }
    const std::shared_ptr<ui::Button>& contentBarItem() const { return contentBarItem_; }

    // Left and right types become bar button items, title types the title
    // view; other types change nothing.
    void setItemWithNavigationItem(ui::NavigationItem& navigationItem) const;

    // Builds the item and installs it on the navigation item.
    static std::shared_ptr<ZQCNavigationCustomItem> setItemWithTitle(ui::NavigationItem& navigationItem,
                                                                     const std::string& title, unsigned itemType);
    static std::shared_ptr<ZQCNavigationCustomItem> setItemWithImage(ui::NavigationItem& navigationItem,
                                                                     const std::string& imageKey, unsigned itemType);

private:
    explicit ZQCNavigationCustomItem(unsigned itemType) : itemType_(itemType) {}

    unsigned itemType_;
    std::shared_ptr<ui::Button> contentBarItem_;
};
