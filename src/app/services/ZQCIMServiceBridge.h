#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Turns the IM store's answers to a screen's relationship writes into
// blocks. The owning screen sets the blocks and sends its writes through the
// bridge; a block call means the write is over, not that it succeeded. The
// store holds the bridge weakly, so an answer after the owner let the bridge
// go calls nothing. Main thread only.
class ZQCIMServiceBridge final : public ZQCIMServiceDelegate, public base::SharedRoot {
public:
    using UpdateNewFriendInfoBlock = std::function<void(const std::shared_ptr<base::Dictionary>& param)>;
    using DoneBlock = std::function<void()>;

    static std::shared_ptr<ZQCIMServiceBridge> create();

    // Called with the user info's "param" after a new-friend row was written.
    void setUpdateNewFriendInfoBlock(UpdateNewFriendInfoBlock block) { updateNewFriendInfoBlock_ = std::move(block); }
    void setResetUnreadCountInUserListBlock(DoneBlock block) { resetUnreadCountInUserListBlock_ = std::move(block); }
    void setDelAllMsgInForumUserBlock(DoneBlock block) { delAllMsgInForumUserBlock_ = std::move(block); }

    // Writes through the IM store; each returns at once.
    void updateNewFriendInfo(const base::Value& row, std::shared_ptr<base::Dictionary> userInfo);
    // Nobody hears the end of this one.
    void hideUserItemInUserList(const std::optional<std::string>& userId, std::shared_ptr<base::Dictionary> userInfo);
    void resetUnreadCountInUserList(const std::optional<std::string>& userId,
                                    std::shared_ptr<base::Dictionary> userInfo);
    void delAllMsgInForumUser(const std::optional<std::string>& userId, std::shared_ptr<base::Dictionary> userInfo);

    // Only the user info's "method" decides which block runs; the result is
    // not looked at.
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    ZQCIMServiceBridge() = default;

    UpdateNewFriendInfoBlock updateNewFriendInfoBlock_;
    DoneBlock resetUnreadCountInUserListBlock_;
    DoneBlock delAllMsgInForumUserBlock_;
};
