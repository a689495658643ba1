#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCForumMenuItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One entry of an official forum's menu bar: its name beside an arrow that
// points up while the entry's pop-up list is open. A tap tells the owner
// whether to open or close it. Main thread.
class ZQCForumMenuItemView final : public ui::View {
public:
    // The open flag to go to and the entry's index in the bar.
    using MenuItemViewBlock = std::function<void(bool open, int32_t index)>;
    static constexpr double kNameFontSize = 15;

    static std::shared_ptr<ZQCForumMenuItemView> initWithFrame(const ui::Rect& frame);

    void bindDataWithMenuItem(const std::shared_ptr<ZQCForumMenuItem>& item);
    void handleMenuItemViewTap();

    bool subMenuIsOpen() const { return subMenuIsOpen_; }
    void setSubMenuIsOpen(bool open) { subMenuIsOpen_ = open; }
    // The flag together with the arrow's picture.
    void showOpen(bool open);
    int32_t menuItemIndex() const { return menuItemIndex_; }
    void setMenuItemIndex(int32_t index) { menuItemIndex_ = index; }
    void setMenuItemViewBlock(MenuItemViewBlock block) { menuItemViewBlock_ = std::move(block); }

    const std::shared_ptr<ui::Label>& menuItemNameLabel() const { return menuItemNameLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }

private:
    explicit ZQCForumMenuItemView(const ui::Rect& frame);
    void setupUI();

    std::shared_ptr<ui::Label> menuItemNameLabel_;
    std::shared_ptr<ui::ImageView> arrowImageView_;
    MenuItemViewBlock menuItemViewBlock_;
    bool subMenuIsOpen_ = false;
    int32_t menuItemIndex_ = 0;
};
