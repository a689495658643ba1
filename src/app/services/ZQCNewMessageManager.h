#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Notification;
class Timer;
} // namespace base

class ZQCCollectUpdateModel;

// How many unread things the logged-in user has: replies, mentions, fans,
// gifts, new friends, unread chats by kind and updated bookmarks. The counts
// come from the IM store and the bookmark query; the manager turns them into
// the message tab's badge and the icon badge and announces each change with
// a notification that carries no values: observers read the manager. The
// badges themselves belong to the shell, which hears them by notification.
// Main thread only.
class ZQCNewMessageManager final : public ZQCIMServiceDelegate,
                                   public base::SharedRoot,
                                   private base::Singleton<ZQCNewMessageManager> {
public:
    static constexpr const char* kNewMessageNotification = "kZQCNewMessageNotication";
    static constexpr const char* kBookMarkUpdateNotification = "kZQCBookMarkUpdateNotication";
    static constexpr const char* kFansOrGiftUpdateNotification = "kZQCFansOrGiftUpdateNotification";
    static constexpr const char* kNewFriendNotification = "kZQCNewFriendNotification";
    static constexpr const char* kNewAppMsgNotification = "ZQCIMNewAppMsgNotification";
    static constexpr const char* kGroupChatUnReadChangedNotification = "ZQCIMGroupChatUnReadChangedNotification";
    static constexpr const char* kAppWillEnterForgroundNotification = "kZQClientAppWillEnterForground";
    // The message tab's badge: a number under kBadgeNumberKey, a dot when
    // kBadgeDotKey is true, neither to take the badge away.
    static constexpr const char* kMessageTabBadgeNotification = "kZQCMessageTabBadgeNotification";
    static constexpr const char* kBadgeNumberKey = "number";
    static constexpr const char* kBadgeDotKey = "dot";
    // The icon badge count under kBadgeCountKey; shown while the application
    // is active.
    static constexpr const char* kIconBadgeNotification = "kZQCIconBadgeNotification";
    static constexpr const char* kBadgeCountKey = "count";
    // At most one bookmark query per half hour, across launches.
    static constexpr double kCollectUpdateInterval = 1800;
    // The per-conversation switch that stands for every conversation of a kind.
    static constexpr const char* kAllConversationsId = "-1000000";

    static const std::shared_ptr<ZQCNewMessageManager>& getInstance() { return sharedInstance(); }
    // A fresh manager for the next getInstance(); the old one stops listening.
    using base::Singleton<ZQCNewMessageManager>::resetForTesting;

    ~ZQCNewMessageManager() override;

    int64_t replymeNum() const { return replymeNum_; }
    int64_t atmeNum() const { return atmeNum_; }
    int64_t fansNum() const { return fansNum_; }
    int64_t giftNum() const { return giftNum_; }
    int64_t myNewFriendNum() const { return myNewFriendNum_; }
    int64_t chatNum() const { return chatNum_; }
    int64_t privateChatNum() const { return privateChatNum_; }
    int64_t strangerChatNum() const { return strangerChatNum_; }
    int64_t officalForumNum() const { return officalForumNum_; }
    int64_t outOfficalForumNum() const { return outOfficalForumNum_; }
    int64_t newsNum() const { return newsNum_; }
    int64_t applyNum() const { return applyNum_; }
    int64_t groupNum() const { return groupNum_; }
    int64_t bookmarkNum() const { return bookmarkNum_; }
    int64_t lastNewsNum() const { return lastNewsNum_; }
    // What the status-bar display last announced; kept here for it.
    int64_t lastMsgNum() const { return lastMsgNum_; }
    void setLastMsgNum(int64_t value) { lastMsgNum_ = value; }
    int64_t lastChatNum() const { return lastChatNum_; }
    void setLastChatNum(int64_t value) { lastChatNum_ = value; }
    const std::shared_ptr<ZQCCollectUpdateModel>& collectUpdateModel() const { return collectUpdateModel_; }

    // Chats without group news, never below 0.
    int64_t chatNumWithoutNews() const;
    bool isOnlyGroupNewsInChatNum() const;

    // Refreshing. getIMUnreadCount rebuilds every count from the IM store;
    // countUnreadMessages only the chat counts.
    void getIMUnreadCount();
    void updateNoticeMsgCount() { getIMUnreadCount(); }
    void countUnreadMessages();
    // Takes the notice record's counters, as far as the reminders allow.
    void setMessageCounts(const base::Value& counts);
    void updateTotalMessageCount();
    // The conversation list's own counts.
    void updateChatNumNotice(int64_t chatNum, int64_t newsNum, int64_t privateNum, int64_t officalForumNum,
                             int64_t outOfficalForumNum, int64_t strangerNum);

    // Bookmark updates (ZQCNewMessageManagerBookmarks.cpp).
    void queryCollectionUpdate();
    void sendQueryCollectMessage();
    void collectUpdateSuccess();

    // The user looked at these: zero the count here and in the store.
    void resetReplyNumCount();
    void resetAtNumCount();
    void resetGiftNum();
    void resetFansNumCount();
    void resetNewFriendNum();
    void resetBookMarkNum() { setBookmarkNum(0); }
    void resetAllNumCount();

    // The user opened or deleted conversations.
    void reduceChatNumWith(int64_t count);
    void reduceStrangeNumWith(int64_t count);
    void reduceNewsNumWith(int64_t count);
    void reducePrivateChatNumWith(int64_t count);
    void reduceOfficalForumNumWith(int64_t count);
    void cleanMessageTabRedBadge();

    // Badges and red points (ZQCNewMessageManagerBadges.cpp).
    void notifyUnreadCount();
    void setApplicationIconBadgeNumber();
    void setBookmarkNum(int64_t count);
    static bool checkBookMarkNumAndShowRedPoint();
    bool checkPersonalCellRedPoint() const;
    static bool checkNewFriendRedPoint();
    int64_t checkNotifiUnreadNum() const { return replymeNum_ + atmeNum_; }
    int64_t getAllMessageCount() const { return atmeNum_ + fansNum_ + chatNum_ + replymeNum_; }
    static bool isShowSettingBadge();
    static void updateSettingBadge();
    static bool isShowVIPCenterBadge();
    static void updateVIPCenterBadge();

    // Reminder switches, kept by the IM settings
    // (ZQCNewMessageManagerReminders.cpp).
    void setMasterReminder(bool on);
    bool isMasterReminderOpen() const;
    void setReplyMeReminder(bool on);
    bool isReplyMeReminderOpen() const;
    void setAtMeReminder(bool on);
    bool isAtMeReminderOpen() const;
    void setNewFansReminder(bool on);
    bool isNewFansReminderOpen() const;
    void setWonderfulPushReminder(bool on);
    bool isWonderfulPushReminderOpen() const;
    void setNewsHidden(bool hidden);
    bool isNewsHidden() const;
    void setOfficalForumNewsHidden(bool hidden);
    bool isHiddeOfficalForumNews() const;
    void setClickOfficalForum(bool clicked);
    bool isClickOfficalForum() const;
    void setClickStranger(bool clicked);
    bool isClickStranger() const;
    void setGroupId(const std::string& groupId, bool reminder);
    void setPrivateLetterId(const std::string& userId, bool reminder);
    void setOfficalForumLetterId(const std::string& userId, bool reminder);
    void setStrangerLetterId(const std::string& userId, bool reminder);
    void resetOfficalForumLetterReminderOpen(const std::string& userId);
    // On only when the switch for all conversations of the kind is on too.
    bool isGroupReminderOpen(const std::string& groupId) const;
    bool isPrivateLetterReminderOpen(const std::string& userId) const;
    bool isOfficalForumLetterReminderOpen(const std::string& userId) const;
    bool isStrangerMsgReminderOpen(const std::string& userId) const;

    // The IM store's answers, told apart by the user info's "method".
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    // The "method" of the user info that tells the store's answers apart.
    static constexpr const char* kCountUnreadMessagesMethod = "countUnreadMessages";
    static constexpr const char* kAllUnreadNumMethod = "allUnreadNum";

    friend class base::Singleton<ZQCNewMessageManager>;
    ZQCNewMessageManager() = default;
    // Listens and makes its bookmark query once a shared_ptr owns it.
    static std::shared_ptr<ZQCNewMessageManager> makeSharedInstance();

    static std::shared_ptr<base::Dictionary> methodInfo(const char* method);

    void registerObservers();
    void makeCollectUpdateModel();
    void onAccountInfoUpdate(const base::Notification& notification);
    void refreshUnreadOnNotify(const base::Notification& notification);
    void visitorModeChanged(const base::Notification& notification);

    void onUnreadMessagesCount(const base::Value& result);
    // Writes the notice record back with one counter cleared.
    void writeBackNoticeRecord(const std::string& method, const std::shared_ptr<base::Dictionary>& record);
    void finishResetCount() { notifyUnreadCount(); }
    // Asks the store for the notice record; the answer comes back under `method`.
    void requestNoticeRecord(const char* method);

    int64_t replymeNum_ = 0;
    int64_t atmeNum_ = 0;
    int64_t fansNum_ = 0;
    int64_t giftNum_ = 0;
    int64_t myNewFriendNum_ = 0;
    int64_t chatNum_ = 0;
    int64_t privateChatNum_ = 0;
    int64_t strangerChatNum_ = 0;
    int64_t officalForumNum_ = 0;
    int64_t outOfficalForumNum_ = 0;
    int64_t newsNum_ = 0;
    int64_t applyNum_ = 0;
    int64_t groupNum_ = 0;
    int64_t bookmarkNum_ = 0;
    int64_t lastNewsNum_ = 0;
    int64_t lastMsgNum_ = 0;
    int64_t lastChatNum_ = 0;
    std::shared_ptr<ZQCCollectUpdateModel> collectUpdateModel_;
    std::shared_ptr<base::Timer> collectUpdateTimer_;
};
