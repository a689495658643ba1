#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCForumMenuItem;

// Who runs what a menu entry asks for: the forum account's chat.
class ZQCForumMenuCommandHandler {
public:
    virtual ~ZQCForumMenuCommandHandler() = default;
    virtual void handleMenuCommandWithMenuItem(const std::shared_ptr<ZQCForumMenuItem>& item,
                                               const std::optional<std::string>& content) = 0;
};

// A bar entry's pop-up list of sub-entries, standing above the bar with its
// tail at the entry. Main thread.
class ZQCForumSubMenuView final : public ui::View {
public:
    static constexpr double kEntryHeight = 44;
    // The last of several entries is this much taller: it carries the tail.
    static constexpr double kTailHeight = 3;

    static std::shared_ptr<ZQCForumSubMenuView> initWithFrame(const ui::Rect& frame);

    // Entries of `subMenuItemsArray`, the bar entry's index and the bar
    // entries' width.
    void bindData(const std::shared_ptr<base::Array>& subMenuItemsArray, int32_t menuItemIndex, int64_t menuItemWidth);
    std::shared_ptr<ui::View> createSeparatorLineWithY(double y);
    // The pointer side for a list of `listWidth` over bar entry `index`.
    static int64_t bottomType(double listWidth, int32_t index, int64_t menuItemWidth);

    const std::shared_ptr<base::Array>& subMenuItemsArray() const { return subMenuItemsArray_; }
    std::shared_ptr<ZQCForumMenuCommandHandler> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(std::weak_ptr<ZQCForumMenuCommandHandler> parent) {
        parentViewController_ = std::move(parent);
    }

private:
    explicit ZQCForumSubMenuView(const ui::Rect& frame);

    std::shared_ptr<base::Array> subMenuItemsArray_;
    std::weak_ptr<ZQCForumMenuCommandHandler> parentViewController_;
};
