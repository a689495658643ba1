/*
 * Forwards each write to the shared IM store and routes the store's answer back to the block set
 * for it. The link between the two is the caller's user info: its "method" text is matched in
 * handleIMDBResult, so a write sent without the expected name ends without a block call.
 */
#include "app/services/ZQCIMServiceBridge.h"

#include "app/imstore/ZQCIMService.h"

#include "mxp/core/MXPExtensionKeyPath.h"

// The constructor is private, which rules out make_shared. Shared ownership is needed because the
// writes hand the store a weak reference to the bridge.
std::shared_ptr<ZQCIMServiceBridge> ZQCIMServiceBridge::create() {
    return std::shared_ptr<ZQCIMServiceBridge>(new ZQCIMServiceBridge());
}

void ZQCIMServiceBridge::updateNewFriendInfo(const base::Value& row, std::shared_ptr<base::Dictionary> userInfo) {
    ZQCIMService::sharedInstance()->updateNewFriendInfo(row, base::weakFrom(*this), std::move(userInfo));
}

void ZQCIMServiceBridge::hideUserItemInUserList(const std::optional<std::string>& userId,
                                                std::shared_ptr<base::Dictionary> userInfo) {
    // The empty delegate means no answer comes back here, so the user info's "method" triggers no
    // block for this write.
    ZQCIMService::sharedInstance()->hideUserItemInUserList(userId, {}, std::move(userInfo));
}

void ZQCIMServiceBridge::resetUnreadCountInUserList(const std::optional<std::string>& userId,
                                                    std::shared_ptr<base::Dictionary> userInfo) {
    ZQCIMService::sharedInstance()->resetUnreadCountInUserList(userId, base::weakFrom(*this), std::move(userInfo));
}

void ZQCIMServiceBridge::delAllMsgInForumUser(const std::optional<std::string>& userId,
                                              std::shared_ptr<base::Dictionary> userInfo) {
    ZQCIMService::sharedInstance()->delAllMsgInForumUser(userId, base::weakFrom(*this), std::move(userInfo));
}

void ZQCIMServiceBridge::handleIMDBResult(const base::Value& /*result*/,
                                          const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo)
        return;
    auto method = MXPExtension::stringAtPath(userInfo, "method");
    if (method == "updateNewFriendInfo") {
        // The block runs only if "param" is a dictionary; otherwise the answer is dropped, unlike
        // the two blocks below, which need no data.
        auto param = userInfo->lookup("param").dictionary();
        if (param && updateNewFriendInfoBlock_)
            updateNewFriendInfoBlock_(param);
    } else if (method == "kResetUnreadCountInUserList") {
        if (resetUnreadCountInUserListBlock_)
            resetUnreadCountInUserListBlock_();
    } else if (method == "kDelAllMsgInForumUser") {
        if (delAllMsgInForumUserBlock_)
            delAllMsgInForumUserBlock_();
    }
}
