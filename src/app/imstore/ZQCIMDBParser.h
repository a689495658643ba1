#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMMsgItem;

// Turns items into the column dictionaries of the IM database and rows back
// into items. Stateless; one is made per use.
class ZQCIMDBBaseParser {
public:
    virtual ~ZQCIMDBBaseParser() = default;
    virtual base::Value itemFromDictionary(const base::Dictionary& /*row*/) const { return {}; }
    virtual base::Value itemFromDictionary(const base::Dictionary& /*row*/, const base::Dictionary& /*extra*/) const {
        return {};
    }
    virtual std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& /*item*/) const { return nullptr; }
    // Skips elements that are no rows and rows that make no item.
    virtual std::shared_ptr<base::Array> arrayFromItemList(const base::Value& rows) const;
    std::shared_ptr<base::Array> arrayFromItemList(const base::Value& rows, const base::Dictionary& extra) const;

    // The archive of a BLOB column: the dictionary under "encodeAndDecode".
    static std::optional<base::Data> dataFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
    // Nothing for a missing value, a null, or bytes that are no archive.
    static std::shared_ptr<base::Dictionary> dictionaryFromData(const base::Value& data);
};

// Kinds 0, 3, 5: rows of the message tables.
class ZQCIMDBGroupMsgParser : public ZQCIMDBBaseParser {
public:
    base::Value itemFromDictionary(const base::Dictionary& row) const override;
    base::Value itemFromDictionary(const base::Dictionary& row, const base::Dictionary& extra) const override;
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

class ZQCIMDBUserMsgParser : public ZQCIMDBGroupMsgParser {
public:
    base::Value itemFromDictionary(const base::Dictionary& row, const base::Dictionary& extra) const override;
    using ZQCIMDBGroupMsgParser::itemFromDictionary;
};

class ZQCIMDBForumUserMsgParser final : public ZQCIMDBUserMsgParser {
public:
    base::Value itemFromDictionary(const base::Dictionary& row) const override;
    using ZQCIMDBUserMsgParser::itemFromDictionary;
};

// Kind 1: the group list row of a message (writing only).
class ZQCIMDBGroupListParser final : public ZQCIMDBBaseParser {
public:
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

// Kinds 4, 6, 7: the private and official-forum list rows (writing only).
class ZQCIMDBUserListParser : public ZQCIMDBBaseParser {
public:
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

class ZQCIMDBForumUserListParser final : public ZQCIMDBUserListParser {
public:
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

class ZQCIMDBStrangerListParser final : public ZQCIMDBUserListParser {
public:
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

// Kind 2: group news rows.
class ZQCIMDBGroupNewsParser final : public ZQCIMDBBaseParser {
public:
    base::Value itemFromDictionary(const base::Dictionary& row) const override;
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};

// Kind 9: contact rows; a list of rows reads as ZQCContactsIDL sections.
class ZQCIMDBMessageGetContactsParser final : public ZQCIMDBBaseParser {
public:
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
    std::shared_ptr<base::Array> arrayFromItemList(const base::Value& rows) const override;
};

class ZQCIMDBParserFactory {
public:
    enum Kind : int {
        GroupMsg = 0,
        GroupList = 1,
        GroupNews = 2,
        UserMsg = 3,
        UserList = 4,
        ForumUserMsg = 5,
        ForumUserList = 6,
        StrangerList = 7,
        NewFriend = 8,
        Contacts = 9,
    };
    static std::shared_ptr<ZQCIMDBBaseParser> parserByType(int kind);
};

class ZQCIMDBParserUtil {
public:
    // The other party of a private message: its sender unless that is this
    // account, else its receiver; empty without an account.
    static std::string getUserMsgChatCoupleId(const ZQCIMMsgItem* item);
    // That party's user item, found by sender or by receiver.
    static std::shared_ptr<const class ZQCIMMsgUserItem> getUserMsgChatCoupleInfo(const ZQCIMMsgItem* item);
};
