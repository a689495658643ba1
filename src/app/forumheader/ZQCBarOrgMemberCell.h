#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <string>
#include <vector>

class ZQCBarOrgMemberDelegate;
class ZQCBarOrgMemberSubView;
class ZQCImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// A member-group row of the member tab: the group's name (the second
// "_"-separated word of its type) with its count in parentheses, and up to
// four portraits side by side. A tap opens the bar-manager list page.
class ZQCBarOrgMemberCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBarOrgMemberCell)
public:
    static constexpr double kRowHeight = 145;
    static constexpr size_t kMaxPortraits = 4;

    // 145 for a member group, else 0.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);
    // The second word of a group type, or nothing.
    static std::string groupTitleOfType(const std::string& type);

    void setDelegate(std::weak_ptr<ZQCBarOrgMemberDelegate> delegate) { delegate_ = std::move(delegate); }
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;
    void jumpToBarManager();

    const std::shared_ptr<ui::Label>& bawuTeamLabel() const { return bawuTeamLabel_; }
    const std::shared_ptr<ui::Label>& bawuTeamNumLabel() const { return bawuTeamNumLabel_; }
    const std::vector<std::shared_ptr<ZQCBarOrgMemberSubView>>& subViewArr() const { return subViewArr_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::weak_ptr<ZQCBarOrgMemberDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::View> firstLine_;
    std::shared_ptr<ui::Label> bawuTeamLabel_;
    std::shared_ptr<ui::Label> bawuTeamNumLabel_;
    std::shared_ptr<ZQCImageView> arrowIcon_;
    std::vector<std::shared_ptr<ZQCBarOrgMemberSubView>> subViewArr_;
};
