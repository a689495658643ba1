#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/imstore/ZQCIMStoreTables.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The facade of the current account's IM store. Every request takes a
// delegate (held weakly) and a user info, does its work at once and answers
// later on the main queue through handleIMDBResult() with that same user
// info; a delegate gone by then hears nothing. Main thread only.
class ZQCIMService : public MXPSingleton<ZQCIMService> {
public:
    using Delegate = std::weak_ptr<ZQCIMServiceDelegate>;
    using UserInfo = std::shared_ptr<base::Dictionary>;

    // The notice record's counters as strings under "atme", "fans",
    // "replyme", "zan", "feed" and "gift" ("0" for each one missing).
    void getNewMessagesCount(Delegate delegate, UserInfo userInfo);
    // Unread messages by kind: "strangerUnreadCount", "userUnreadCount",
    // "messageUnreadCount", "newsUnreadCount", "forumUnreadCount",
    // "outForumUnreadCount", "knewFriendUnreadCount", "applyUnreadCount".
    // Group news and official-forum chats the user hid are left out.
    void queryAllUnreadMessagesCount(Delegate delegate, UserInfo userInfo);

    // Writes the notice record back with one counter set to 0; answers the
    // record written.
    void resetUnreadReplyCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate, UserInfo userInfo);
    void resetUnreadAtCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate, UserInfo userInfo);
    void resetUnreadFansCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate, UserInfo userInfo);
    void resetGiftNum(const std::shared_ptr<base::Dictionary>& record, Delegate delegate, UserInfo userInfo);

    // Writes below answer true when done and nothing when refused.
    void clearNewFriendUnRead(Delegate delegate, UserInfo userInfo);
    // Updates the new-friend row with the row's "uid" from the row's values.
    void updateNewFriendInfo(const base::Value& row, Delegate delegate, UserInfo userInfo);
    // Hides the user's private chat.
    void hideUserItemInUserList(const std::optional<std::string>& userId, Delegate delegate, UserInfo userInfo);
    void resetUnreadCountInUserList(const std::optional<std::string>& userId, Delegate delegate, UserInfo userInfo);
    // Drops the forum account's messages, hides its chat and clears its
    // unread count, all at once.
    void delAllMsgInForumUser(const std::optional<std::string>& userId, Delegate delegate, UserInfo userInfo);

    // The stored contacts as ZQCContactsIDL groups by first letter ("A" to
    // "Z", then "#"), each in the order kept.
    void getContactsList(Delegate delegate, UserInfo userInfo);

    // Deletes the group-list rows of the group type (decimal text); a
    // missing or empty type is refused with a warning and the delegate
    // hears nothing.
    void delRowInGroupListByGroupType(const std::optional<std::string>& groupType, Delegate delegate,
                                      UserInfo userInfo);
    // Inserts the contact row ("uid", "uname", "uportrait", "upinyin",
    // "ufirstletter") or updates the row of its "uid"; a row without "uid" is
    // refused.
    void saveInfoToContactsList(const std::shared_ptr<base::Dictionary>& row, Delegate delegate, UserInfo userInfo);
    // Deletes the contact row of the user id.
    void delRowInForumContactsList(const std::optional<std::string>& userId, Delegate delegate, UserInfo userInfo);

    // The first group-list row matching {"gid": id}, as {"gid", "gtype"};
    // nothing when there is none.
    void getGroupInGroupList(const std::shared_ptr<base::Dictionary>& condition, Delegate delegate, UserInfo userInfo);
    // Every group-list row as {"gid", "last_msgid"}: the largest record id
    // of the group's messages (100 times the server's message id), null for
    // a group without any.
    void getGroupIdAndLastMsgId(Delegate delegate, UserInfo userInfo);
    // Inserts the message row into the chat's table, or updates the row of
    // its "recordId" with the given columns. The private and forum-account
    // forms refuse an empty or "0" id; all refuse a row without "recordId".
    void saveMsgToGroup(const std::optional<std::string>& groupId, const std::shared_ptr<base::Dictionary>& msgInfo,
                        Delegate delegate, UserInfo userInfo);
    void saveMsgToUser(const std::optional<std::string>& userId, const std::shared_ptr<base::Dictionary>& msgInfo,
                       Delegate delegate, UserInfo userInfo);
    void saveMsgToForumUser(const std::optional<std::string>& userId, const std::shared_ptr<base::Dictionary>& msgInfo,
                            Delegate delegate, UserInfo userInfo);

    // The account whose store is open (ZQCIMDBListener opens it); another
    // account starts from empty tables.
    const std::optional<std::string>& openAccount() const { return openAccount_; }
    void openStoreOfAccount(const std::optional<std::string>& userId);

    ZQCIMStoreTables& tables() { return tables_; }
    const ZQCIMStoreTables& tables() const { return tables_; }

    void resetForTesting() {
        tables_ = {};
        openAccount_.reset();
    }

private:
    friend class MXPSingleton<ZQCIMService>;
    ZQCIMService() = default;

    void resetNoticeCounter(const std::shared_ptr<base::Dictionary>& record, const char* key, Delegate delegate,
                            UserInfo userInfo);
    static void answer(Delegate delegate, base::Value result, UserInfo userInfo);
    void saveMessageRow(ZQCIMStoreTables::MessageTable* table, const std::shared_ptr<base::Dictionary>& msgInfo,
                        Delegate delegate, UserInfo userInfo);

    ZQCIMStoreTables tables_;
    std::optional<std::string> openAccount_;
};
