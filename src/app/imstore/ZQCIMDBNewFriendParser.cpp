/*
 * Converts new-friend entries between their database rows and ZQCNewFriendItem, field by field in
 * both directions. The two methods use the same seven column names, so a column added to one has
 * to be added to the other, or its value is lost on the way through the database.
 */
#include "app/imstore/ZQCIMDBNewFriendParser.h"

#include "app/imstore/ZQCIMDBRowValues.h"

#include "app/items/ZQCNewFriendItem.h"

base::Value ZQCIMDBNewFriendParser::itemFromDictionary(const base::Dictionary& row) const {
    auto item = std::make_shared<ZQCNewFriendItem>();
    item->userId = ZQCIMDBRowValues::text(row, "uid");
    item->userName = ZQCIMDBRowValues::text(row, "uname");
    item->userPortrait = ZQCIMDBRowValues::text(row, "uportrait");
    item->userStatus = ZQCIMDBRowValues::text(row, "ustatus");
    item->userMessage = ZQCIMDBRowValues::text(row, "umsg");
    item->userTimeStmap = ZQCIMDBRowValues::text(row, "utimestamp");
    item->unRead = ZQCIMDBRowValues::text(row, "unread");
    return base::Value(item);
}

// Returns nullptr if the value holds no ZQCNewFriendItem, so callers must check before using the
// row.
std::shared_ptr<base::Dictionary> ZQCIMDBNewFriendParser::dictionaryFromItem(const base::Value& value) const {
    auto item = value.objectAs<ZQCNewFriendItem>();
    if (!item)
        return nullptr;
    auto row = base::Dictionary::create();
    ZQCIMDBRowValues::put(*row, "uid", item->userId);
    ZQCIMDBRowValues::put(*row, "uname", item->userName);
    ZQCIMDBRowValues::put(*row, "uportrait", item->userPortrait);
    ZQCIMDBRowValues::put(*row, "ustatus", item->userStatus);
    ZQCIMDBRowValues::put(*row, "umsg", item->userMessage);
    ZQCIMDBRowValues::put(*row, "utimestamp", item->userTimeStmap);
    ZQCIMDBRowValues::put(*row, "unread", item->unRead);
    return row;
}
