// The row parsers: items to column dictionaries and back.
#include "app/imstore/ZQCIMDBParser.h"
#include "app/items/ZQCContactsIDL.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMUserShowInfo.h"
#include "app/items/ZQCLBSInfoIDL.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"

#include "platform/base/Json.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Checks the parsers that turn message and contact items into column dictionaries and back,
// without a database in between. The helpers build items with fixed field values, and parserByType
// picks the parser for a table kind. Message tests convert an item, inspect the row and may feed
// it back through itemFromDictionary; the contacts test also groups several rows into letter
// sections. The logged-in account is "5" and decides which side of a message is the peer, so user
// ids "5" and "7" in the tests stand for the account and the other party.
std::shared_ptr<ZQCIMMsgUserItem> user(const char* id, const char* name) {
    auto made = std::make_shared<ZQCIMMsgUserItem>();
    made->userId = id;
    made->userName = name;
    made->portrait = std::string("http://img.example.com/") + id;
    made->sex = "1";
    made->nickName = std::string("nick ") + name;
    made->userType = "0";
    return made;
}

// msgId 4200 and recordId 77 differ on purpose, so a test can tell which of them ended up in the
// recordId column. A null "to" leaves both toUid and toUserInfo unset, as in a group message.
std::shared_ptr<ZQCIMMsgItem> message(const char* from, const char* to, const char* type = "1") {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = "4200";
    item->recordId = "77";
    item->groupId = "900";
    item->msgType = type;
    item->content = R"([{"type":0,"text":"hi"}])";
    item->sendText = "hi";
    item->createTime = "1700000000";
    item->sendingStatus = ZQCIMMsgItem::kStatusSending;
    item->isRead = 2;
    item->userId = from;
    if (to)
        item->toUid = to;
    item->userInfo = user(from, "sender");
    item->toUserInfo = to ? user(to, "receiver") : nullptr;
    return item;
}

std::shared_ptr<ZQCIMMsgItem> itemOf(const base::Value& value) {
    return value.objectAs<ZQCIMMsgItem>();
}

std::string textAt(const std::shared_ptr<base::Dictionary>& dict, const char* key) {
    auto text = ZQCDBStatement::textOf(*dict, key);
    return text.value_or("<none>");
}

// The login must exist before a row is made, because record ids and peers depend on who is logged
// in.
class IMDBParserTest : public testing::Test {
protected:
    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"5"};
};

TEST_F(IMDBParserTest, AMessageRowReadsBackAsTheItemItWasMadeFrom) {
    // The sender 7 is not the account, so the message id and not record id 77 is expected in the
    // row.
    auto item = message("7", "5");
    auto icon = std::make_shared<ZQCIMUserShowInfo>();
    icon->icon = "vip";
    icon->name = "VIP";
    icon->url = "http://img.example.com/vip";
    item->userInfo->zshowIcon = base::Array::create({base::Value(icon)});
    // The three message tables share one row layout. They differ on reading: in where the group id
    // comes from and in whether the view count is taken over.
    for (int kind :
         {ZQCIMDBParserFactory::GroupMsg, ZQCIMDBParserFactory::UserMsg, ZQCIMDBParserFactory::ForumUserMsg}) {
        SCOPED_TRACE(kind);
        auto parser = ZQCIMDBParserFactory::parserByType(kind);
        auto row = parser->dictionaryFromItem(base::Value(item));
        ASSERT_TRUE(row);
        // Another's message is keyed by its message id.
        EXPECT_EQ(textAt(row, "recordId"), "4200");
        // The item's isRead goes into the audio_status column and comes back from it; the two
        // names mean the same value here.
        EXPECT_EQ(textAt(row, "audio_status"), "2");
        // The parser never writes the view count, so the test adds it by hand. Leaving it out of
        // the row keeps a message update from overwriting a stored count.
        EXPECT_FALSE(row->contains("viewedcount"));
        row->set("viewedcount", 12);
        // The second dictionary carries the context of the query. The group kind ends with group
        // id 900, while the two private kinds put the other user's id, 7, into groupId, although
        // the item was made with 900.
        auto back = itemOf(parser->itemFromDictionary(*row, *zqtest::dict({{"groupId", "900"}, {"userId", "7"}})));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->msgId, item->msgId);
        EXPECT_EQ(back->recordId, "4200");
        EXPECT_EQ(back->content, item->content);
        EXPECT_EQ(back->sendText, item->sendText);
        EXPECT_EQ(back->createTime, item->createTime);
        EXPECT_EQ(back->msgType, item->msgType);
        EXPECT_EQ(back->sendingStatus, ZQCIMMsgItem::kStatusSending);
        EXPECT_EQ(back->isRead, 2);
        EXPECT_EQ(back->groupId, kind == ZQCIMDBParserFactory::GroupMsg ? "900" : "7");
        EXPECT_EQ(back->officalViewedCount, kind == ZQCIMDBParserFactory::ForumUserMsg ? 12 : 0);
        ASSERT_TRUE(back->userInfo);
        EXPECT_EQ(back->userInfo->userName, "sender");
        EXPECT_EQ(back->userInfo->portrait, item->userInfo->portrait);
        // The item's sender has the nickname "nick sender", but a message row does not archive it,
        // so it is lost on the way back.
        EXPECT_FALSE(back->userInfo->nickName);
        ASSERT_TRUE(back->userInfo->zshowIcon);
        // Icons are objects inside the archived user, so this checks that they are rebuilt as
        // typed items and not left as plain dictionaries.
        const base::Value& firstIcon = (*back->userInfo->zshowIcon)[0];
        auto backIcon = firstIcon.objectAs<ZQCIMUserShowInfo>();
        ASSERT_TRUE(backIcon);
        EXPECT_EQ(backIcon->url, icon->url);
    }
}

TEST_F(IMDBParserTest, RecordIdsAndDamagedColumns) {
    auto parser = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::GroupMsg);
    // The account's own message keeps its record id, except type 11.
    EXPECT_EQ(textAt(parser->dictionaryFromItem(base::Value(message("5", "7"))), "recordId"), "77");
    EXPECT_EQ(textAt(parser->dictionaryFromItem(base::Value(message("5", "7", "11"))), "recordId"), "4200");
    // No duration: the column is left out, so an update keeps it.
    EXPECT_FALSE(parser->dictionaryFromItem(base::Value(message("5", "7")))->contains("duration"));
    // A null or damaged archive reads as no user; the other fields stay.
    for (base::Value archive :
         {base::Value(base::Null()), base::Value(base::Data{'{', 'x'}), base::Value(int64_t{3})}) {
        // The archive is tried as null, as bytes that are no valid JSON and as a number. The state
        // "junk" is no number either and reads as 0, so one bad column never costs the whole
        // message.
        auto row = zqtest::dict({{"msgid", 1}, {"content", "c"}, {"user_info", archive}, {"msg_state", "junk"}});
        auto back = itemOf(parser->itemFromDictionary(*row));
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->userInfo);
        EXPECT_EQ(back->content, "c");
        EXPECT_EQ(back->sendingStatus, 0);
    }
    // A kind without a parser gives null, so callers with a variable kind have to test the result.
    EXPECT_FALSE(ZQCIMDBParserFactory::parserByType(10));
}

TEST_F(IMDBParserTest, APrivateListRowNamesTheOtherParty) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        int kind;
        const char* uid;
        const char* uname;
        const char* friendType;
    };
    const Case kCases[] = {
        {"from the peer", "7", "5", ZQCIMDBParserFactory::UserList, "7", "sender", "1"},
        // Sent from another device of this account: the peer is the receiver.
        {"own message", "5", "7", ZQCIMDBParserFactory::UserList, "7", "receiver", "1"},
        {"stranger", "7", "5", ZQCIMDBParserFactory::StrangerList, "7", "sender", "0"},
        {"official forum", "7", "5", ZQCIMDBParserFactory::ForumUserList, "7", "sender", "<none>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto row = ZQCIMDBParserFactory::parserByType(c.kind)->dictionaryFromItem(base::Value(message(c.from, c.to)));
        EXPECT_EQ(textAt(row, "uid"), c.uid);
        // last_uid is the sender whichever side that is. In "own message" the row is filed under
        // uid 7 while last_uid is 5.
        EXPECT_EQ(textAt(row, "last_uid"), c.from);
        EXPECT_EQ(textAt(row, "uname"), c.uname);
        EXPECT_EQ(textAt(row, "friend_type"), c.friendType);
        EXPECT_EQ(textAt(row, "ustatus"), "0");
        auto peer = ZQCIMDBBaseParser::dictionaryFromData(row->get("user_info"));
        ASSERT_TRUE(peer);
        // Unlike a message row, the list row keeps the nickname in its archived peer.
        EXPECT_EQ(textAt(peer, "nickName"), std::string("nick ") + c.uname);
        EXPECT_TRUE(ZQCIMDBBaseParser::dictionaryFromData(row->get("last_user_info")));
    }
    // Nobody logged in: no peer.
    login_.logInAs(std::nullopt);
    auto row = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::UserList)
                   ->dictionaryFromItem(base::Value(message("7", "5")));
    EXPECT_EQ(textAt(row, "uid"), "");
    EXPECT_FALSE(row->contains("user_info"));
    // The group list row of a message.
    auto group = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::GroupList)
                     ->dictionaryFromItem(base::Value(message("7", nullptr)));
    EXPECT_EQ(textAt(group, "gid"), "900");
    EXPECT_EQ(textAt(group, "last_msgid"), "4200");
    EXPECT_EQ(textAt(group, "gstatus"), "0");
    // user() sets userType to "0", so its absence here shows that the group row archives fewer
    // user fields than the item has.
    EXPECT_FALSE(ZQCIMDBBaseParser::dictionaryFromData(group->get("user_info"))->contains("userType"));
}

TEST_F(IMDBParserTest, GroupNewsRowsCarryTheirEvent) {
    auto parser = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::GroupNews);
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = "31";
    item->groupId = "600";
    item->createTime = "1700000000";
    // The event names its own group, 88, next to the item's group, 600. The number 88 is accepted
    // as well as a text id. The row takes gid from the event and keeps the item's group as
    // sys_gid, so the two must not be swapped.
    item->content = R"({"eventId":1,"eventParam":{"groupId":88,"userId":"9"}})";
    auto row = parser->dictionaryFromItem(base::Value(item));
    EXPECT_EQ(textAt(row, "gid"), "88");
    EXPECT_EQ(textAt(row, "uid"), "9");
    EXPECT_EQ(textAt(row, "msg_type"), "1");
    EXPECT_EQ(textAt(row, "sys_gid"), "600");
    EXPECT_EQ(textAt(row, "content_state"), "0");
    auto back = itemOf(parser->itemFromDictionary(*row));
    // On reading, content_state becomes the item's state; a fresh row starts with "0".
    EXPECT_EQ(back->msgId, "31");
    EXPECT_EQ(back->state, "0");
    EXPECT_EQ(back->sys_gid, "600");
    // Unreadable content is no failure: the row is still made, with the event columns left out and
    // the state still "0".
    item->content = "not json";
    row = parser->dictionaryFromItem(base::Value(item));
    EXPECT_FALSE(row->contains("gid"));
    EXPECT_FALSE(row->contains("msg_type"));
    EXPECT_EQ(textAt(row, "content_state"), "0");
}

TEST_F(IMDBParserTest, ContactsReadAsLetterSections) {
    auto parser = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::Contacts);
    auto contact = std::make_shared<ZQCMyFriendItem>();
    contact->userID = "12";
    contact->userName = "Bo";
    contact->lbsInfo = std::make_shared<ZQCLBSInfoIDL>();
    contact->lbsInfo->distance = "1.5";
    // isHide is set, yet it must not reach ext, because a field that is written before it has no
    // value.
    contact->lbsInfo->isHide = "0";
    auto row = parser->dictionaryFromItem(base::Value(contact));
    // The location ends at its first missing field.
    EXPECT_EQ(base::Json::write(base::Value(ZQCIMDBBaseParser::dictionaryFromData(row->get("ext")))),
              R"({"distance":"1.5"})");
    auto rows = base::Array::create();
    int uid = 1;
    // The letters are out of order and "B" comes twice, so sorting and merging are both put to the
    // test. The uids run from 1 to 5, which gives the two "B" rows 1 and 5.
    for (const char* letter : {"B", "a", "#", "☆", "B"}) {
        auto entry = zqtest::dict({{"uid", uid++}, {"uname", letter}, {"ufirstletter", letter}});
        // Each row gets the archived location from above, so reading the sections also tests the
        // way back of ext.
        entry->set("ext", row->get("ext"));
        rows->add(base::Value(entry));
    }
    auto sections = parser->arrayFromItemList(base::Value(rows));
    std::vector<std::string> titles;
    for (const auto& section : *sections)
        titles.push_back(section.objectAs<ZQCContactsIDL>()->groupTitle.value_or(""));
    // "☆" is fixed at the front and "#" at the end, with the letters sorted between them. "a"
    // before "B" keeps its case in the title; a plain byte order would have put "B" first.
    EXPECT_EQ(titles, (std::vector<std::string>{"☆", "a", "B", "#"}));
    auto b = (*sections)[2].objectAs<ZQCContactsIDL>();
    // Rows of one letter share a section even when they are not neighbours, and they keep their
    // input order: 1, then 5.
    ASSERT_EQ(b->contactsList->count(), 2u);
    EXPECT_EQ((*b->contactsList)[0].objectAs<ZQCMyFriendItem>()->userID, "1");
    EXPECT_EQ((*b->contactsList)[1].objectAs<ZQCMyFriendItem>()->userID, "5");
    EXPECT_EQ((*b->contactsList)[0].objectAs<ZQCMyFriendItem>()->lbsInfo->distance, "1.5");
    // All of one letter: neither fixed section.
    auto one = parser->arrayFromItemList(
        base::Value(base::Array::create({base::Value(zqtest::dict({{"ufirstletter", "A"}}))})));
    EXPECT_EQ(one->count(), 1u);
}

} // namespace
