#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCFollowModel;
class ZQCImageView;
class ZQCNewUserGuideForumCardItem;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One forum of an interest card's picture grid: its picture, "<name>吧" and
// a like mark in the corner; a tap likes or unlikes the forum.
class ZQCInterestCardImageItemView final : public ui::View {
public:
    using CountBlock = std::function<void(int32_t)>;

    static std::shared_ptr<ZQCInterestCardImageItemView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCNewUserGuideForumCardItem>& cardItem() const { return cardItem_; }
    void setCardItem(std::shared_ptr<ZQCNewUserGuideForumCardItem> item);
    const std::shared_ptr<ZQCImageView>& forumIconImageView() const { return forumIconImageView_; }
    const std::shared_ptr<ui::Label>& forumNameLabel() const { return forumNameLabel_; }
    const std::shared_ptr<ui::ImageView>& followIconImageView() const { return followIconImageView_; }
    const std::shared_ptr<ZQCFollowModel>& followModel() const { return followModel_; }
    void setInterestCardImageItemViewBlock(CountBlock block) { interestCardImageItemViewBlock_ = std::move(block); }

    void layoutUI();
    void handleTap();
    // 1 shows the liked mark (view tag 1), anything else the add mark (tag 0).
    void updatefollowIconImageViewStatus(int32_t status);

private:
    explicit ZQCInterestCardImageItemView(const ui::Rect& frame) : ui::View(frame) {}
    void setUp();

    std::shared_ptr<ZQCNewUserGuideForumCardItem> cardItem_;
    std::shared_ptr<ZQCImageView> forumIconImageView_;
    std::shared_ptr<ui::Label> forumNameLabel_;
    std::shared_ptr<ui::ImageView> followIconImageView_;
    std::shared_ptr<ZQCFollowModel> followModel_;
    CountBlock interestCardImageItemViewBlock_;
};
