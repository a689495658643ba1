/*
 * Writes the local record of leaving a group as a chain of two store requests. start() asks for
 * the group's newest message, and handleIMDBResult() tells the answers apart by their method tag,
 * leading first to saveRecord() and then to finish(). The order matters: the new message's ids are
 * derived from the newest one, and the group is marked inactive only once the store has answered
 * for the conversation row.
 */
#include "app/groups/ZQCGroupLeaveRecord.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "platform/base/Json.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

constexpr const char* kLeaveNewestMethod = "getGroupMsg";
constexpr const char* kLeaveListMethod = "saveGroupList";

std::shared_ptr<base::Dictionary> leaveStep(const char* method) {
    return base::Dictionary::create({{"method", method}});
}

// One more than a stored id; 1 when there is none.
std::string nextLeaveId(const std::optional<std::string>& id) {
    return std::to_string((id ? base::longLongValue(*id) : 0) + 1);
}

} // namespace

void ZQCGroupLeaveRecord::start(const std::string& groupId) {
    std::shared_ptr<ZQCGroupLeaveRecord> record(new ZQCGroupLeaveRecord(groupId));
    // The store gets just a weak delegate, so this reference to itself is what keeps the record
    // alive between the answers. finish() breaks the cycle.
    record->keepAlive_ = record;
    ZQCIMService::sharedInstance()->getMsgInGroup(
        groupId, std::string("-1"), 1, std::weak_ptr<ZQCIMServiceDelegate>(record), leaveStep(kLeaveNewestMethod));
}

void ZQCGroupLeaveRecord::handleIMDBResult(const base::Value& result,
                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string method = userInfo ? userInfo->lookup("method").stringOr("") : std::string();
    if (method == kLeaveNewestMethod)
        saveRecord(result);
    else if (method == kLeaveListMethod)
        finish();
}

void ZQCGroupLeaveRecord::saveRecord(const base::Value& newest) {
    std::shared_ptr<ZQCIMMsgItem> last;
    // One message was asked for, so the first entry is the newest. In a group without messages
    // last stays null and both ids become "1".
    if (const auto* list = newest.arrayView(); list && list->count() > 0)
        last = (*list)[0].objectAs<ZQCIMMsgItem>();
    auto item = std::make_shared<ZQCIMMsgItem>();
    // The two ids are counted on separately: after a message with msgId "41" and recordId "900"
    // come "42" and "901".
    item->msgId = nextLeaveId(last ? last->msgId : std::nullopt);
    item->recordId = nextLeaveId(last ? last->recordId : std::nullopt);
    const auto content =
        base::Json::write(base::Value(base::Dictionary::create({{"eventId", "106"}, {"userMsg", kLeaveText}})));
    item->content = content;
    item->createTime = base::format("%f", base::Clock::current().unixTime());
    item->msgType = "11";
    item->groupId = groupId_;
    if (ZQCAccountSettings::checkLogin())
        item->userId = ZQCAccountSettings::sharedSettings()->getUserUID();
    auto& store = *ZQCIMService::sharedInstance();
    // Saved without a delegate, so no step waits for it. If the parser gives no row, the message
    // is skipped but the conversation row below is still saved and the chain goes on.
    if (auto row =
            ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::GroupMsg)->dictionaryFromItem(base::Value(item)))
        store.saveMsgToGroup(groupId_, row, {}, nullptr);
    auto listRow = base::Dictionary::create({{"gid", groupId_},
                                             {"last_content", content.value_or("")},
                                             {"gstatus", "0"},
                                             {"unread_count", "0"},
                                             {"last_msgid", "-1"},
                                             {"uid", int64_t{-1}},
                                             {"user_info", base::Value::null()}});
    store.saveInfoToGroupList(listRow, std::weak_ptr<ZQCIMServiceDelegate>(base::sharedFrom(*this)),
                              leaveStep(kLeaveListMethod));
}

void ZQCGroupLeaveRecord::finish() {
    // The group is marked inactive before the post, so an observer that checks isActive() already
    // sees it as left.
    ZQCIMSettings::sharedInstance()->setActive(groupId_, false);
    base::NotificationCenter::defaultCenter().post(kLeaveNotification, std::make_shared<std::string>(groupId_));
    // This may destroy the record, so it has to stay the last statement that touches it.
    keepAlive_.reset();
}
