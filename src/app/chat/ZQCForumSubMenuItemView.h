#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCForumMenuItem;

namespace ui {
class Button;
class ImageView;
} // namespace ui

// One entry of a menu entry's pop-up list: a button with the entry's name
// on the piece of the list's background that fits its position. Main thread.
class ZQCForumSubMenuItemView final : public ui::View {
public:
    // Position in the list.
    enum Type : int64_t { kFirst = 0, kMiddle = 1, kLast = 2, kOnly = 3 };
    // The side of the list whose tail points at the bar entry.
    enum BottomType : int64_t { kPointLeft = 0, kPointCentre = 1, kPointRight = 2 };
    using SubMenuItemViewBlock = std::function<void(const std::optional<std::string>& content)>;
    static constexpr double kTitleFontSize = 16;

    static std::shared_ptr<ZQCForumSubMenuItemView> initWithFrame(const ui::Rect& frame);

    void bindDataWithType(int64_t type, const std::shared_ptr<ZQCForumMenuItem>& item, int64_t bottomType);
    void subMenuItemButtonPressed();
    void setSubMenuItemViewBlock(SubMenuItemViewBlock block) { subMenuItemViewBlock_ = std::move(block); }

    // The background piece and its cap insets (top, left, bottom, right).
    static const char* backgroundPicture(int64_t type);
    static ui::EdgeInsets capInsets(int64_t type, int64_t bottomType);

    int64_t subMenuItemType() const { return subMenuItemType_; }
    const std::shared_ptr<ZQCForumMenuItem>& subMenuItem() const { return subMenuItem_; }
    const std::shared_ptr<ui::Button>& subMenuItemButton() const { return subMenuItemButton_; }
    const std::shared_ptr<ui::ImageView>& subMenuItemBgImageView() const { return subMenuItemBgImageView_; }

private:
    explicit ZQCForumSubMenuItemView(const ui::Rect& frame);
    void setupUI();

    std::shared_ptr<ui::Button> subMenuItemButton_;
    std::shared_ptr<ui::ImageView> subMenuItemBgImageView_;
    int64_t subMenuItemType_ = kOnly;
    std::shared_ptr<ZQCForumMenuItem> subMenuItem_;
    SubMenuItemViewBlock subMenuItemViewBlock_;
};
