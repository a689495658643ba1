// The message tables' rows and the list rows a message makes.
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMDBRowValues.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMUserShowInfo.h"

#include "platform/base/StringNumbers.h"

namespace rowvalues = ZQCIMDBRowValues;

namespace {

// Goes through text and a 64-bit parse, then narrows to 32 bits. A missing column gives 0.
int32_t number(const base::Dictionary& row, std::string_view key) {
    auto value = rowvalues::text(row, key);
    return value ? static_cast<int32_t>(base::longLongValue(*value)) : 0;
}

// Reverses userArchive. Keys the archive lacks leave their fields unset, and without an archive
// there is no user at all.
std::shared_ptr<ZQCIMMsgUserItem> userFromArchive(const std::shared_ptr<base::Dictionary>& archive) {
    if (!archive)
        return nullptr;
    auto user = std::make_shared<ZQCIMMsgUserItem>();
    user->userId = rowvalues::text(*archive, "userId");
    user->userName = rowvalues::text(*archive, "userName");
    user->portrait = rowvalues::text(*archive, "portrait");
    user->sex = rowvalues::text(*archive, "sex");
    user->userDistance = rowvalues::text(*archive, "userDistance");
    user->userType = rowvalues::text(*archive, "userType");
    user->nickName = rowvalues::text(*archive, "nickName");
    if (auto icons = archive->lookup("zshowIcon").array()) {
        auto list = base::Array::create();
        for (const auto& entry : *icons) {
            auto dict = entry.dictionary();
            // Entries that are not dictionaries are dropped, so the list can come out shorter than
            // the stored one.
            if (!dict)
                continue;
            auto icon = std::make_shared<ZQCIMUserShowInfo>();
            icon->icon = rowvalues::text(*dict, "icon");
            icon->name = rowvalues::text(*dict, "name");
            icon->url = rowvalues::text(*dict, "url");
            list->add(base::Value(icon));
        }
        user->zshowIcon = list;
    }
    return user;
}

// Which user fields go into an archive. Six is userId, userName, portrait, sex, userDistance and
// userType; ListFive drops userType, SixWithNick adds nickName, and MessageWithIcons adds the
// icons but no nickName. A user read back from a message row therefore has no nickName.
enum class UserKeys { Six, SixWithNick, ListFive, MessageWithIcons };

// Makes the dictionary that putArchive turns into a column value. The first five fields go in for
// every kind; `keys` decides about the rest.
std::shared_ptr<base::Dictionary> userArchive(const ZQCIMMsgUserItem& user, UserKeys keys) {
    auto dict = base::Dictionary::create();
    rowvalues::put(*dict, "userId", user.userId);
    rowvalues::put(*dict, "userName", user.userName);
    rowvalues::put(*dict, "portrait", user.portrait);
    rowvalues::put(*dict, "sex", user.sex);
    rowvalues::put(*dict, "userDistance", user.userDistance);
    if (keys != UserKeys::ListFive)
        rowvalues::put(*dict, "userType", user.userType);
    if (keys == UserKeys::SixWithNick)
        rowvalues::put(*dict, "nickName", user.nickName);
    // The icon objects are rebuilt as plain dictionaries, with the same three keys that
    // userFromArchive reads.
    if (keys == UserKeys::MessageWithIcons && user.zshowIcon) {
        auto icons = base::Array::create();
        for (const auto& entry : *user.zshowIcon) {
            auto icon = entry.objectAs<ZQCIMUserShowInfo>();
            if (!icon)
                continue;
            auto iconDict = base::Dictionary::create();
            rowvalues::put(*iconDict, "icon", icon->icon);
            rowvalues::put(*iconDict, "name", icon->name);
            rowvalues::put(*iconDict, "url", icon->url);
            icons->add(base::Value(iconDict));
        }
        dict->set("zshowIcon", icons);
    }
    return dict;
}

// If the archive yields no data, the key is left out of the row.
void putArchive(base::Dictionary& dict, std::string_view key, const std::shared_ptr<base::Dictionary>& archive) {
    if (auto data = ZQCIMDBBaseParser::dataFromDictionary(archive))
        dict.set(std::string(key), std::move(*data));
}

} // namespace

// Reads the columns shared by the message tables. The row's values do not set groupId or toUid;
// the overloads with `extra` fill those in.
base::Value ZQCIMDBGroupMsgParser::itemFromDictionary(const base::Dictionary& row) const {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = rowvalues::text(row, "msgid");
    item->recordId = rowvalues::text(row, "recordId");
    item->content = rowvalues::text(row, "content");
    item->userId = rowvalues::text(row, "uid");
    item->sendText = rowvalues::text(row, "sendtext");
    item->duration = rowvalues::text(row, "duration");
    item->msgType = rowvalues::text(row, "msgtype");
    item->createTime = rowvalues::text(row, "create_time");
    item->sendingStatus = number(row, "msg_state");
    item->isRead = number(row, "audio_status");
    // A row without the column, or with data that does not unpack, leaves the item without a user.
    if (const base::Value* info = row.find("user_info"))
        item->userInfo = userFromArchive(dictionaryFromData(*info));
    return base::Value(item);
}

// The message row does not say which group it belongs to, so the caller passes the id in `extra`
// under "groupId". Without it the item is returned as read.
base::Value ZQCIMDBGroupMsgParser::itemFromDictionary(const base::Dictionary& row,
                                                      const base::Dictionary& extra) const {
    auto value = itemFromDictionary(row);
    if (auto item = value.objectAs<ZQCIMMsgItem>()) {
        if (auto groupId = rowvalues::text(extra, "groupId"))
            item->groupId = groupId;
    }
    return value;
}

// In a one-to-one chat the id in `extra` serves as both groupId and toUid. The item's userId still
// comes from the row and names the author.
base::Value ZQCIMDBUserMsgParser::itemFromDictionary(const base::Dictionary& row, const base::Dictionary& extra) const {
    auto value = itemFromDictionary(row);
    if (auto item = value.objectAs<ZQCIMMsgItem>()) {
        if (auto userId = rowvalues::text(extra, "userId")) {
            item->groupId = userId;
            item->toUid = userId;
        }
    }
    return value;
}

base::Value ZQCIMDBForumUserMsgParser::itemFromDictionary(const base::Dictionary& row) const {
    // The qualified name matters: a plain call would enter this same method again without end.
    auto value = ZQCIMDBGroupMsgParser::itemFromDictionary(row);
    if (auto item = value.objectAs<ZQCIMMsgItem>())
        item->officalViewedCount = number(row, "viewedcount");
    return value;
}

// Returns nullptr for a value that is no ZQCIMMsgItem, unlike the list parsers below, which return
// an empty dictionary.
std::shared_ptr<base::Dictionary> ZQCIMDBGroupMsgParser::dictionaryFromItem(const base::Value& value) const {
    auto item = value.objectAs<ZQCIMMsgItem>();
    if (!item)
        return nullptr;
    auto dict = base::Dictionary::create();
    const auto account = ZQCAccountSettings::sharedSettings()->getUserUID();
    rowvalues::put(*dict, "msgid", item->msgId);
    // A message by the logged-in account keeps its own record id, by which the send answer later
    // finds the row; the others use the message id. With msgId 90 and recordId 7, an own message
    // stores 7 and someone else's stores 90. Type "11" uses the message id even when it is the
    // account's own, and so does an item without a userId.
    const bool ownRecord = item->msgType != "11" && item->userId && item->userId == account;
    rowvalues::put(*dict, "recordId", ownRecord ? item->recordId : item->msgId);
    rowvalues::put(*dict, "content", item->content);
    rowvalues::put(*dict, "sendtext", item->sendText);
    rowvalues::put(*dict, "uid", item->userId);
    rowvalues::put(*dict, "msgtype", item->msgType);
    rowvalues::put(*dict, "duration", item->duration);
    // Written as text while msg_state below goes in as an integer; itemFromDictionary reads both
    // through number().
    dict->set("audio_status", std::to_string(item->isRead));
    rowvalues::put(*dict, "create_time", item->createTime);
    dict->set("msg_state", int64_t{item->sendingStatus});
    if (item->userInfo)
        putArchive(*dict, "user_info", userArchive(*item->userInfo, UserKeys::MessageWithIcons));
    return dict;
}

// Makes the group-list row for a message that becomes the group's last one: its content, time, id,
// type and author. The user archive is the short ListFive form.
std::shared_ptr<base::Dictionary> ZQCIMDBGroupListParser::dictionaryFromItem(const base::Value& value) const {
    auto dict = base::Dictionary::create();
    auto item = value.objectAs<ZQCIMMsgItem>();
    if (!item)
        return dict;
    rowvalues::put(*dict, "gid", item->groupId);
    rowvalues::put(*dict, "last_content", item->content);
    rowvalues::put(*dict, "last_content_time", item->createTime);
    rowvalues::put(*dict, "last_msgid", item->msgId);
    dict->set("gstatus", "0");
    rowvalues::put(*dict, "last_msgtype", item->msgType);
    rowvalues::put(*dict, "uid", item->userId);
    if (item->userInfo)
        putArchive(*dict, "user_info", userArchive(*item->userInfo, UserKeys::ListFive));
    return dict;
}

// Makes the list row of a one-to-one chat. Two users are involved: uid and user_info describe the
// chat's counterpart as ZQCIMDBParserUtil works it out, while last_uid and last_user_info describe
// the author of the last message.
std::shared_ptr<base::Dictionary> ZQCIMDBUserListParser::dictionaryFromItem(const base::Value& value) const {
    auto dict = base::Dictionary::create();
    auto item = value.objectAs<ZQCIMMsgItem>();
    if (!item)
        return dict;
    rowvalues::put(*dict, "gid", item->groupId);
    rowvalues::put(*dict, "last_content", item->content);
    rowvalues::put(*dict, "last_content_time", item->createTime);
    dict->set("ustatus", "0");
    rowvalues::put(*dict, "last_msgtype", item->msgType);
    dict->set("friend_type", int64_t{1});
    dict->set("uid", ZQCIMDBParserUtil::getUserMsgChatCoupleId(item.get()));
    rowvalues::put(*dict, "last_uid", item->userId);
    if (item->userInfo)
        putArchive(*dict, "last_user_info", userArchive(*item->userInfo, UserKeys::Six));
    // If the counterpart's details can't be had, user_info, uname and uportrait are left out and
    // the rest of the row stands.
    if (auto peer = ZQCIMDBParserUtil::getUserMsgChatCoupleInfo(item.get())) {
        putArchive(*dict, "user_info", userArchive(*peer, UserKeys::SixWithNick));
        rowvalues::put(*dict, "uname", peer->userName);
        rowvalues::put(*dict, "uportrait", peer->portrait);
    }
    return dict;
}

// The user-list row with friend_type 0 in place of 1, which is what sets strangers apart from
// friends.
std::shared_ptr<base::Dictionary> ZQCIMDBStrangerListParser::dictionaryFromItem(const base::Value& value) const {
    auto dict = ZQCIMDBUserListParser::dictionaryFromItem(value);
    // The check keeps the dictionary empty when the value was no message; setting the key
    // regardless would turn it into a row of one column.
    if (dict->find("friend_type"))
        dict->set("friend_type", int64_t{0});
    return dict;
}

// The user-list row without friend_type. A value that is no message still gives an empty
// dictionary.
std::shared_ptr<base::Dictionary> ZQCIMDBForumUserListParser::dictionaryFromItem(const base::Value& value) const {
    auto dict = ZQCIMDBUserListParser::dictionaryFromItem(value);
    dict->remove("friend_type");
    return dict;
}
