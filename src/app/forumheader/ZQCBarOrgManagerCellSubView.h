#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCBarOrgManagerInfo;
class ZQCImageView;
class ZQCInsetsLabel;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One manager in the bar-manager list: round avatar, name, level badge (for
// levels 1 to 18) and level title, half the screen wide and 70 high.
class ZQCBarOrgManagerCellSubView : public ui::View {
public:
    static constexpr double kHeight = 70;
    static constexpr double kNameWidth = 80;
    static constexpr double kLongestTitle = 60;

    static std::shared_ptr<ZQCBarOrgManagerCellSubView> creatBarOrgManagerCellSubView();

    // Nothing without a member.
    void bindTheViewDataWithItem(const std::shared_ptr<ZQCBarOrgManagerInfo>& member);

    const std::shared_ptr<ZQCBarOrgManagerInfo>& memberInfo() const { return memberInfo_; }
    const std::shared_ptr<ZQCImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nameLable() const { return nameLable_; }
    const std::shared_ptr<ZQCImageView>& levelIcon() const { return levelIcon_; }
    const std::shared_ptr<ZQCInsetsLabel>& levelTitleView() const { return levelTitleView_; }

protected:
    using ui::View::View;

private:
    void build();

    std::shared_ptr<ZQCBarOrgManagerInfo> memberInfo_;
    std::shared_ptr<ZQCImageView> avatarView_;
    std::shared_ptr<ui::Label> nameLable_;
    std::shared_ptr<ZQCImageView> levelIcon_;
    std::shared_ptr<ZQCInsetsLabel> levelTitleView_;
    std::shared_ptr<ui::ImageView> avaterCoverView_;
};
