/*
 * Gives the row parsers their common parts: turning lists of rows into items, packing dictionaries
 * for BLOB columns, choosing a parser by kind and finding the other party of a private message.
 * The list functions pass each row to the virtual itemFromDictionary, so a parser need only supply
 * the conversion of one row. dataFromDictionary and dictionaryFromData are a pair and must agree
 * on the root key.
 */
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMDBNewFriendParser.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"

namespace {

constexpr const char* kArchiveRoot = "encodeAndDecode";

} // namespace

std::shared_ptr<base::Array> ZQCIMDBBaseParser::arrayFromItemList(const base::Value& rows) const {
    // The result is an empty array, not nullptr, when the input is no list or no row makes an
    // item.
    auto items = base::Array::create();
    if (auto list = rows.array()) {
        for (const auto& row : *list) {
            if (auto dict = row.dictionary()) {
                if (auto item = itemFromDictionary(*dict))
                    items->add(std::move(item));
            }
        }
    }
    return items;
}

// This overload is not virtual; a parser shapes its result through the two-argument
// itemFromDictionary.
std::shared_ptr<base::Array> ZQCIMDBBaseParser::arrayFromItemList(const base::Value& rows,
                                                                  const base::Dictionary& extra) const {
    auto items = base::Array::create();
    if (auto list = rows.array()) {
        for (const auto& row : *list) {
            if (auto dict = row.dictionary()) {
                if (auto item = itemFromDictionary(*dict, extra))
                    items->add(std::move(item));
            }
        }
    }
    return items;
}

// An empty dictionary still makes an archive, {"encodeAndDecode":{}}, while a null one gives no
// data at all.
std::optional<base::Data> ZQCIMDBBaseParser::dataFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary) {
    if (!dictionary)
        return std::nullopt;
    auto text = base::Json::write(base::Value(base::Dictionary::create({{kArchiveRoot, dictionary}})));
    if (!text)
        return std::nullopt;
    return base::Data(text->begin(), text->end());
}

std::shared_ptr<base::Dictionary> ZQCIMDBBaseParser::dictionaryFromData(const base::Value& data) {
    // The view points into the argument's own bytes or string and copies nothing, so it is valid
    // only while that value lives.
    std::string_view text;
    if (const auto* bytes = data.data())
        text = std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    else if (const auto* string = data.string())
        text = *string;
    else
        return nullptr;
    const base::Value parsed = base::Json::parse(text);
    auto root = parsed.dictionary();
    return root ? root->lookup(kArchiveRoot).dictionary() : nullptr;
}

std::shared_ptr<ZQCIMDBBaseParser> ZQCIMDBParserFactory::parserByType(int kind) {
    switch (kind) {
    case GroupMsg:
        return std::make_shared<ZQCIMDBGroupMsgParser>();
    case GroupList:
        return std::make_shared<ZQCIMDBGroupListParser>();
    case GroupNews:
        return std::make_shared<ZQCIMDBGroupNewsParser>();
    case UserMsg:
        return std::make_shared<ZQCIMDBUserMsgParser>();
    case UserList:
        return std::make_shared<ZQCIMDBUserListParser>();
    case ForumUserMsg:
        return std::make_shared<ZQCIMDBForumUserMsgParser>();
    case ForumUserList:
        return std::make_shared<ZQCIMDBForumUserListParser>();
    case StrangerList:
        return std::make_shared<ZQCIMDBStrangerListParser>();
    case NewFriend:
        return std::make_shared<ZQCIMDBNewFriendParser>();
    case Contacts:
        return std::make_shared<ZQCIMDBMessageGetContactsParser>();
    default:
        return nullptr;
    }
}

// For account "7", a message from "9" to "7" gives "9", and so does one from "7" to "9". A message
// from "7" to "7" gives an empty string.
std::string ZQCIMDBParserUtil::getUserMsgChatCoupleId(const ZQCIMMsgItem* item) {
    auto account = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!item || !account || account->empty())
        return {};
    if (item->userId && !item->userId->empty() && *item->userId != *account)
        return *item->userId;
    if (item->toUid && !item->toUid->empty() && *item->toUid != *account)
        return *item->toUid;
    return {};
}

std::shared_ptr<const ZQCIMMsgUserItem> ZQCIMDBParserUtil::getUserMsgChatCoupleInfo(const ZQCIMMsgItem* item) {
    const std::string peer = getUserMsgChatCoupleId(item);
    // A null item also gives an empty peer, so this check covers the uses of the item below.
    if (peer.empty())
        return nullptr;
    // The user item returned can still be null when the message names the peer but carries no
    // details.
    if (item->userId == peer)
        return item->userInfo;
    // The account's own message (sent from another device): its peer is the
    // receiver.
    if (item->toUid == peer)
        return item->toUserInfo;
    return nullptr;
}
