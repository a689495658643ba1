#pragma once

#include "app/chat/ZQCIMChatCards.h"

#include "platform/ui/view/View.h"

#include <memory>

class ZQCImageView;
namespace base {
class Dictionary;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The card a group chat's robot message shows to recommend a person: the
// robot's text, the person's picture, name, sex and the forums followed in
// common, and "加好友". The button asks for a friend request, a tap
// anywhere else opens the person's page, through the blocks the bubble
// sets. Main thread.
class ZQCRobotRecommandView : public ui::View, public ZQCIMChatRobotCard {
public:
    static constexpr const char* kAddFriendTitle = "加好友";
    static constexpr const char* kForumsFormat = "共同关注%@个吧";

    static std::shared_ptr<ZQCRobotRecommandView> create(const ui::Rect& frame);

    const std::shared_ptr<base::Dictionary>& contentDic() const { return contentDic_; }

    // ZQCIMChatRobotCard
    std::shared_ptr<ui::View> cardView() override { return sharedView(); }
    void setAddFriendBlock(AddFriendBlock block) override { addFriendBlock_ = std::move(block); }
    void setPersonalPageBlock(PersonalPageBlock block) override { personalPageBlock_ = std::move(block); }
    void setContent(const std::shared_ptr<base::Dictionary>& content) override;

    void addFriend();
    void goToPersonalPage();

    const std::shared_ptr<ui::Label>& robotMsgLabel() const { return robotMsgLabel_; }
    const std::shared_ptr<ZQCImageView>& userImageView() const { return userImageView_; }
    const std::shared_ptr<ui::Label>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::ImageView>& userGenderIcon() const { return userGenderIcon_; }
    const std::shared_ptr<ui::Label>& userForumsLabel() const { return userForumsLabel_; }
    const std::shared_ptr<ui::Button>& addFriendButton() const { return addFriendButton_; }

protected:
    explicit ZQCRobotRecommandView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();
    void layoutUI();

    AddFriendBlock addFriendBlock_;
    PersonalPageBlock personalPageBlock_;
    std::shared_ptr<base::Dictionary> contentDic_;
    std::shared_ptr<ui::Label> robotMsgLabel_;
    std::shared_ptr<ZQCImageView> userImageView_;
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::ImageView> userGenderIcon_;
    std::shared_ptr<ui::Label> userForumsLabel_;
    std::shared_ptr<ui::Button> addFriendButton_;
};
