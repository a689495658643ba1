/*
 * Checks the thread page item: its fill from a reply, the work done after parsing, and what passes
 * through an archive. After the fill the page holds one map of users by id, shared with its floors
 * and its likes, and the bubble's expiry has been written to the standard defaults. Most tests
 * build their pages with page(), so such a call also changes the defaults that later steps read.
 * The archive tests encode a filled page or a forged one and look at what decoding restores.
 */
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCPBListItem.h"
#include "mxp/core/storage/StorageTestHome.h"

#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/UserDefaults.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Filling a thread page records the bubble's expiry in the standard
// defaults, so each test has a home of its own and leaves the key as it
// found it: absent.
class ThreadPageItemTest : public testing::Test {
protected:
    // Members are constructed before this body and destroyed after the destructor's body, so both
    // clears run while home_ exists.
    ThreadPageItemTest() { clearBubbleExpireDate(); }
    ~ThreadPageItemTest() override { clearBubbleExpireDate(); }

    static void clearBubbleExpireDate() {
        auto& defaults = base::UserDefaults::standard();
        defaults.removeObject(ZQCPBListItem::kBubbleExpireDateKey);
        defaults.synchronize();
    }
    static std::optional<std::string> storedBubbleExpireDate() {
        return base::UserDefaults::standard().string(ZQCPBListItem::kBubbleExpireDateKey);
    }
    static std::shared_ptr<ZQCPBListItem> page(const char* reply) {
        return ZQCBaseItem::initWithData<ZQCPBListItem>(zqtest::json(reply));
    }

    zqtest::StorageTestHome home_;
};

TEST_F(ThreadPageItemTest, FillEveryFieldFromItsKeyPath) {
    // Some keys fill two properties: zqs and ifpost of the anti block land on the page and in
    // antiStatItem, with ifpost as the text "0" on the page but the number 0 in the item, and
    // ifvoice 1 shows up as enabledSendVoice and ifVoice. The two author blocks are separate: the
    // one inside thread gives the name, portrait and level, the top-level one the icons and
    // medals. userInfoMap is expected as {} because the reply lists no users, while items is
    // absent because it has no posts.
    static const zqtest::FillCase kCases[] = {
        {"thread page", "ZQCPBListItem",
         R"({"forum": {"name": "f", "id": 81570}, "time": "1400000000",
             "thread": {"title": "t", "id": 7001, "reply_num": 12, "collect_status": 1, "collect_mark_pid": 8002,
                        "is_ntitle": 0, "post_id": 8001, "create_time": 1399999999, "is_activity": 1,
                        "author": {"id": 9, "name_show": "n", "type": 0, "portrait": "p", "gender": 2,
                                   "level_id": 7},
                        "topic": {"is_lpost": 1, "link": "l"},
                        "act_info": [{"activity_type": 2, "status": 1}]},
             "page": {"current_page": 2, "has_more": 1, "has_prev": 1, "total_page": 5},
             "anti": {"zqs": "token", "ifpost": 0, "forbid_info": "no", "ifvoice": 1, "voice_message": "v"},
             "user": {"is_manager": 2, "pay_member_info": {"props_id": "3"}, "bimg_end_time": 1500000000,
                      "is_select_tail": 1},
             "author": {"zshow_icon": [{"icon": "z"}], "iconinfo": [{"icon": "i"}]},
             "add_post": {"post_id": 8001, "total_count": 5}, "is_new_url": 1, "location": {"name": "here"},
             "news_info": {"news_link": "n", "summary": "s", "position": 1}})",
         R"({"@class": "ZQCPBListItem", "barName": "f", "forumId": "81570", "postTitle": "t", "threadId": "7001",
             "iReplayNum": "12", "postTime": 1400000000, "currentPage": "2", "isHasNext": "1", "isHasPrev": "1",
             "totalPage": "5", "favoriateStatus": "1", "favoriatePid": "8002", "zqs": "token",
             "forumOwnerType": "2", "userVipLevel": 3, "ifpost": "0", "forbidInfo": "no", "tIsNTitle": 0,
             "zshowIcon": [{"@class": "ZQCMedalItem", "iconURL": "z"}],
             "userMedals": [{"@class": "ZQCIconInfo", "icon": "i"}],
             "floorOwnerId": "9", "postAuthorName": "n", "threadAuthorType": "0", "iUserPortrait": "p",
             "iUserGender": "2", "iUserLevel": "7", "firstFloorID": "8001", "isLivePost": 1,
             "createTime": "1399999999", "livePostUrl": "l",
             "addPostItem": {"@class": "ZQCPBAddPostItem", "postID": "8001", "totalCount": "5"},
             "antiStatItem": {"@class": "ZQCAntiStatItem", "ifPost": 0, "forbidInfo": "no", "ifVoice": 1,
                              "voiceMessage": "v", "zqs": "token"},
             "enabledSendVoice": 1, "disabledSendVoiceTips": "v", "isNewImageUrl": 1,
             "locationItem": {"@class": "ZQCLocationItem", "name": "here", "isChecked": false,
                              "showLocation": true},
             "newsInfoItem": {"@class": "ZQCPBNewsInfoItem", "newsLink": "n", "summary": "s", "position": "1"},
             "bubbleEndtime": "1500000000", "tailIsSelected": "1", "isActivity": 1,
             "actInfo": [{"@class": "ZQCActivityItem", "activityType": "2", "status": "1"}],
             "topPostFlag": 0, "isFinePost": false, "userInfoMap": {}})"},
    };
    zqtest::expectFills(kCases);
}

TEST_F(ThreadPageItemTest, ListedUsersReachTheLikesAndEveryFloor) {
    auto item = page(R"({
        "user_list": [{"id": "11", "name": "floor owner"}, {"name": "no id"}, {"id": "12", "name": "liker"},
                      {"id": "11", "name": "later"}],
        "post_list": [{"id": "p1", "author_id": "11"}, {"id": "p2", "author_id": "99"}],
        "thread": {"zan": {"num": "1", "liker_id": "12"}}
    })");
    // Four users are listed but two remain: the entry without an id is skipped, and the second
    // entry with id 11 takes the place of the first, which leaves 11 and 12.
    ASSERT_EQ(item->userInfoMap->count(), 2u);
    ASSERT_TRUE(item->items);
    ASSERT_EQ(item->items->count(), 2u);
    auto first = (*item->items)[0].objectAs<ZQCPBCellItem>();
    auto second = (*item->items)[1].objectAs<ZQCPBCellItem>();
    // Compares pointers, not contents: the floor must share the page's own map, and the same holds
    // for the likes below.
    EXPECT_EQ(first->userInfoMap, item->userInfoMap);
    ASSERT_TRUE(first->authorInfo);
    EXPECT_EQ(first->authorInfo->uName, "later") << "a later user with the same id replaces the earlier";
    EXPECT_FALSE(second->authorInfo) << "an author the page does not list stays unknown";
    ASSERT_TRUE(item->favorInfo);
    EXPECT_EQ(item->favorInfo->userInfoMap, item->userInfoMap);
}

TEST_F(ThreadPageItemTest, ReplyWithoutUsersOrPostsStillBuildsTheMapAndRecordsTheBubble) {
    // The map is built even when user_list is missing, so the floor gets an empty map and not a
    // null one. The likes object, by contrast, is not created when the thread has no zan block.
    auto item = page(R"({"post_list": [{"id": "p1"}]})");
    ASSERT_TRUE(item->userInfoMap);
    EXPECT_EQ(item->userInfoMap->count(), 0u);
    EXPECT_EQ((*item->items)[0].objectAs<ZQCPBCellItem>()->userInfoMap, item->userInfoMap);
    EXPECT_FALSE(item->favorInfo);

    auto empty = page("{}");
    // Without post_list, items stays null and does not become an empty array. A missing expiry
    // turns into the text "0", which is kept on the item and also stored.
    EXPECT_FALSE(empty->items);
    EXPECT_EQ(empty->bubbleEndtime, "0");
    EXPECT_EQ(storedBubbleExpireDate(), "0");
}

TEST_F(ThreadPageItemTest, BubbleExpiryIsRecordedUnlessTheReaderJustChangedTheBubble) {
    struct Case {
        const char* name;
        const char* stored; // null: nothing stored
        const char* reply;
        const char* expected;
    };
    // A stored "-1" blocks the write, so the reply's 1500000000 never reaches the defaults. A
    // stored "77" is overwritten, with "0" when bimg_end_time is missing or empty.
    static const Case kCases[] = {
        {"first page", nullptr, R"({"user": {"bimg_end_time": 1500000000}})", "1500000000"},
        {"another value stored, no expiry in the reply", "77", R"({"user": {}})", "0"},
        {"empty expiry", "77", R"({"user": {"bimg_end_time": ""}})", "0"},
        {"bubble just changed", "-1", R"({"user": {"bimg_end_time": 1500000000}})", "-1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto& defaults = base::UserDefaults::standard();
        // The cases run in one test and share its defaults. Without this removal, the value left
        // by the case before would still be there, and a null in the table would not mean an
        // absent key.
        defaults.removeObject(ZQCPBListItem::kBubbleExpireDateKey);
        if (c.stored) {
            ASSERT_TRUE(defaults.setObject(ZQCPBListItem::kBubbleExpireDateKey, base::Value(c.stored)).ok());
        }
        // The page is filled twice so that the second fill starts from what the first one stored:
        // a recorded expiry must not block or change the next write, and "-1" must outlast both
        // fills.
        page(c.reply);
        page(c.reply);
        EXPECT_EQ(storedBubbleExpireDate(), c.expected);
    }
}

TEST_F(ThreadPageItemTest, CachedPageKeepsNoTokenAndItsFloorsKeepTheirAuthors) {
    auto item = page(R"({"anti": {"zqs": "secret-token", "ifpost": 1}, "user_list": [{"id": 9, "name": "author"}],
                         "post_list": [{"id": "p1", "author_id": 9}], "user": {"bimg_end_time": 5}})");
    auto bytes = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(bytes.ok());
    // Copied as a range, so the search covers the whole archive, even past a zero byte. A filled
    // page holds the token twice, in its own zqs and in antiStatItem, and this one search rules
    // out both.
    const std::string archived(bytes.value().begin(), bytes.value().end());
    EXPECT_EQ(archived.find("secret-token"), std::string::npos);

    ASSERT_TRUE(base::UserDefaults::standard().setObject(ZQCPBListItem::kBubbleExpireDateKey, base::Value("-1")).ok());
    auto restored = zqtest::decodedAs<ZQCPBListItem>(bytes.value());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->zqs);
    // The item must come back itself, so that the next check finds an item without its token and
    // not a missing item.
    ASSERT_TRUE(restored->antiStatItem);
    EXPECT_FALSE(restored->antiStatItem->zqs);
    EXPECT_EQ(restored->bubbleEndtime, "5");
    // The reply gives both id and author_id as the number 9. The match made during the fill must
    // still hold on the restored floor, which the author's name proves.
    auto floor = (*restored->items)[0].objectAs<ZQCPBCellItem>();
    ASSERT_TRUE(floor->authorInfo);
    EXPECT_EQ(floor->authorInfo->uName, "author");
    EXPECT_EQ(storedBubbleExpireDate(), "-1") << "restoring does not run the after-parse step";
}

// Stands for a forged cache: the same bytes as this class's archive, named
// as the thread page's reply item (both names are 13 characters).
class ForgedPBListX : public ZQCBaseItem {
public:
    std::optional<std::string> barName;
    // The thread page keeps its title as text, such as "t" in the fill case. Declaring it as a
    // number here puts a value of the wrong kind into the archive under the right property name.
    std::optional<base::Number> postTitle;
    std::optional<std::string> zqs;
    std::shared_ptr<base::Array> items;
    std::shared_ptr<base::Array> appList;

    BASE_OBJECT(ForgedPBListX, ZQCBaseItem, barName, postTitle, zqs, items, appList)
};

TEST_F(ThreadPageItemTest, ArchiveTakesOnlyValuesOfEachPropertysKindAndElementsOfItsClass) {
    base::ClassRegistry::add<ForgedPBListX>();
    auto forged = std::make_shared<ForgedPBListX>();
    forged->barName = "f";
    forged->postTitle = base::Number(5);
    forged->zqs = "planted";
    // The array is of the right kind but its element, a user, is of the wrong class for a floor.
    // appList gets an element of its proper class, to show that values after a refused one are
    // still restored.
    forged->items = base::Array::create({base::Value(std::make_shared<ZQCUserItem>())});
    forged->appList = base::Array::create({base::Value(std::make_shared<ZQCPromotionItem>())});
    auto bytes = base::Archive::encode(base::Value(forged));
    ASSERT_TRUE(bytes.ok());
    base::Data renamed = bytes.value();
    const std::string_view from = "ForgedPBListX", to = "ZQCPBListItem";
    // Overwrites the first occurrence of the name in place. As both names have the same length, no
    // later byte moves and a stored length stays true. The assertion guards the copy, which would
    // write past the end if the name were not found.
    auto at = std::search(renamed.begin(), renamed.end(), from.begin(), from.end());
    ASSERT_NE(at, renamed.end());
    std::copy(to.begin(), to.end(), at);

    // Created after encoding, so the count at the end covers messages from decoding alone.
    zqtest::WarningRecorder warnings;
    auto restored = zqtest::decodedAs<ZQCPBListItem>(renamed);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->barName, "f");
    EXPECT_FALSE(restored->postTitle) << "a number where text belongs is dropped";
    EXPECT_FALSE(restored->zqs) << "a token is never taken from an archive";
    EXPECT_FALSE(restored->items) << "floors of another class are dropped";
    ASSERT_TRUE(restored->appList);
    EXPECT_EQ(restored->appList->count(), 1u);
    // Three of the five forged values are missing after decoding, postTitle, zqs and items, yet
    // two warnings are expected. The count is exact, so a further message or a lost one fails the
    // test.
    EXPECT_EQ(warnings.messages().size(), 2u);
}

} // namespace
