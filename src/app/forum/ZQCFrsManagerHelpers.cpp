/*
 * Carries a manager command from the sheet to its result. managerSheetTitles and sheetAction must
 * agree on the button order, since one makes the buttons and the other turns a pressed index back
 * into an action. When the answer comes, managerAnswerSucceeded has to pass before
 * applyManagerAnswer changes the thread and the model, and showManagerSuccess then takes the verb
 * that step returned.
 */
#include "app/forum/ZQCFrsManagerHelpers.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCUserItem.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"

// Returns the list's own item, not a copy, so marks written to it show in the model. The row
// counts entries of other types too: with an advert first and two threads after it, the second
// thread is row 2. An empty id is refused so that it cannot match a thread whose id is empty.
std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> ZQCFrsManagerHelpers::threadWithId(const ZQCFrsModel& model,
                                                                                       const std::string& id) {
    const auto& rows = model.frsList();
    if (!rows || id.empty())
        return {nullptr, -1};
    for (size_t i = 0; i < rows->count(); ++i) {
        auto thread = (*rows)[i].objectAs<ZQCFrsDataItem>();
        if (thread && thread->tID == id)
            return {thread, static_cast<int64_t>(i)};
    }
    return {nullptr, -1};
}

// Copies the index, id and name of each class and leaves the other fields at their defaults.
// Entries of another type are skipped, and null classes give an empty array.
std::shared_ptr<base::Array> ZQCFrsManagerHelpers::goodClassCopies(const std::shared_ptr<base::Array>& classes) {
    auto copies = base::Array::create();
    if (!classes)
        return copies;
    for (const auto& value : *classes) {
        auto goodClass = value.objectAs<ZQCFrsGoodClassifyItem>();
        if (!goodClass)
            continue;
        auto copy = std::make_shared<ZQCFrsGoodClassifyItem>();
        copy->index = goodClass->index;
        copy->classId = goodClass->classId;
        copy->className = goodClass->className;
        copies->add(base::Value(copy));
    }
    return copies;
}

// Without a user id nothing counts as one's own; the checks keep a missing or empty id from
// matching an author whose id is missing or empty as well.
bool ZQCFrsManagerHelpers::isOwnThread(const ZQCFrsDataItem& thread) {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    return uid && !uid->empty() && thread.authorInfo && thread.authorInfo->uID == uid;
}

bool ZQCFrsManagerHelpers::isGood(const ZQCFrsDataItem& thread) {
    return thread.tIsGood && thread.tIsGood->boolValue();
}

// The order here follows SheetAction. Adding or moving a title means changing that enum and
// sheetAction too.
std::vector<std::string> ZQCFrsManagerHelpers::managerSheetTitles(const ZQCFrsModel& model,
                                                                  const ZQCFrsDataItem& thread) {
    std::vector<std::string> titles = {"删贴"};
    if (!isOwnThread(thread))
        titles.emplace_back("封禁");
    const auto& settings = model.managerSetting();
    if (settings && settings->isBigManager) {
        titles.emplace_back(ZQCFrsDataItemHelper::isTop(thread) ? "取消置顶" : "置顶");
        titles.emplace_back(isGood(thread) ? "取消加精" : "加精");
    }
    return titles;
}

// Expects an index into the titles managerSheetTitles gave for the same thread. On one's own
// thread a chief manager sees delete, pin, good, so button 1 becomes 2 (kSheetTop) and button 2
// becomes 3 (kSheetGood), while 0 stays delete.
long ZQCFrsManagerHelpers::sheetAction(const ZQCFrsDataItem& thread, long buttonIndex) {
    return buttonIndex != kSheetDelete && isOwnThread(thread) ? buttonIndex + 1 : buttonIndex;
}

bool ZQCFrsManagerHelpers::managerAnswerSucceeded(const base::Notification& answer) {
    const auto reply = answer.userInfo();
    if (!reply) {
        base::DispatchQueue::main()->async([] { ZQCProgressHUD::showErrorWithStatus(kManagerFailedText); });
        return false;
    }
    if (NSStringUtils::getIntValue(reply->get("error_code")) != 0) {
        base::DispatchQueue::main()->after(kManagerHudDelay,
                                           [] { ZQCProgressHUD::showErrorWithStatus(kManagerFailedText); });
        return false;
    }
    return true;
}

ZQCFrsManagerHelpers::ManagerOutcome ZQCFrsManagerHelpers::applyManagerAnswer(ZQCFrsModel& model,
                                                                              const std::string& threadId,
                                                                              const std::string& kind, bool namesBans) {
    // The thread the command was sent for, found by its id: the row the
    // answer names may hold another thread by now.
    auto thread = threadWithId(model, threadId).first;
    if (kind == ZQCForumManagerSettings::kCommitTop || kind == ZQCForumManagerSettings::kUnCommitTop) {
        const bool set = kind == ZQCForumManagerSettings::kCommitTop;
        if (thread)
            thread->tIsTop = base::Number(set ? 1 : 0);
        // Asks for the list anew, so `rebuilt` stays false and the caller has no rebuilt rows to
        // reload yet.
        model.refresh();
        return {set ? "置顶" : "取消置顶", false};
    }
    // Stays the verb for kinds not named below, and for a ban when namesBans is false.
    std::string verb = "操作";
    if (kind == ZQCForumManagerSettings::kCommitGood || kind == ZQCForumManagerSettings::kUnCommitGood) {
        const bool set = kind == ZQCForumManagerSettings::kCommitGood;
        if (thread) {
            thread->tIsGood = base::Number(set ? 1 : 0);
            thread->needRefreshData = true;
            // The stored heights belong to the row as it was before its good mark changed, so they
            // are cleared along with setting the refresh flag.
            thread->itemHeight = 0;
            thread->absItemHeight = 0;
        }
        verb = set ? "加精" : "取消加精";
    } else if (kind == ZQCForumManagerSettings::kDeleteThread) {
        // Out of every list the model keeps, so no rebuild brings it back.
        if (thread)
            model.removeThread(thread);
        verb = "删除贴子";
    } else if (kind == ZQCForumManagerSettings::kCommitPrison && namesBans) {
        verb = "封禁用户";
    }
    // Runs even when the thread was not found, so the rows are rebuilt after every command other
    // than pinning.
    model.refreshDataAfterManager();
    return {verb, true};
}

// The verb is captured by value because the block runs after this function has returned; "加精"
// shows as "加精成功".
void ZQCFrsManagerHelpers::showManagerSuccess(const std::string& verb) {
    base::DispatchQueue::main()->after(kManagerHudDelay,
                                       [verb] { ZQCProgressHUD::showSuccessWithStatus(verb + "成功"); });
}
