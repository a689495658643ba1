// Publishing the counts: the message tab, the icon badge, red points and the
// lowering of chat counts.

#include "app/services/ZQCNewMessageManager.h"

#include "app/account/ZQCAccountSettings.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <string>

namespace {

MXPConfig settingBadgeConfig() {
    return MXPConfig("UpdateInfo");
}
constexpr const char* kSettingBadgeKey = "setup_update";
MXPConfig vipCenterBadgeConfig() {
    return MXPConfig("ZQCMoreItemsVCDataSource");
}
constexpr const char* kVIPCenterBadgeKey = "VIPIntroductionAccessed";

// Stops at zero: lowering 2 by 5 leaves 0.
void lower(int64_t& field, int64_t count) {
    field = std::max<int64_t>(field - count, 0);
}

void postMessageTabBadge(std::shared_ptr<base::Dictionary> badge) {
    base::NotificationCenter::defaultCenter().post(ZQCNewMessageManager::kMessageTabBadgeNotification, nullptr,
                                                   std::move(badge));
}

} // namespace

// Publishes the icon count and the general change on every call, then decides on the tab badge.
// Call it after all related counters are set, because the choice between number and dot compares
// several of them.
void ZQCNewMessageManager::notifyUnreadCount() {
    setApplicationIconBadgeNumber();
    base::NotificationCenter::defaultCenter().post(kNewMessageNotification);

    if (replymeNum_ > 0 || atmeNum_ > 0 || !isOnlyGroupNewsInChatNum()) {
        // Forgetting the last news count lets the same count earn a dot again once only news is
        // left. The number excludes news: 5 chats with 3 news show 2.
        lastNewsNum_ = 0;
        postMessageTabBadge(base::Dictionary::create({{kBadgeNumberKey, std::to_string(chatNumWithoutNews())}}));
        return;
    }
    // Group news alone earns a dot, once for each news count.
    if (lastNewsNum_ == newsNum_)
        return;
    // With 3 news the first call posts a dot, a second call with 3 posts none, and 4 posts one
    // again. The reset value 0 never blocks a dot, as this branch needs newsNum_ above 0.
    lastNewsNum_ = newsNum_;
    postMessageTabBadge(base::Dictionary::create({{kBadgeDotKey, true}}));
}

// With 5 chats, 3 of them news, 1 mention and 2 replies the icon count is 2 + 1 + 2 = 5. Fans and
// gifts are not part of it.
void ZQCNewMessageManager::setApplicationIconBadgeNumber() {
    base::NotificationCenter::defaultCenter().post(
        kIconBadgeNotification, nullptr,
        base::Dictionary::create({{kBadgeCountKey, chatNumWithoutNews() + atmeNum_ + replymeNum_}}));
}

void ZQCNewMessageManager::setBookmarkNum(int64_t count) {
    if (count == bookmarkNum_)
        return;
    bookmarkNum_ = std::max<int64_t>(count, 0);
    base::NotificationCenter::defaultCenter().post(kBookMarkUpdateNotification);
}

// Taking 1 from 4 leaves 3 and does not touch the kinds. Taking 5 from 2 falls below 0, which
// shows the counts have drifted apart, so the kinds listed here are cleared with the total.
void ZQCNewMessageManager::reduceChatNumWith(int64_t count) {
    chatNum_ -= count;
    if (chatNum_ < 0)
        chatNum_ = newsNum_ = privateChatNum_ = officalForumNum_ = strangerChatNum_ = 0;
    notifyUnreadCount();
}

// This and the next three methods lower one kind only; they neither change chatNum_ nor notify.
// reduceChatNumWith does both.
void ZQCNewMessageManager::reduceStrangeNumWith(int64_t count) {
    lower(strangerChatNum_, count);
}
// Lower the news before the total. From 5 chats with 3 news, removing 3 this way publishes the
// number 2; with the total lowered first, 2 chats against 3 news would look like news alone and
// could post a dot.
void ZQCNewMessageManager::reduceNewsNumWith(int64_t count) {
    lower(newsNum_, count);
}
void ZQCNewMessageManager::reducePrivateChatNumWith(int64_t count) {
    lower(privateChatNum_, count);
}
void ZQCNewMessageManager::reduceOfficalForumNumWith(int64_t count) {
    lower(officalForumNum_, count);
}

// Takes the badge away only when no chats besides news remain. The counters and lastNewsNum_ stay,
// so an unchanged news count that already had its dot does not bring it back.
void ZQCNewMessageManager::cleanMessageTabRedBadge() {
    if (chatNumWithoutNews() >= 1)
        return;
    postMessageTabBadge(base::Dictionary::create());
}

bool ZQCNewMessageManager::checkBookMarkNumAndShowRedPoint() {
    return ZQCAccountSettings::checkLogin() && getInstance()->bookmarkNum_ > 0;
}

// Gifts show the point whatever the reminders say; fans need the master reminder on.
bool ZQCNewMessageManager::checkPersonalCellRedPoint() const {
    return ZQCAccountSettings::checkLogin() && (giftNum_ > 0 || (isMasterReminderOpen() && fansNum_ > 0));
}

bool ZQCNewMessageManager::checkNewFriendRedPoint() {
    return ZQCAccountSettings::checkLogin() && getInstance()->myNewFriendNum_ > 0;
}

// A missing or empty entry shows no badge; "0" shows it, and the "1" written by updateSettingBadge
// hides it.
bool ZQCNewMessageManager::isShowSettingBadge() {
    auto seen = settingBadgeConfig().stringForKey(kSettingBadgeKey);
    return seen && !seen->empty() && base::longLongValue(*seen) == 0;
}

void ZQCNewMessageManager::updateSettingBadge() {
    // Unsaved, the mark stays in memory for the defaults' next save.
    if (auto saved = settingBadgeConfig().setObject("1", kSettingBadgeKey); !saved.ok())
        MXP_WARNING(-1, "setting badge mark not saved: %@", saved.error().localizedDescription());
}

// The entry may be text or a number, and either form of zero shows the badge. A missing entry is
// neither, so it shows none.
bool ZQCNewMessageManager::isShowVIPCenterBadge() {
    auto accessed = vipCenterBadgeConfig().objectForKey(kVIPCenterBadgeKey);
    if (const auto* text = accessed.string())
        return base::longLongValue(*text) == 0;
    return accessed.isNumber() && accessed.int64Value() == 0;
}

// Stores the mark as text, which isShowVIPCenterBadge reads through its text branch.
void ZQCNewMessageManager::updateVIPCenterBadge() {
    if (auto saved = vipCenterBadgeConfig().setObject("1", kVIPCenterBadgeKey); !saved.ok())
        MXP_WARNING(-1, "member centre badge mark not saved: %@", saved.error().localizedDescription());
}
