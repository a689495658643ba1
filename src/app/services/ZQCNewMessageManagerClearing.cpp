// Clearing counts the user has seen, and the IM store's answers.

#include "app/services/ZQCNewMessageManager.h"

#include "app/imstore/ZQCIMService.h"

#include "platform/base/NotificationCenter.h"

namespace {

constexpr const char* kResetNewFriendNum = "resetNewFriendNum";
constexpr const char* kReadBeforeReplyReset = "getallresetReplyNum";
constexpr const char* kReadBeforeAtReset = "resetAtNum";
constexpr const char* kReadBeforeGiftReset = "getallresetGiftNum";
constexpr const char* kReadBeforeFansReset = "getallresetFansNum";

// Reads of the notice record before a clear, and the write-back each asks for.
struct NoticeWriteBack {
    const char* readMethod;
    const char* writeMethod;
    void (ZQCIMService::*write)(const std::shared_ptr<base::Dictionary>&, ZQCIMService::Delegate,
                                ZQCIMService::UserInfo);
};

constexpr NoticeWriteBack kWriteBacks[] = {
    {kReadBeforeReplyReset, "resetReplyNum", &ZQCIMService::resetUnreadReplyCount},
    {kReadBeforeAtReset, "kNewMessageForResetAtNum", &ZQCIMService::resetUnreadAtCount},
    {kReadBeforeGiftReset, "resetGiftNum", &ZQCIMService::resetGiftNum},
    {kReadBeforeFansReset, "resetFansNum", &ZQCIMService::resetUnreadFansCount},
};

const NoticeWriteBack* writeBackReading(std::string_view method) {
    for (const auto& entry : kWriteBacks) {
        if (method == entry.readMethod)
            return &entry;
    }
    return nullptr;
}

bool isWriteBackAnswer(std::string_view method) {
    for (const auto& entry : kWriteBacks) {
        if (method == entry.writeMethod)
            return true;
    }
    return false;
}

} // namespace

void ZQCNewMessageManager::resetReplyNumCount() {
    replymeNum_ = 0;
    requestNoticeRecord(kReadBeforeReplyReset);
}

void ZQCNewMessageManager::resetAtNumCount() {
    atmeNum_ = 0;
    requestNoticeRecord(kReadBeforeAtReset);
}

void ZQCNewMessageManager::resetGiftNum() {
    giftNum_ = 0;
    requestNoticeRecord(kReadBeforeGiftReset);
}

void ZQCNewMessageManager::resetFansNumCount() {
    fansNum_ = 0;
    requestNoticeRecord(kReadBeforeFansReset);
}

void ZQCNewMessageManager::resetNewFriendNum() {
    myNewFriendNum_ = 0;
    ZQCIMService::sharedInstance()->clearNewFriendUnRead(base::weakFrom(*this), methodInfo(kResetNewFriendNum));
}

void ZQCNewMessageManager::resetAllNumCount() {
    atmeNum_ = replymeNum_ = chatNum_ = newsNum_ = privateChatNum_ = 0;
    officalForumNum_ = fansNum_ = giftNum_ = myNewFriendNum_ = 0;
    notifyUnreadCount();
}

void ZQCNewMessageManager::writeBackNoticeRecord(const std::string& method,
                                                 const std::shared_ptr<base::Dictionary>& record) {
    const auto* entry = writeBackReading(method);
    auto& store = *ZQCIMService::sharedInstance();
    (store.*entry->write)(record, base::weakFrom(*this), methodInfo(entry->writeMethod));
}

void ZQCNewMessageManager::handleIMDBResult(const base::Value& result,
                                            const std::shared_ptr<base::Dictionary>& userInfo) {
    const auto methodValue = userInfo ? userInfo->get("method") : base::Value();
    const auto* method = methodValue.string();
    if (!method)
        return;
    if (*method == kCountUnreadMessagesMethod) {
        onUnreadMessagesCount(result);
        return;
    }
    if (*method == kResetNewFriendNum)
        base::NotificationCenter::defaultCenter().post(kNewFriendNotification);

    auto record = result.dictionary();
    // A failed read publishes the counts as they now are.
    if (!record) {
        finishResetCount();
        return;
    }
    if (*method == kAllUnreadNumMethod)
        setMessageCounts(result);
    else if (writeBackReading(*method))
        writeBackNoticeRecord(*method, record);
    else if (isWriteBackAnswer(*method))
        finishResetCount();
}
