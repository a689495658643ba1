/*
 * Asks the server for new group messages from the cursors held in the IM store. pullMsgData()
 * sends the store a query whose user info carries the pull type and the triggering item;
 * handleIMDBResult() gets the same dictionary back with the rows, turns them into cursors, narrows
 * them by the item and sends one request. Since the context travels in the dictionary, several
 * queries can be pending without sharing state.
 */
#include "app/imtransport/ZQCSocketConnectionService.h"

#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The id is on the server's scale, already divided by 100 when it comes from the store; ids from a
// notice or online answer are used as they are.
struct Cursor {
    std::string groupId;
    int64_t lastMsgId = 0;
};

int64_t int64Of(const base::Value& value, int64_t fallback) {
    if (value.isNumber())
        return value.int64Value();
    if (const auto* text = value.string())
        return base::longLongValue(*text);
    return fallback;
}

// Numeric ids become text so that they compare equal to the string ids in notices and online
// answers.
std::string groupIdOf(const base::Value& value) {
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return value.stringOr();
}

// The stored rows as server cursors: a stored id is 100 times the server's.
std::vector<Cursor> cursorsOf(const base::Value& rows) {
    std::vector<Cursor> cursors;
    const auto* list = rows.arrayView();
    if (!list)
        return cursors;
    for (const auto& row : *list) {
        const auto* fields = row.dictionaryView();
        if (!fields)
            continue;
        // A missing id counts as 1. The test for -1 has to precede the division: -1 / 100 is 0,
        // which would be raised to 1 and the conversation pulled after all.
        const int64_t stored = int64Of(fields->get("last_msgid"), 1);
        // -1 marks a conversation that is not to be pulled.
        if (stored == -1)
            continue;
        // Integer division with a floor of 1: 12345 becomes 123, while 50 becomes 0 and is raised
        // to 1.
        cursors.push_back({groupIdOf(fields->get("gid")), std::max<int64_t>(stored / 100, 1)});
    }
    return cursors;
}

// Narrows the cursors by the push notice or the online answer.
void narrow(std::vector<Cursor>& cursors, const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
    if (auto notice = std::dynamic_pointer_cast<ZQCIMNewMessageNoticeIDL>(item)) {
        const std::string groupId = notice->groupId.value_or("");
        int64_t lastMsgId = base::longLongValue(notice->msgID.value_or(""));
        auto same = std::find_if(cursors.begin(), cursors.end(), [&](const Cursor& c) { return c.groupId == groupId; });
        // The lower id wins, so nothing between the two is skipped: stored 120 against a notice
        // for 125 pulls from 120. A group absent from the store uses the notice's own id.
        if (same != cursors.end() && same->lastMsgId < lastMsgId)
            lastMsgId = same->lastMsgId;
        cursors = {{groupId, lastMsgId}};
        return;
    }
    auto online = std::dynamic_pointer_cast<ZQCIMOnlineIDL>(item);
    if (!online || !online->groupInfo)
        return;
    std::map<std::string, int64_t> server;
    for (const auto& entry : *online->groupInfo) {
        auto info = entry.objectAs<ZQCIMGroupInfo>();
        // Entries without a group id are dropped; if a group appears twice, the later entry
        // replaces the earlier.
        if (info && info->groupId)
            server[*info->groupId] = base::longLongValue(info->lastMsgId.value_or(""));
    }
    if (server.empty())
        return;
    // All or nothing: one conversation behind the server keeps every cursor, none behind clears
    // them. With A at 5 and B at 9 against a server at A 7 and B 9, both are pulled. Groups known
    // to only one side do not count.
    const bool behind = std::any_of(cursors.begin(), cursors.end(), [&](const Cursor& c) {
        auto found = server.find(c.groupId);
        return found != server.end() && c.lastMsgId < found->second;
    });
    if (!behind)
        cursors.clear();
}

} // namespace

void ZQCSocketConnectionService::pullMsgData(const std::shared_ptr<ZQCIMBaseMessageItem>& item, int32_t pullType) {
    if (!observerOwner_)
        return;
    // Every pull postpones the next timed one.
    if (pulltm_ && pulltm_->isValid())
        pulltm_->invalidate();
    // Restarted before the link check, so the timed pull is postponed even when there is no store
    // to ask.
    startPullTimer();
    if (!links_.getGroupIdAndLastMsgId)
        return;
    // Widening through uint32_t stores a negative type as a positive number, -1 as 4294967295; the
    // cast in handleIMDBResult() turns it back.
    auto userInfo = base::Dictionary::create(
        {{"method", kGetGroupIdAndLastMsgId}, {"param2", static_cast<int64_t>(static_cast<uint32_t>(pullType))}});
    if (item)
        userInfo->set("param", base::Dictionary::create({{"pushData", base::Value(item)}}));
    links_.getGroupIdAndLastMsgId(userInfo);
}

void ZQCSocketConnectionService::handleIMDBResult(const base::Value& result,
                                                  const std::shared_ptr<base::Dictionary>& userInfo) {
    // Answers to other queries are told apart by this method name and ignored.
    if (!userInfo || userInfo->get("method").stringOr() != kGetGroupIdAndLastMsgId)
        return;
    const base::Value type = userInfo->get("param2");
    if (!type.isNumber())
        return;
    const auto pullType = static_cast<int32_t>(type.int64Value());
    std::shared_ptr<ZQCIMBaseMessageItem> item;
    const base::Value param = userInfo->get("param");
    if (const auto* fields = param.dictionaryView()) {
        const base::Value pushData = fields->get("pushData");
        item = pushData.objectAs<ZQCIMBaseMessageItem>();
    }

    std::vector<Cursor> cursors = cursorsOf(result);
    if (!cursors.empty() && item)
        narrow(cursors, item);
    // Empty either because the store gave no usable row or because narrow() found nothing behind.
    // Only a notice naming both group and message can still pull, from its own id; after an online
    // answer no request is sent.
    if (cursors.empty()) {
        auto notice = std::dynamic_pointer_cast<ZQCIMNewMessageNoticeIDL>(item);
        if (!notice || !notice->groupId || !notice->msgID)
            return;
        cursors = {{*notice->groupId, base::longLongValue(*notice->msgID)}};
    }

    auto groupMids = base::Array::create();
    for (const auto& cursor : cursors)
        groupMids->add(
            base::Dictionary::create({{"groupId", cursor.groupId}, {"lastMsgId", std::to_string(cursor.lastMsgId)}}));
    auto request = base::Dictionary::create({{"groupMids", groupMids}});
    if (item && item->pushTime > 0)
        request->set("pushTimes", std::to_string(item->pushTime));
    request->set("smallWidth", "200");
    request->set("smallHeight", "200");
    // Merged last, so a monitor field replaces a request field of the same name.
    if (auto monitor = ZQCIMReliabilityMonitorManager::sharedInstance()->getNotifyTimeDict(pullType)) {
        for (const auto& [key, value] : *monitor)
            request->set(key, value);
    }
    if (links_.sendMessage)
        links_.sendMessage(ZQCIMManager::kPullCommand, kPullModelID, request);
}
