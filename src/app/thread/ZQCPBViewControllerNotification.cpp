// The thread page's answers to what happens elsewhere in the application.

#include "app/thread/ZQCPBViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTexts.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Notification.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

constexpr const char* kPbNoticeNewsClickStat = "U9_click_1";
constexpr int32_t kPbNoticeClickStatType = 2;

// Senders may give the value as text or as a number, so 12 and "12" both come out as "12". Other
// kinds of value, or none, give no text.
std::optional<std::string> pbNoticeUserInfoText(const base::Notification& notification, const char* key) {
    const base::Value value = notification.userInfoValue(key);
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

// Empty text, signs and spaces all fail, so "-5" is refused.
bool pbNoticeIsDecimal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// A mode needs exactly one of the two orders, may add starter-only, and may hold no other bit.
// Ascending with starter-only passes; starter-only alone fails because the order is 0, and both
// orders together fail because the result equals neither.
bool ZQCPBViewController::isValidViewMode(int64_t mode) {
    const int64_t order = mode & (ZQCPBModel::kAscending | ZQCPBModel::kDescending);
    const bool known =
        (mode & ~int64_t{ZQCPBModel::kAscending | ZQCPBModel::kStarterOnly | ZQCPBModel::kDescending}) == 0;
    return known && (order == ZQCPBModel::kAscending || order == ZQCPBModel::kDescending);
}

std::optional<std::string> ZQCPBViewController::viewModeKey(const std::optional<std::string>& threadID) {
    // The stored-threads list reads the same "<user id><thread id>" key; a
    // visitor has no stored threads, and only a numeric thread id keeps two
    // keys apart.
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!uid || !pbNoticeIsDecimal(*uid) || !threadID || !pbNoticeIsDecimal(*threadID))
        return std::nullopt;
    return *uid + *threadID;
}

void ZQCPBViewController::updateConfigForMarks(const base::Notification& notification) {
    const auto status = pbNoticeUserInfoText(notification, "status");
    const auto threadID = pbNoticeUserInfoText(notification, "tid");
    if (!status || !threadID)
        return;
    const auto key = viewModeKey(threadID);
    const int64_t mode = base::longLongValue(*status);
    // The digit check keeps a status such as "2x" from being stored as whatever number its start
    // gives. A missing key, as for a visitor, also means nothing is saved.
    if (!key || !pbNoticeIsDecimal(*status) || !isValidViewMode(mode))
        return;
    configForViewMode_->setInteger(mode, *key);
}

void ZQCPBViewController::onFavorPostNotification(const base::Notification& notification) {
    if (auto favor = notification.objectAs<ZQCFavorItem>())
        updateDataWithFavorItem(favor);
}

void ZQCPBViewController::onFavorRequestFailedNotification(const base::Notification& notification) {
    auto request = notification.objectAs<ZQCFavorRequestItem>();
    if (!request || !request->originFavorItem)
        return;
    // A failed request puts its original like state back through the same path as a normal update,
    // with the animation turned off.
    request->originFavorItem->needToShowAnimation = false;
    updateDataWithFavorItem(request->originFavorItem);
}

void ZQCPBViewController::updateDataWithFavorItem(const std::shared_ptr<ZQCFavorItem>& favor) {
    const auto& list = pbModel_->pbListItem();
    if (!favor || !list || !list->favorInfo)
        return;
    const auto& current = *list->favorInfo;
    // Likes for other posts or threads arrive here too; only one matching both ids may change this
    // page's data.
    if (!ZQCPBTexts::same(favor->postId, current.postId) || !ZQCPBTexts::same(favor->threadId, current.threadId))
        return;
    // A new item is filled instead of editing the current one, which other objects may hold. The
    // like state comes from the notice; ids, title, type, comment count and own info stay as this
    // page had them.
    auto updated = std::make_shared<ZQCFavorItem>();
    updated->favorerCount = favor->favorerCount;
    updated->favorerList = favor->favorerList;
    updated->favoredByMyself = favor->favoredByMyself;
    updated->needToShowAnimation = favor->needToShowAnimation;
    updated->postId = current.postId;
    updated->threadId = current.threadId;
    updated->postTitle = current.postTitle;
    updated->type = current.type;
    updated->commentCount = current.commentCount;
    updated->myInfo = current.myInfo;
    // Must stay last: current refers to the old item, which this assignment may free.
    list->favorInfo = updated;
}

void ZQCPBViewController::onOldVCodeIsPresent() {
    if (replayView_)
        replayView_->cancelKeyBoard(true);
}

void ZQCPBViewController::onVisitorModeChanged() {
    // Only leaving visitor mode matters here. The bar is then laid out again and the thread is
    // loaded from its first page for the account.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    layoutNavigationBar();
    pbModel_->gotoFirstPage();
}

void ZQCPBViewController::didSelectPBNewsInfo(const base::Notification& notification) {
    const base::Value value = notification.userInfoValue(kNewsInfoItemKey);
    auto news = value.objectAs<ZQCPBNewsInfoItem>();
    if (!news || !news->newsLink || news->newsLink->empty())
        return;
    // Logged only after the link check, so a tap on news without a link is not counted.
    ZQCNewStatisticLogService::sharedInstance()->logStat(kPbNoticeNewsClickStat, kPbNoticeClickStatType);
    ZQCFrsHeaderLinks::openLink(base::sharedFrom(*this), *news->newsLink);
}
