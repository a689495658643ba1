#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The first step for a forum owner creating in the forum: a forum group
// ("吧友群", type 3) or the forum's official group ("官方群", type 4). A
// kind the server does not allow is disabled with its tip beneath.
class ZQCGroupTypeSelectViewController final : public ZQCCreateGroupFlowBaseViewController {
public:
    enum ButtonTag : long { kForumGroupTag = 1, kOfficialGroupTag = 2 };

    static std::shared_ptr<ZQCGroupTypeSelectViewController> create();

    const std::shared_ptr<ZQCIMGroupPermItem>& imGroupPermItem() const { return imGroupPermItem_; }
    const std::shared_ptr<ui::Button>& forumGroupButton() const { return buttons_[0]; }
    const std::shared_ptr<ui::Button>& officialGroupButton() const { return buttons_[1]; }
    const std::shared_ptr<ui::Label>& forumGroupTip() const { return tips_[0]; }
    const std::shared_ptr<ui::Label>& officialGroupTip() const { return tips_[1]; }

    void viewDidLoad() override;

private:
    ZQCGroupTypeSelectViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemNone) {}

    void layoutPage();
    void typeButtonTapped(long tag);

    std::shared_ptr<ZQCIMGroupPermItem> imGroupPermItem_;
    std::shared_ptr<ui::Button> buttons_[2];
    std::shared_ptr<ui::Label> tips_[2];
};
