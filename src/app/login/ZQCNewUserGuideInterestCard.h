#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include "platform/base/Value.h"

#include <memory>

class ZQCInterestCardTableViewController;
class ZQCNewUserGuideTipItem;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The card of one interest tag over the whole window: a coloured header with
// the tag's name, description and close button, and its forums below as a
// ranking list (kind 1, blue), a forum list (kind 2, orange) or a picture
// grid (kind 3, red). It counts the likes made on it.
class ZQCNewUserGuideInterestCard final : public ui::View {
public:
    static constexpr const char* kCloseNotification = "kZQCCloseInterestCardNotification";
    static constexpr double kTopHeight = 94;

    static std::shared_ptr<ZQCNewUserGuideInterestCard> create(const ui::Rect& frame);

    int64_t cardType() const { return cardType_; }
    void setCardType(int64_t cardType) { cardType_ = cardType; }
    // The card's kind from a tag's "btype": 1 and 3 as they are, another
    // positive number 2, nothing positive 0.
    static int64_t cardTypeForLabelType(const std::optional<std::string>& labelType);

    void setDataItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item);
    // Likes made through the list and the grid, net.
    int32_t getFollowingForumCount() const;
    // The close button: the card leaves and posts kCloseNotification.
    void dismissCard();

    const std::shared_ptr<ZQCNewUserGuideTipItem>& tagItem() const { return tagItem_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::ImageView>& topBackgroundImageView() const { return topBackgroundImageView_; }
    const std::shared_ptr<ui::Label>& tagNameLabel() const { return tagNameLabel_; }
    const std::shared_ptr<ui::Label>& tagDescLabel() const { return tagDescLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ZQCInterestCardTableViewController>& interestCardTableViewController() const {
        return interestCardTableViewController_;
    }

private:
    explicit ZQCNewUserGuideInterestCard(const ui::Rect& frame) : ui::View(frame) {}
    void setUp();
    void loadCardData();
    void setupItemViewWithArray(const std::shared_ptr<base::Array>& forums);

    int64_t cardType_ = 0;
    int32_t followingForumCount_ = 0;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::ImageView> topBackgroundImageView_;
    std::shared_ptr<ui::ImageView> bottomBackgroundImageView_;
    std::shared_ptr<ui::Label> tagNameLabel_;
    std::shared_ptr<ui::Label> tagDescLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ZQCInterestCardTableViewController> interestCardTableViewController_;
    std::shared_ptr<ZQCNewUserGuideTipItem> tagItem_;
};
