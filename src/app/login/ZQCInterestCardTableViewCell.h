#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCFollowModel;
class ZQCImageView;
class ZQCNewUserGuideForumCardItem;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One forum of an interest card's list: a ranking row (kind 1: rank, name,
// trend and note) or a forum row (kind 2: avatar, name, note and slogan),
// with a like button.
class ZQCInterestCardTableViewCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCInterestCardTableViewCell)
public:
    using CountBlock = std::function<void(int32_t)>;

    // 71 for a forum row (kind 2), else 54.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutUI();
    void onFollowButtonClicked();
    // 1 shows the liked state (view tag 1), anything else the add state (tag 0).
    void updateFollowButtonStatus(int32_t status);
    void setInterestCardTableViewCellBlock(CountBlock block) { interestCardTableViewCellBlock_ = std::move(block); }

    const std::shared_ptr<ZQCNewUserGuideForumCardItem>& cardItem() const { return cardItem_; }
    const std::shared_ptr<ZQCImageView>& forumIconImageView() const { return forumIconImageView_; }
    const std::shared_ptr<ui::Label>& rankingNumberLabel() const { return rankingNumberLabel_; }
    const std::shared_ptr<ui::Label>& forumNameLabel() const { return forumNameLabel_; }
    const std::shared_ptr<ui::ImageView>& risingIconImageView() const { return risingIconImageView_; }
    const std::shared_ptr<ui::Label>& forumDescLabel() const { return forumDescLabel_; }
    const std::shared_ptr<ui::Label>& cardDescLabel() const { return cardDescLabel_; }
    const std::shared_ptr<ui::Button>& followButton() const { return followButton_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ZQCFollowModel>& followModel() const { return followModel_; }

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    void layoutForumRow(double width);
    void layoutRankingRow(double width);

    std::shared_ptr<ZQCNewUserGuideForumCardItem> cardItem_;
    std::shared_ptr<ZQCImageView> forumIconImageView_;
    std::shared_ptr<ui::Label> rankingNumberLabel_;
    std::shared_ptr<ui::Label> forumNameLabel_;
    std::shared_ptr<ui::ImageView> risingIconImageView_;
    std::shared_ptr<ui::Label> forumDescLabel_;
    std::shared_ptr<ui::Label> cardDescLabel_;
    std::shared_ptr<ui::Button> followButton_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ZQCFollowModel> followModel_;
    CountBlock interestCardTableViewCellBlock_;
};
