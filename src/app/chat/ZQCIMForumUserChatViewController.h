#pragma once

#include "app/chat/ZQCForumMenuController.h"
#include "app/chat/ZQCIMChatViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The chat screen of an official forum account (chat type 4) or of a forum
// broadcast (5, read only). It sends on the account's message group
// (looked up in the IM store), titles itself with the forum's name and
// opens the forum's "吧资料", and lends its view and input bar to the
// account's bottom menu (ZQCForumMenuController), which takes the input
// bar's place while the account has one. Main thread.
class ZQCIMForumUserChatViewController : public ZQCIMChatViewController, public ZQCForumMenuHost {
public:
    static constexpr const char* kGetUserForumGroupId = "kGetUserForumGroupId";
    static constexpr const char* kGetPrivateUserMsgGroupId = "kGetPrivateUserMsgGroupId";
    static constexpr const char* kMoreTitle = "吧资料";
    static constexpr double kRightButtonWidth = 60;
    static constexpr double kRightButtonHeight = 26;

    static std::shared_ptr<ZQCIMForumUserChatViewController>
    initWithChatObjId(const std::optional<std::string>& chatObjId, int32_t msgType);
    ~ZQCIMForumUserChatViewController() override;

    // The title of a forum name: a name 9 or more units wide is cut to its
    // first 8 characters and "..."; then "%@吧".
    static std::string titleForForumName(const std::optional<std::string>& name);

    // The account's forum-message group: the messages' "groupId" and the
    // namespace of uploads and recordings.
    const std::optional<std::string>& privateMsgGroupId() const { return privateMsgGroupId_; }
    const std::shared_ptr<ZQCForumMenuController>& forumMenu() const { return forumMenu_; }
    // The "吧资料" button, whichever form the right side took.
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void layoutView() override;
    void sendMessage(const base::Value& message, int32_t mediaType,
                     const std::shared_ptr<base::Dictionary>& extraInfo) override;
    std::optional<std::string> getUploadNameSpaceId() override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    void showEmotionView(const std::shared_ptr<ui::View>& sender) override;
    void popButtonClick(const std::shared_ptr<ui::View>& sender) override;
    void moreButtonClick();
    // Hides the keyboard and closes an open pop-up list of the menu.
    void handleTableViewTap() override;

    // ZQCForumMenuHost
    std::shared_ptr<ui::View> menuHostView() override;
    std::shared_ptr<ui::View> inputBarContainer() override;
    void layoutInputBar(bool menuLayout) override;
    void hideKeyBoardView() override;
    void openMenuLink(const std::string& link) override;

protected:
    ZQCIMForumUserChatViewController() = default;

private:
    bool isBroadcast() const;
    // Asks the store for the group id again.
    void lookUpGroupId();
    void askForGroupId(const char* method);
    // The right side of the navigation bar (…Bar.cpp).
    void layoutRightBarItem();

    std::optional<std::string> privateMsgGroupId_;
    std::shared_ptr<ZQCForumMenuController> forumMenu_;
    std::shared_ptr<ui::Button> moreButton_;
};
