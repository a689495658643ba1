#pragma once

#include "app/chat/ZQCFriendStatusView.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/Object.h"

#include <memory>
#include <string>

class ZQCNewFriendItem;
class ZQCPassFriendModel;

namespace base {
class Notification;
}

// What the private chat does for the friend bar: open the friend request
// screen, and show or hide the bar, which it owns the place of.
class ZQCFriendStatusControlDelegate {
public:
    virtual ~ZQCFriendStatusControlDelegate() = default;
    virtual void gotoFriendApply() = 0;
    virtual void hideFriendStatusView() = 0;
    virtual void displayFriendStatusView() = 0;
};

// Keeps the friendship record of a private chat's peer for its bar: reads it
// from the IM store, follows the friend events of the message pull and of
// the friend request screen, accepts the peer's request (304101) and tells
// the chat when the bar should show or hide. Main thread.
class ZQCFriendStatusControl final : public base::Object, public ZQCFriendStatusDelegate, public ZQCIMServiceDelegate {
public:
    static constexpr const char* kGetNewFriendList = "getNewFriendList";
    static constexpr const char* kChangeNewFriendStatusNotification = "ZQCChangeNewFriendStatusNotification";
    static constexpr const char* kGetNewFriendSuccessNotification = "ZQCGetNewFriendSuccessNotification";
    static constexpr const char* kAgreeNewFriendNotification = "ZQCAgreeNewFriendNotification";
    // The statistics source of an accept from a chat.
    static constexpr const char* kPassSourceType = "new_frd";

    static std::shared_ptr<ZQCFriendStatusControl> initWithFriendId(const std::string& friendId);
    ~ZQCFriendStatusControl() override;

    const std::shared_ptr<ZQCFriendStatusView>& friendStatusView() const { return friendStatusView_; }
    std::shared_ptr<ZQCFriendStatusControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCFriendStatusControlDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCNewFriendItem>& friendItem() const { return friendItem_; }
    const std::shared_ptr<ZQCPassFriendModel>& passFriendModel() const { return passFriendModel_; }

    void friendOperate() override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    void statusChanged(const base::Notification& notification);
    void receiveNewFriendInfo(const base::Notification& notification);
    void chageFriendStatus();

private:
    explicit ZQCFriendStatusControl(const std::string& friendId);
    void start();
    void setupPassFriendModel();
    void passFriendSuccess();

    std::shared_ptr<ZQCFriendStatusView> friendStatusView_;
    std::weak_ptr<ZQCFriendStatusControlDelegate> delegate_;
    std::shared_ptr<ZQCNewFriendItem> friendItem_;
    std::shared_ptr<ZQCPassFriendModel> passFriendModel_;
};
