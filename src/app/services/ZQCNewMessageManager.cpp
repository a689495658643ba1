/*
 * Gathers the unread counts in two stages and publishes them once at the end. getIMUnreadCount
 * zeroes the counters and asks the IM store for the notice record; setMessageCounts takes replies,
 * mentions, gifts and fans from it, then countUnreadMessages asks for the chat counts.
 * onUnreadMessagesCount stores those, adds up chatNum_ and calls notifyUnreadCount. Account,
 * foreground and message notifications set off the refreshes, and since the store answers through
 * a delegate call, the counters are provisional until the last stage.
 */
#include "app/services/ZQCNewMessageManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/services/ZQCCollectUpdateModel.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionNotification.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/ApplicationNotifications.h"

namespace {

// The notice record's counters are texts; anything else counts as missing.
const std::string* noticeText(const base::Dictionary& record, std::string_view key) {
    // The pointer is only good while the record lives. Null lets a caller tell a missing counter
    // from one that reads "0", which noticeCount cannot.
    const auto* value = record.find(key);
    return value ? value->string() : nullptr;
}

int64_t noticeCount(const base::Dictionary& record, std::string_view key) {
    const auto* text = noticeText(record, key);
    return text ? base::longLongValue(*text) : 0;
}

} // namespace

// Observers and the completion block take weak references to the manager, which need a shared_ptr
// owner; that is why this work is done here and not in the constructor.
std::shared_ptr<ZQCNewMessageManager> ZQCNewMessageManager::makeSharedInstance() {
    std::shared_ptr<ZQCNewMessageManager> manager(new ZQCNewMessageManager());
    manager->registerObservers();
    manager->makeCollectUpdateModel();
    return manager;
}

ZQCNewMessageManager::~ZQCNewMessageManager() {
    if (collectUpdateTimer_)
        collectUpdateTimer_->invalidate();
}

// The dictionary goes along with a store query as its user info, so that handleIMDBResult can tell
// which question is being answered.
std::shared_ptr<base::Dictionary> ZQCNewMessageManager::methodInfo(const char* method) {
    return base::Dictionary::create({{"method", method}});
}

void ZQCNewMessageManager::registerObservers() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The callbacks capture a plain this, so each is registered with this weak owner, which ties
    // it to the manager's lifetime.
    std::weak_ptr<void> owner = base::weakFrom(*this);
    center.addObserver(owner, ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
                       [this](const base::Notification& note) { onAccountInfoUpdate(note); });
    center.addObserver(owner, kAppWillEnterForgroundNotification, nullptr,
                       [this](const base::Notification&) { queryCollectionUpdate(); });
    center.addObserver(owner, ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const base::Notification&) { getIMUnreadCount(); });
    center.addObserver(owner, kGroupChatUnReadChangedNotification, nullptr,
                       [this](const base::Notification&) { getIMUnreadCount(); });
    center.addObserver(owner, ZQCIMMessageManager::kPushMessageNotificationName, nullptr,
                       [this](const base::Notification& note) { refreshUnreadOnNotify(note); });
    MXPExtension::safeAddObserver(center, owner, ZQCAccountSettings::kVisitorModeChangedNotification, nullptr,
                                  [this](const base::Notification& note) { visitorModeChanged(note); });
}

void ZQCNewMessageManager::makeCollectUpdateModel() {
    collectUpdateModel_ = std::make_shared<ZQCCollectUpdateModel>();
    // The manager owns the model and the model owns this block; a strong capture would form a
    // cycle and neither would be freed.
    collectUpdateModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (self && self->collectUpdateModel_->isNetworkRequestSuccessful())
            self->collectUpdateSuccess();
    });
}

void ZQCNewMessageManager::onAccountInfoUpdate(const base::Notification& notification) {
    // Removing an inactive account changes nothing the counters show.
    auto info = notification.objectAs<base::Dictionary>();
    // A notification without a dictionary, or without this flag, still refreshes the counts.
    if (info && MXPExtension::boolAtPath(info, "delInactiveUser"))
        return;
    updateNoticeMsgCount();
}

// Pushed messages with any other kind of object do not cause a recount.
void ZQCNewMessageManager::refreshUnreadOnNotify(const base::Notification& notification) {
    if (notification.objectAs<ZQCGroupMsgIDL>())
        getIMUnreadCount();
}

// Only entering visitor mode clears the counts; leaving it starts no refresh here.
void ZQCNewMessageManager::visitorModeChanged(const base::Notification& /*notification*/) {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        resetAllNumCount();
}

// The two counts can be lowered separately, so news may exceed the total: 5 chats with 8 news give
// 0, not -3.
int64_t ZQCNewMessageManager::chatNumWithoutNews() const {
    return std::max<int64_t>(chatNum_ - newsNum_, 0);
}

// True for 3 chats with 3 news, false for 5 with 3, and false when either count is 0.
// notifyUnreadCount uses it to choose between a dot and a number.
bool ZQCNewMessageManager::isOnlyGroupNewsInChatNum() const {
    return chatNum_ > 0 && newsNum_ > 0 && newsNum_ >= chatNum_;
}

void ZQCNewMessageManager::getIMUnreadCount() {
    chatNum_ = newsNum_ = privateChatNum_ = replymeNum_ = atmeNum_ = fansNum_ = 0;
    officalForumNum_ = giftNum_ = myNewFriendNum_ = strangerChatNum_ = 0;
    // With nobody logged in there is no store answer to wait for, so the zeroes are published at
    // once.
    if (ZQCAccountSettings::sharedSettings()->userLoginList().empty()) {
        notifyUnreadCount();
        return;
    }
    // With the master reminder off the notice record is skipped: replies, mentions, fans and gifts
    // stay 0 while chats are still counted.
    if (!isMasterReminderOpen()) {
        countUnreadMessages();
        return;
    }
    requestNoticeRecord(kAllUnreadNumMethod);
}

void ZQCNewMessageManager::requestNoticeRecord(const char* method) {
    ZQCIMService::sharedInstance()->getNewMessagesCount(base::weakFrom(*this), methodInfo(method));
}

void ZQCNewMessageManager::setMessageCounts(const base::Value& counts) {
    auto record = counts.dictionary();
    // Without a record the chat counts are still fetched, since that stage ends in the
    // notification observers wait for.
    if (!record) {
        countUnreadMessages();
        return;
    }
    // "replyme" sets the count and "zan" adds to it: "3" and "2" give 5. If "replyme" is missing,
    // "zan" is added to the present value, which getIMUnreadCount has set to 0.
    if (isReplyMeReminderOpen()) {
        if (noticeText(*record, "replyme"))
            replymeNum_ = noticeCount(*record, "replyme");
        replymeNum_ += noticeCount(*record, "zan");
    }
    bool taken = false;
    // Gifts have no switch of their own here: they are taken together with mentions, and only when
    // the record has an "atme" text.
    if (isAtMeReminderOpen() && noticeText(*record, "atme")) {
        atmeNum_ = noticeCount(*record, "atme");
        giftNum_ = noticeCount(*record, "gift");
        taken = true;
    }
    if (isNewFansReminderOpen() && noticeText(*record, "fans")) {
        fansNum_ = noticeCount(*record, "fans");
        taken = true;
    }
    // One notification serves both groups, and it is posted even if the numbers taken equal the
    // old ones.
    if (taken)
        base::NotificationCenter::defaultCenter().post(kFansOrGiftUpdateNotification);
    countUnreadMessages();
}

// In visitor mode the chain ends here, with no query and no notification.
void ZQCNewMessageManager::countUnreadMessages() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    ZQCIMService::sharedInstance()->queryAllUnreadMessagesCount(base::weakFrom(*this),
                                                                methodInfo(kCountUnreadMessagesMethod));
}

void ZQCNewMessageManager::onUnreadMessagesCount(const base::Value& result) {
    chatNum_ = 0;
    auto counts = result.dictionary();
    // An unusable answer leaves the total at 0, keeps the counts by kind and posts nothing.
    if (!counts)
        return;
    auto count = [&counts](std::string_view key) {
        return base::longLongValue(MXPExtension::stringAtPath(counts, key).value_or(""));
    };
    strangerChatNum_ = count("strangerUnreadCount");
    privateChatNum_ = count("userUnreadCount");
    outOfficalForumNum_ = count("outForumUnreadCount");
    officalForumNum_ = count("forumUnreadCount");
    newsNum_ = count("newsUnreadCount");
    applyNum_ = count("applyUnreadCount");
    groupNum_ = count("messageUnreadCount");
    myNewFriendNum_ = count("knewFriendUnreadCount");

    // The notifications carry no values, so the fields above must be filled in before these posts.
    auto& center = base::NotificationCenter::defaultCenter();
    if (applyNum_ > 0)
        center.post(kNewAppMsgNotification);
    if (myNewFriendNum_ > 0)
        center.post(kNewFriendNotification);

    // Official-forum chats have their own entry and stay out of the total.
    chatNum_ = privateChatNum_ + strangerChatNum_ + outOfficalForumNum_ + newsNum_ + applyNum_ + groupNum_;
    // For example, 2 private, 1 stranger, 3 news and 4 official-forum messages, with the rest 0,
    // make a total of 6, not 10.
    notifyUnreadCount();
}

// The reset has to come first; run after the queries it could wipe out what they brought.
void ZQCNewMessageManager::updateTotalMessageCount() {
    resetAllNumCount();
    queryCollectionUpdate();
    updateNoticeMsgCount();
}

// The total is taken as given and not added up from the kinds; applyNum_ and groupNum_ keep their
// values. All fields are set before notifyUnreadCount, which compares news with the total.
void ZQCNewMessageManager::updateChatNumNotice(int64_t chatNum, int64_t newsNum, int64_t privateNum,
                                               int64_t officalForumNum, int64_t outOfficalForumNum,
                                               int64_t strangerNum) {
    chatNum_ = chatNum;
    newsNum_ = newsNum;
    privateChatNum_ = privateNum;
    officalForumNum_ = officalForumNum;
    outOfficalForumNum_ = outOfficalForumNum;
    strangerChatNum_ = strangerNum;
    notifyUnreadCount();
}
