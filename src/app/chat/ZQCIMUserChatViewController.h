#pragma once

#include "app/chat/ZQCFriendStatusControl.h"
#include "app/chat/ZQCIMChatViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCChatReadMsgReportManager;
class ZQCLBSInfoIDL;
class ZQCReplyItem;

// The chat screen of a conversation with one user (chat type 2). Under the
// title it shows where the peer was last seen, it reports what the user has
// read, marks the account's messages delivered or read, quotes the reply it
// was opened from as a digest that goes out before the first message, and
// keeps the friend bar above the messages while the peer is no friend
// (voice and pictures are refused meanwhile). An official account (enter
// type 8) is read-only. Main thread.
class ZQCIMUserChatViewController : public ZQCIMChatViewController, public ZQCFriendStatusControlDelegate {
public:
    // Enter types the screen reads.
    static constexpr int64_t kEnterOrdinary = -1;
    static constexpr int64_t kEnterStranger = 4;
    static constexpr int64_t kEnterDigestToNotice = 5;
    static constexpr int64_t kEnterOfficialAccount = 8;
    static constexpr int32_t kLocationCommand = 205101;
    static constexpr int32_t kFriendApplySource = 2;
    static constexpr int64_t kEmoticonShopSource = 2;
    static constexpr const char* kGetPrivateUserMsgGroupIdMethod = "kGetPrivateUserMsgGroupId";
    static constexpr const char* kGameShareUpdateNotification = "ZQCGameShareUpdateNotification";
    static constexpr const char* kAddFriendToast = "加为好友使用全部功能";
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kHiddenLocation = "隐身";

    static std::shared_ptr<ZQCIMUserChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);
    ~ZQCIMUserChatViewController() override;

    // The peer's sex, "1" male, "2" female.
    const std::optional<std::string>& userSex() const { return userSex_; }
    void setUserSex(std::optional<std::string> sex) { userSex_ = std::move(sex); }
    // The reply the chat was opened from.
    const std::shared_ptr<ZQCReplyItem>& replyItem() const { return replyItem_; }
    void setReplyItem(std::shared_ptr<ZQCReplyItem> item) { replyItem_ = std::move(item); }
    // The account's private-message group: "groupId" of every message and
    // the folder of uploads and recordings.
    const std::optional<std::string>& privateMsgGroupId() const { return privateMsgGroupId_; }
    const std::shared_ptr<ZQCLBSInfoIDL>& lbsInfo() const { return lbsInfo_; }
    const std::shared_ptr<ZQCChatReadMsgReportManager>& readMsgReport() const { return readMsgReport_; }
    const std::shared_ptr<ui::Label>& lbsLabel() const { return lbsLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ZQCFriendStatusControl>& friendControl() const { return friendControl_; }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutView() override;
    // Two lines, the title and where the peer was seen, for enter types -1
    // and 4; the chat screen's title otherwise.
    void setupNavTitle(const std::optional<std::string>& title) override;
    void moreButtonClick();

    // Sending (ZQCIMUserChatViewControllerSending.cpp).
    void sendMessage(const base::Value& message, int32_t mediaType,
                     const std::shared_ptr<base::Dictionary>& extraInfo) override;
    // Adds "st_type" (the visit's source, only for its first message) and
    // sends on the private send command; a send the long connection cannot
    // take is marked failed. Waits while the message group is unknown.
    void sendMessage(const std::shared_ptr<base::Dictionary>& input);
    void checkSendDigest();
    void handleDigestMessage() override;
    void handleAfterLoadMsg() override;
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    std::optional<std::string> getUploadNameSpaceId() override;
    void update(const std::shared_ptr<ZQCIMMsgItem>& item, ZQCGroupMessagesCell& cell) override;
    bool checkCanSend() override;
    void showEmotionView(const std::shared_ptr<ui::View>& sender) override;

    // The location line (ZQCIMUserChatViewControllerLocation.cpp).
    void updateLBS();
    void updateTitlePosition();
    void locatorEventHandler(const base::Notification& notification);
    void handleLocatingSuccess(double latitude, double longitude);

    // ZQCFriendStatusControlDelegate
    void gotoFriendApply() override;
    void hideFriendStatusView() override;
    void displayFriendStatusView() override;

protected:
    ZQCIMUserChatViewController() = default;

private:
    bool showsLocation() const;
    // Clears the message group and asks the store for it again.
    void lookUpPrivateMsgGroupId();
    void requestPeerLocation();
    void stopObservingLocator();
    void sendWithGroupId(std::shared_ptr<base::Dictionary> input);
    std::string toUserType(bool digest) const;

    std::optional<std::string> userSex_;
    std::shared_ptr<ZQCReplyItem> replyItem_;
    std::optional<std::string> privateMsgGroupId_;
    bool lookingUpGroupId_ = false;
    // Messages that wait for the message group.
    std::vector<std::shared_ptr<base::Dictionary>> waitingSends_;
    std::shared_ptr<ZQCLBSInfoIDL> lbsInfo_;
    std::shared_ptr<ZQCChatReadMsgReportManager> readMsgReport_;
    std::shared_ptr<ui::Label> lbsLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ZQCFriendStatusControl> friendControl_;
    std::shared_ptr<int> locatorObserver_;
};
