#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

class ZQCImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// The common row of group lists: head picture, name, member count, grade
// stars and a one-line description. Lists subclass it and fill it from
// their own items.
class ZQCGroupListBaseCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupListBaseCell)

public:
    static constexpr double kRowHeight = 78;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    // One star for grade 1, two for 2, three from 3 on; none below 1.
    void setGradeViewByGrade(long grade);

    const std::shared_ptr<ZQCImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<ui::Label>& groupNameLabel() const { return groupNameLabel_; }
    const std::shared_ptr<ui::Label>& memberCountLabel() const { return memberCountLabel_; }
    const std::shared_ptr<ui::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<ui::View>& gradeLevelView() const { return gradeLevelView_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override { initView(); }
    virtual void initView();

private:
    std::shared_ptr<ZQCImageView> headerImageView_;
    std::shared_ptr<ui::Label> groupNameLabel_;
    std::shared_ptr<ui::Label> memberCountLabel_;
    std::shared_ptr<ui::Label> descriptionLabel_;
    std::shared_ptr<ui::View> gradeLevelView_;
};
