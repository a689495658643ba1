#pragma once

#include "app/groups/ZQCGroupApplyViewController.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCGroupInviteItem;
class ZQCImageView;

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
} // namespace ui

// The card of a group invitation inside a chat bubble: the group's title,
// picture and notice open the group page; the button below opens the group
// chat for a member or the application screen for everyone else, dimmed
// while an application to the group waits its 60 s.
class ZQCGroupInviteView : public ui::View, public ZQCIMServiceDelegate, public ZQCGroupApplyViewControllerDelegate {
public:
    static constexpr long kBubbleTag = 100001;
    static constexpr const char* kSetTitleAndState = "kSetAcceptButtonTitleAndState";
    static constexpr const char* kShowMask = "kShowAcceptButtonMaskView";
    static constexpr const char* kOnPressed = "kOnAcceptButtonPressed";
    static constexpr const char* kMemberShipChangedNotification = "kZQCIMGroupMemberShipChanged";

    static std::shared_ptr<ZQCGroupInviteView> create(const ui::Rect& frame, std::shared_ptr<ZQCGroupInviteItem> item);
    ~ZQCGroupInviteView() override;

    const std::shared_ptr<ZQCGroupInviteItem>& inviteItem() const { return item_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& introductionLabel() const { return introductionLabel_; }
    const std::shared_ptr<ZQCImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<ui::Button>& openButton() const { return openButton_; }
    const std::shared_ptr<ui::Button>& acceptButton() const { return acceptButton_; }
    // The dimming over the accept button; null while it is off.
    const std::shared_ptr<ui::ImageView>& maskView() const { return maskView_; }

    // Asks the store for the group's conversation row, then acts on `subKey`.
    void isMemberOfGroupInvitedTo(const std::string& subKey);
    void onApplySent() override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

protected:
    ZQCGroupInviteView(const ui::Rect& frame, std::shared_ptr<ZQCGroupInviteItem> item);

private:
    void build();
    void startObserving();
    void answerMembership(const std::string& subKey, bool member);
    void setMask(bool on);
    void openGroupPage();
    void openGroupChat();
    void openApply();

    std::shared_ptr<ZQCGroupInviteItem> item_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ZQCImageView> pictureView_;
    std::shared_ptr<ui::Label> introductionLabel_;
    std::shared_ptr<ui::Button> openButton_;
    std::shared_ptr<ui::Button> acceptButton_;
    std::shared_ptr<ui::ImageView> maskView_;
};
