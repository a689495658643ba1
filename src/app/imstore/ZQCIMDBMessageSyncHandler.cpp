/*
 * Takes in the answer the server gives when the account comes online. The reminder switches go
 * straight into ZQCIMSettings, while the groups need two database steps: handleIMDBMessage queries
 * the rows of the listed groups, and handleIMDBResult compares them with the list and saves the
 * outcome in one batch. The group items travel between the steps in the request's user info.
 * _generateGroupListInfo builds the columns for both stored and new groups and decides whether the
 * cursor may be written.
 */
#include "app/imstore/ZQCIMDBMessageSyncHandler.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"

#include <string_view>
#include <vector>

namespace {

// Used in place of a conversation id to set the switch for a whole kind of conversation.
constexpr const char* kAllConversationsSwitch = "-1000000";

// Shield bits: a set bit turns that reminder off.
constexpr int64_t kShieldReplyMe = 0x1;
constexpr int64_t kShieldAtMe = 0x2;
constexpr int64_t kShieldNewFans = 0x4;
constexpr int64_t kShieldLetters = 0x10;
constexpr int64_t kShieldWonderful = 0x20;
constexpr int64_t kShieldStrangers = 0x200;

// Splits a comma-separated list and drops empty entries: "12,,34," gives "12" and "34".
std::vector<std::string> switchEntries(std::string_view text) {
    std::vector<std::string> entries;
    while (!text.empty()) {
        auto comma = text.find(',');
        auto entry = text.substr(0, comma);
        if (!entry.empty())
            entries.emplace_back(entry);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return entries;
}

// The id lists name conversations whose reminder is off, so each listed id is set to false. Ids
// that are not listed are left as they are in the settings, and a switch absent from the answer
// changes nothing.
void applyOnlineSwitches(const ZQCIMNotificationSwitchItem& switches) {
    auto& settings = *ZQCIMSettings::sharedInstance();
    if (switches.groupSwitch) {
        for (const auto& groupId : switchEntries(*switches.groupSwitch))
            settings.setGroupId(groupId, false);
    }
    // Stays true if the answer has no all-groups switch; the shield bits alone then decide the
    // master reminder below.
    bool allGroupsOff = true;
    if (switches.allGroupNotificationSwitch) {
        // "1" means off, so the value is inverted when it is stored as an enabled flag.
        allGroupsOff = *switches.allGroupNotificationSwitch == "1";
        settings.setGroupId(kAllConversationsSwitch, !allGroupsOff);
    }
    if (switches.privateLetterMaskUids) {
        for (const auto& userId : switchEntries(*switches.privateLetterMaskUids))
            settings.setPrivateLetterId(userId, false);
    }
    // Without a shield status no bits are known, and reading it as 0 would turn these reminders
    // on.
    if (switches.shieldStatus && !switches.shieldStatus->empty()) {
        const int64_t shield = base::longLongValue(*switches.shieldStatus);
        // A status of 18 is 0x10 + 0x2, so letters and at-me reminders are off and the others on.
        auto on = [shield](int64_t bit) {
            return (shield & bit) == 0;
        };
        settings.setPrivateLetterId(kAllConversationsSwitch, on(kShieldLetters));
        settings.setOfficalForumLetterId(kAllConversationsSwitch, on(kShieldLetters));
        settings.setStrangerLetterId(kAllConversationsSwitch, on(kShieldStrangers));
        settings.setReplyMeReminder(on(kShieldReplyMe));
        settings.setAtMeReminder(on(kShieldAtMe));
        settings.setNewFansReminder(on(kShieldNewFans));
        // Adds up to 535 (0x217). The wonderful bit is left out, so that reminder has no say in
        // the master switch.
        const int64_t everything = kShieldLetters | kShieldStrangers | kShieldReplyMe | kShieldAtMe | kShieldNewFans;
        // The master reminder goes off only when the groups and all five kinds are off. A status
        // of 531 lacks the new-fans bit, so the master stays on.
        settings.setMasterReminder(!(allGroupsOff && (shield & everything) == everything));
        settings.setWonderfulPushReminder(on(kShieldWonderful));
    }
    if (switches.officalForumSwitch) {
        for (const auto& forumId : switchEntries(*switches.officalForumSwitch))
            settings.setOfficalForumLetterId(forumId, false);
    }
}

} // namespace

// The switches are applied before the groups are looked at, so they take effect even when this
// returns false for want of groups or a store.
bool ZQCIMDBMessageSyncHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    auto online = std::dynamic_pointer_cast<ZQCIMOnlineIDL>(rspItem(info));
    if (!online)
        return false;
    if (online->notificationItem)
        applyOnlineSwitches(*online->notificationItem);

    // Keyed by group id, so that handleIMDBResult can match the stored rows against it.
    auto groups = base::Dictionary::create();
    if (online->groupInfo) {
        for (const auto& element : *online->groupInfo) {
            auto group = element.objectAs<ZQCIMGroupInfo>();
            if (group && group->groupId)
                groups->set(*group->groupId, group);
        }
    }
    if (groups->empty() || !store())
        return false;
    auto ids = base::Array::create();
    for (const auto& [groupId, group] : *groups)
        ids->add(groupId);
    store()->getMutiGroupInGroupList(base::Dictionary::create({{"gid", ids}}), delegate(),
                                     requestInfo(kGetGroupInGroupList, info, groups));
    return true;
}

void ZQCIMDBMessageSyncHandler::handleIMDBResult(const base::Value& result,
                                                 const std::shared_ptr<base::Dictionary>& userInfo) {
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> info;
    if (!groupRowsAnswered(userInfo, info))
        return;
    auto rows = result.array();
    auto groups = MXPExtension::dictAtPath(userInfo, kParamKey);
    // A failed query says nothing about which groups have a row: saving them
    // as new would move the cursors of stored groups, so nothing is written.
    if (!rows || !groups || !store()) {
        notifyHandleMessageFinished(info);
        return;
    }
    // A copy, because matched ids are removed from it while `groups` is still needed for lookups.
    auto withoutRow = groups->copy();
    auto toSave = base::Array::create();
    for (const auto& element : *rows) {
        auto origin = element.dictionary();
        if (!origin)
            continue;
        const auto groupId = MXPExtension::stringAtPath(origin, "gid");
        if (!groupId)
            continue;
        // Whatever is left after this loop has no stored row and is treated as new below.
        withoutRow->remove(*groupId);
        auto group = groups->lookup(*groupId).objectAs<ZQCIMGroupInfo>();
        if (!group)
            continue;
        bool save = true;
        auto row = _generateGroupListInfo(*group, origin, save);
        if (save)
            toSave->add(row);
    }
    for (const auto& [groupId, element] : *withoutRow) {
        auto group = element.objectAs<ZQCIMGroupInfo>();
        if (!group)
            continue;
        // Cleared for a type 7 group, which is then left out of the batch.
        bool save = true;
        auto row = _generateGroupListInfo(*group, nullptr, save);
        if (save)
            toSave->add(row);
    }
    // With nothing to save no further result would arrive, so the message is finished here.
    if (toSave->empty()) {
        notifyHandleMessageFinished(info);
        return;
    }
    store()->batchSaveInfoToGroupList(toSave, delegate(), requestInfo(kSaveInfoToGroupList, info));
}

std::shared_ptr<base::Dictionary> ZQCIMDBMessageSyncHandler::_generateGroupListInfo(
    const ZQCIMGroupInfo& groupInfo, const std::shared_ptr<base::Dictionary>& origin, bool& needSaveToGroupList) {
    auto row = base::Dictionary::create();
    // An absent field gets no column at all, so the row does not carry an empty value for it.
    auto setText = [&row](const char* column, const std::optional<std::string>& value) {
        if (value)
            row->set(column, *value);
    };
    setText("gid", groupInfo.groupId);
    setText("gname", groupInfo.groupName);
    setText("gportrait", groupInfo.groupPortrait);
    setText("gtype", groupInfo.groupType);

    const int64_t type = groupInfo.groupType ? base::longLongValue(*groupInfo.groupType) : 0;
    const bool followsServer = type == 14 || type == 15;
    // The cursor is written for a new group, for a stored cursor of "-1", and for types 14 and 15
    // every time. Otherwise the stored cursor stays, as overwriting it could skip messages not yet
    // pulled. A last message id of 25 becomes 2500.
    if (groupInfo.lastMsgId && (!origin || MXPExtension::stringAtPath(origin, "last_msgid") == "-1" || followsServer))
        row->set("last_msgid", std::to_string(base::longLongValue(*groupInfo.lastMsgId) * 100));

    // The rules below depend on the type; without one the row is saved with the columns gathered
    // so far.
    if (!groupInfo.groupType || groupInfo.groupType->empty())
        return row;
    if (type == 7) {
        row->set("gstatus", "1");
        // Random chat rooms are only updated, never added.
        if (!origin)
            needSaveToGroupList = false;
    } else if (followsServer) {
        row->set("gstatus", "1");
    } else if (type == 30 && store()) {
        // The group id also goes to the forum user list, with no delegate to answer; the group row
        // itself is still returned for saving.
        store()->saveGroupIdToForumUserList(groupInfo.groupId, {}, nullptr);
    }
    return row;
}
