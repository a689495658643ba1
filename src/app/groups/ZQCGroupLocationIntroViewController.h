#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The wizard's first page for everyone but a forum owner: what a forum
// group ("吧友群") or a place group ("地点群") is for, and how many more the
// user may create; its button goes on to the location step.
class ZQCGroupLocationIntroViewController final : public ZQCCreateGroupFlowBaseViewController {
public:
    static std::shared_ptr<ZQCGroupLocationIntroViewController> create();

    // The shared parameters name a forum.
    bool isCreatingForumGroup() const;
    // The count the server allows for the group type being created; 0 without
    // permissions or a type.
    int64_t canCreateCount() const;

    const std::shared_ptr<ui::Button>& createButton() const { return createButton_; }
    const std::shared_ptr<ui::ImageView>& pictureView() const { return pictureView_; }
    // The three parts of the slogan line.
    const std::shared_ptr<ui::Label>& sloganLabel(size_t part) const { return slogan_[part]; }

    void viewDidLoad() override;

private:
    ZQCGroupLocationIntroViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemNone) {}

    void layoutPage();

    std::shared_ptr<ui::Label> slogan_[3];
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<ui::Button> createButton_;
};
