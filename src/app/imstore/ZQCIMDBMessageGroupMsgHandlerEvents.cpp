// System events of the pull (group type 1): group news rows, group-list and
// new-friend rows, per-group settings and the notifications of the group,
// contact and new-friend screens. The pull's finish does not wait for the
// follow-up requests some events start.
#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCNewFriendItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <cmath>
#include <set>

namespace {

constexpr double kFriendStatusDelay = 0.5;
constexpr const char* kJoinedText = "你已加入本群";

// Gives nullptr when the message has no content or its text is not a JSON object, so saveSystemMsg
// finds no event id in it and passes over the message.
std::shared_ptr<base::Dictionary> eventContentObject(const ZQCIMMsgItem& message) {
    if (!message.content)
        return nullptr;
    const auto value = base::Json::parse(*message.content);
    return value.dictionary();
}

// The name is captured as a bare pointer and must outlive the queued block, so pass one of the
// handler's static constants. The group id is copied into the block.
void postGroupEventLater(const char* name, const std::string& groupId) {
    base::DispatchQueue::main()->async([name, groupId] {
        base::NotificationCenter::defaultCenter().post(name, std::make_shared<std::string>(groupId));
    });
}

} // namespace

// The set holds the exceptions, the events that get no news row; an id outside it, even an unknown
// one, gets one. The match is on the text: "402" gives false, "101" gives true.
bool ZQCIMDBMessageGroupMsgHandler::shouldSaveDB(const std::string& eventId) {
    static const std::set<std::string, std::less<>> kept{"2", "3", "401", "402", "403", "405", "410", "411", "412"};
    return !kept.contains(eventId);
}

// Events are handled in list order. One that is skipped does not stop those after it.
void ZQCIMDBMessageGroupMsgHandler::saveSystemMsg(const std::shared_ptr<ZQCIMGroupItem>& block) {
    if (!block || !block->msgList)
        return;
    for (size_t index = 0; index < block->msgList->count(); ++index) {
        auto message = (*block->msgList)[index].objectAs<ZQCIMMsgItem>();
        if (!message)
            continue;
        auto content = eventContentObject(*message);
        const auto eventId = MXPExtension::stringAtPath(content, "eventId");
        if (!eventId || eventId->empty())
            continue;
        saveEvent(message, content);
    }
}

// Runs in three steps: the news row, the flags in the settings, then the effect of the single
// event. Without a store none of them happens, the settings included. Events that need a database
// answer first pass a request with a method key, and handleIMDBResult carries on from there.
void ZQCIMDBMessageGroupMsgHandler::saveEvent(const std::shared_ptr<ZQCIMMsgItem>& message,
                                              const std::shared_ptr<base::Dictionary>& content) {
    auto* db = store();
    if (!db)
        return;
    const std::string eventId = MXPExtension::stringAtPath(content, "eventId", "");
    const int64_t event = base::longLongValue(eventId);
    auto param = MXPExtension::dictAtPath(content, "eventParam");
    const auto groupId = MXPExtension::stringAtPath(param, "groupId");
    auto& settings = *ZQCIMSettings::sharedInstance();

    if (shouldSaveDB(eventId)) {
        if (auto parsed = db->dictionaryFromItem(ZQCIMDBHandlerStore::kGroupNewsParser, message)) {
            // The extra columns go onto a copy, so the dictionary the parser returned stays
            // unchanged.
            auto row = parsed->copy();
            setColumn(*row, "gid", groupId);
            row->set("msg_type", eventId);
            row->set("content_state", "0");
            if (event == 1)
                setColumn(*row, "uid", MXPExtension::stringAtPath(param, "userId"));
            db->saveSystemMsg(row, {}, nullptr);
        }
    }
    // The two flags depend on the event number alone; they are cleared even when no news row could
    // be built.
    if (event == 1)
        settings.setApplyHidden(false);
    if ((event >= 100 && event <= 104) || event == 124)
        settings.setNewsHidden(false);

    switch (event) {
    // The group's list row is built from the event itself. Setting the group active and telling
    // the screens waits for the write's answer, in the kGroupJoin branch of handleIMDBResult.
    case 2: {
        auto row = base::Dictionary::create();
        setColumn(*row, "gid", groupId);
        setColumn(*row, "gname", MXPExtension::stringAtPath(param, "groupName"));
        setColumn(*row, "gportrait", MXPExtension::stringAtPath(param, "groupImage"));
        // The column takes the event's id times 100: a lastMsgId of "57" is stored as "5700".
        // Without the id the column is left out.
        if (auto last = MXPExtension::stringAtPath(param, "lastMsgId"))
            row->set("last_msgid", std::to_string(base::longLongValue(*last) * 100));
        setColumn(*row, "gtype", MXPExtension::stringAtPath(param, "groupType"));
        auto joined = base::Array::create({base::Dictionary::create({{"type", "0"}, {"text", kJoinedText}})});
        setColumn(*row, "last_content", base::Json::write(joined));
        setColumn(*row, "last_content_time", message->createTime);
        row->set("gstatus", "0");
        row->set("unread_count", "0");
        row->set("uid", int64_t{-1});
        row->set("user_info", base::Value::null());
        // The event's parameters travel with the request because the kGroupJoin branch reads the
        // group id from them. Without that id the row is still saved, but the group is neither set
        // active nor announced.
        auto request = base::Dictionary::create({{kMethodKey, kGroupJoin}});
        if (param)
            request->set("eventParam", param);
        db->saveInfoToGroupList(row, delegate(), request);
        break;
    }
    case 3:
        if (!groupId)
            break;
        // With "userMsg" the event is also a message of the group: it goes into the message table,
        // renews the list row and sets the group inactive. The lines after this block run in
        // either case.
        if (content->contains("userMsg")) {
            // saveNormalMsg works on whole blocks, so the single message is wrapped in a block of
            // its own.
            auto single = std::make_shared<ZQCIMGroupItem>();
            single->groupId = groupId;
            single->msgList = base::Array::create({message});
            saveNormalMsg(single, *groupId);
            auto row = base::Dictionary::create({{"gid", *groupId}});
            setColumn(*row, "last_content", message->content);
            setColumn(*row, "last_content_time", message->createTime);
            row->set("last_msgid", "-1");
            row->set("gstatus", "0");
            row->set("unread_count", "0");
            row->set("uid", int64_t{-1});
            row->set("user_info", base::Value::null());
            db->saveInfoToGroupList(row, {}, nullptr);
            settings.setActive(*groupId, false);
        }
        settings.removeApply(*groupId);
        postGroupEventLater(kGroupMemberShipChanged, *groupId);
        break;
    // The row carries just the group id and the one changed column, the name for 101 or the
    // portrait for 108.
    case 101:
    case 108: {
        auto row = base::Dictionary::create();
        setColumn(*row, "gid", groupId);
        if (event == 101)
            setColumn(*row, "gname", MXPExtension::stringAtPath(param, "groupName"));
        else
            setColumn(*row, "gportrait", MXPExtension::stringAtPath(param, "groupImage"));
        db->saveInfoToGroupList(row, {}, nullptr);
        break;
    }
    // Starts a chain: the list row is deleted, then the group's system messages, and the
    // notifications go out only after the answer to the second delete.
    case 107:
        if (groupId)
            db->delRowInGroupList(
                groupId, delegate(),
                base::Dictionary::create({{kMethodKey, kGroupDismissInGroupList}, {kParamKey, *groupId}}));
        break;
    case 401:
    case 403:
    case 410:
    case 411:
    case 412:
        parseNewFriendDic(content, event);
        break;
    // Status "4" is used twice: parseNewFriendDic saves and posts it as a new-friend item, and the
    // delayed notification reports it as a status change.
    case 402: {
        const auto userId = MXPExtension::stringAtPath(param, "user_id");
        if (!userId)
            break;
        parseNewFriendDic(content, event);
        // The item has already been posted when the delay starts, so the status change comes after
        // it. The user id is copied because the block outlives this call.
        base::DispatchQueue::main()->after(kFriendStatusDelay, [userId = *userId] {
            auto change = base::Dictionary::create({
                {"changeStatus", base::Dictionary::create({{"uid", userId}, {"ustatus", "4"}})},
                {"is402Message", true},
            });
            base::NotificationCenter::defaultCenter().post(kChangeNewFriendStatusNotification, change);
        });
        break;
    }
    // Reads friend_id where the other friend events read user_id. The stored row is fetched first,
    // since handleIMDBResult changes its status and writes it back.
    case 405: {
        const auto friendId = MXPExtension::stringAtPath(param, "friend_id");
        if (friendId)
            db->getNewFriendList(0, base::Dictionary::create({{"uid", *friendId}}), delegate(),
                                 base::Dictionary::create({{kMethodKey, kGetNewFriendList}, {kParamKey, *friendId}}));
        break;
    }
    default:
        break;
    }
}

// Turns the event number into a status, saves the item and posts it at once, without waiting for
// the write. Nothing happens without a user id.
void ZQCIMDBMessageGroupMsgHandler::parseNewFriendDic(const std::shared_ptr<base::Dictionary>& content,
                                                      int64_t eventId) {
    auto param = MXPExtension::dictAtPath(content, "eventParam");
    const auto userId = MXPExtension::stringAtPath(param, "user_id");
    if (!userId || userId->empty())
        return;
    auto item = std::make_shared<ZQCNewFriendItem>();
    item->userId = userId;
    item->userName = MXPExtension::stringAtPath(param, "user_name");
    item->userPortrait = MXPExtension::stringAtPath(param, "portrait");
    item->userMessage = MXPExtension::stringAtPath(param, "message");
    // The time is that of handling, not the message's createTime, cut to a whole number:
    // 1700000000.9 becomes "1700000000".
    item->userTimeStmap = std::to_string(static_cast<int64_t>(std::floor(base::Clock::current().unixTime())));
    switch (eventId) {
    case 401:
        item->userStatus = "1";
        item->unRead = "1";
        break;
    case 402:
        item->userStatus = "4";
        break;
    case 403:
        item->userStatus = "0";
        break;
    case 410:
        item->userStatus = "3";
        break;
    case 411:
        item->userStatus = "2";
        break;
    // The type decides the status: 2 gives "1" as event 401 does, and 1 gives "3" as event 410
    // does. With any other type the method returns before the item is saved or posted.
    case 412: {
        item->unRead = "1";
        const int64_t kind = base::longLongValue(MXPExtension::stringAtPath(param, "type", ""));
        if (kind == 2)
            item->userStatus = "1";
        else if (kind == 1)
            item->userStatus = "3";
        else
            return;
        break;
    }
    default:
        break;
    }
    saveNewFriend(item);
    base::NotificationCenter::defaultCenter().post(kGetNewFriendSuccessNotification, item);
}

// Passes no delegate, so this write has no follow-up in handleIMDBResult, unlike the one made for
// event 405.
void ZQCIMDBMessageGroupMsgHandler::saveNewFriend(const std::shared_ptr<ZQCNewFriendItem>& item) {
    if (auto* db = store())
        db->saveInfoToNewFriendList(db->dictionaryFromItem(ZQCIMDBHandlerStore::kNewFriendParser, item), {}, nullptr);
}

// Carries on the chains saveEvent starts; the method key in the request says which step has just
// ended. Event 405 runs through kGetNewFriendList and kSaveInfoToNewFriendList, event 107 through
// kGroupDismissInGroupList and kGroupDismissInSystem, and event 2 has the single step kGroupJoin.
void ZQCIMDBMessageGroupMsgHandler::handleIMDBResult(const base::Value& result,
                                                     const std::shared_ptr<base::Dictionary>& userInfo) {
    const auto method = MXPExtension::stringAtPath(userInfo, kMethodKey);
    auto* db = store();
    // An answer without a method key ends here, such as that of hideUserItemInUserList below,
    // which is called with no request.
    if (!method || !db)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    if (*method == kGetNewFriendList) {
        auto rows = result.array();
        auto items = rows ? db->arrayFromItemList(ZQCIMDBHandlerStore::kNewFriendParser, rows) : nullptr;
        // Only the first row counts. If the friend has no stored row the chain stops and no
        // notification is posted.
        auto first = items && !items->empty() ? (*items)[0].objectAs<ZQCNewFriendItem>() : nullptr;
        if (!first)
            return;
        // "0" is the status event 403 gives. The changed item goes along in the request, so the
        // next step can post it without another read.
        first->userStatus = "0";
        db->saveInfoToNewFriendList(
            db->dictionaryFromItem(ZQCIMDBHandlerStore::kNewFriendParser, first), delegate(),
            base::Dictionary::create({{kMethodKey, kSaveInfoToNewFriendList}, {kParamKey, first}}));
    } else if (*method == kSaveInfoToNewFriendList) {
        auto item = userInfo->lookup(kParamKey).objectAs<ZQCNewFriendItem>();
        if (!item)
            return;
        // The new-friend item is posted before the deletion, and only then is the user's row in
        // the user list hidden and its unread count reset.
        center.post(kGetNewFriendSuccessNotification, item);
        center.post(kDeleteFriendNotification, std::make_shared<std::string>(item->userId.value_or("")));
        db->hideUserItemInUserList(item->userId, delegate(), nullptr);
        db->resetUnreadCountInUserList(item->userId, {}, nullptr);
    } else if (*method == kGroupJoin) {
        const auto groupId = MXPExtension::stringAtPath(MXPExtension::dictAtPath(userInfo, "eventParam"), "groupId");
        if (!groupId)
            return;
        // The group is set active before the block is queued, so listeners to either notification
        // already find the new setting.
        ZQCIMSettings::sharedInstance()->setActive(*groupId, true);
        base::DispatchQueue::main()->async([groupId = *groupId] {
            auto& notifications = base::NotificationCenter::defaultCenter();
            notifications.post(kGroupMemberShipChanged, std::make_shared<std::string>(groupId));
            notifications.post(kGroupJoinSuccessNotification, std::make_shared<std::string>(groupId));
        });
    } else if (*method == kGroupDismissInGroupList) {
        const auto groupId = MXPExtension::stringAtPath(userInfo, kParamKey);
        // The group id is handed on in the new request, because the last step needs it for its
        // notification.
        db->delSystemMsgByGid(groupId, delegate(),
                              base::Dictionary::create({{kMethodKey, kGroupDismissInSystem}, {kParamKey, groupId}}));
    } else if (*method == kGroupDismissInSystem) {
        const auto groupId = MXPExtension::stringAtPath(userInfo, kParamKey);
        center.post(kGroupDeletedNotification, std::make_shared<std::string>(groupId.value_or("")));
        center.post(kGroupListChangedNotification);
    }
}
