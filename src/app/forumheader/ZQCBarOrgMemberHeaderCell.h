#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCBarOrgMemberDelegate;
class ZQCBarOrgMemberHeaderSubView;

namespace ui {
class Label;
class View;
} // namespace ui

// The member tab's first row: "我在本吧", the level strip with its "详情"
// link, and the experience line ("经验", the points, "/ " and the points the
// next level needs). A visitor sees no experience line and a shorter row.
class ZQCBarOrgMemberHeaderCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgMemberHeaderCell)
public:
    static constexpr double kRowHeight = 135;
    static constexpr double kVisitorRowHeight = 90;

    // 135 (90 in visitor mode) for a reader's standing, else 0.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    // The strip follows the likes of the forum the delegate names.
    void setDelegate(std::weak_ptr<ZQCBarOrgMemberDelegate> delegate);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

    void jumpToTitleDetailView();
    void attentionCurrentForum();

    const std::shared_ptr<ZQCBarOrgMemberHeaderSubView>& attentionSubView() const { return attentionSubView_; }
    const std::shared_ptr<ui::Label>& currentExperienceLabel() const { return currentExperienceLabel_; }
    const std::shared_ptr<ui::Label>& nextLevelExperienceLabel() const { return nextLevelExperienceLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::weak_ptr<ZQCBarOrgMemberDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::View> firstLine_;
    std::shared_ptr<ui::View> secendLine_;
    std::shared_ptr<ui::Label> ourBarLabel_;
    std::shared_ptr<ui::Label> experienceTitleLabel_;
    std::shared_ptr<ui::Label> currentExperienceLabel_;
    std::shared_ptr<ui::Label> nextLevelExperienceLabel_;
    std::shared_ptr<ZQCBarOrgMemberHeaderSubView> attentionSubView_;
};
