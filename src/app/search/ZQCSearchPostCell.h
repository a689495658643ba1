#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class Label;
}

// A post-search hit, 91 points high: the highlighted title, a tag (" 楼中楼 "
// for a reply inside a floor, " 回复贴 " for a reply floor) before the
// highlighted content, then the forum ("%@吧") and the date ("yyyy-MM-dd").
class ZQCSearchPostCell : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCSearchPostCell)
public:
    static constexpr double kRowHeight = 91;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kRowHeight; }
    // Binds a ZQCSearchPostItem; other objects reach only the base.
    void setObject(const std::shared_ptr<base::Object>& object) override;
    uint64_t tableViewCellSeparatorLocation() override { return 3; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override { return {0, 15, 0, 0}; }
    void resetSkin();
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<ui::Label>& replyLabel() const { return replyLabel_; }
    const std::shared_ptr<ui::Label>& forumLabel() const { return forumLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> tagLabel_;
    std::shared_ptr<ui::Label> replyLabel_;
    std::shared_ptr<ui::Label> forumLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    // The tag's left edge and width: 15 and the tag's text, or 11 and 0.
    double tagLeft_ = 11;
    double tagWidth_ = 0;
};
