#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>
#include <string>

class ZQCIMMsgItem;
class ZQCImageView;

namespace ui {
class Button;
class Label;
} // namespace ui

// A join application: the applicant's portrait and name, the group and the
// reason, and "通过验证", which the accept model sends (its answer is kept
// even after the row goes).
class ZQCGroupApplyManageCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCGroupApplyManageCell)

public:
    static constexpr double kMinHeight = 78;

    // The reason's height in its box plus 56, at least 78.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object* object);
    void setObject(const std::shared_ptr<base::Object>& object) override;
    // The button's action.
    void confirm();

    const std::shared_ptr<ZQCImageView>& userImageView() const { return userImageView_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Label>& groupLabel() const { return groupLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ZQCIMMsgItem>& msgItem() const { return msgItem_; }
    const std::string& noticeId() const { return noticeId_; }

    uint64_t tableViewCellSeparatorLocation() override { return 3; }
    ui::EdgeInsets tableViewCellBottomSeparatorInset() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCImageView> userImageView_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> groupLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ZQCIMMsgItem> msgItem_;
    std::string noticeId_;
    bool isLast_ = false;
};
