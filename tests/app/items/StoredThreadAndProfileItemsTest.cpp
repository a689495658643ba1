/*
 * Checks that the items for stored threads, profiles and group permissions are filled from JSON
 * replies, and that what is computed from them afterwards is right. Table cases go through
 * zqtest::expectFills, which is given a class, a reply and the expected tree. The other tests work
 * on single items: the row height of a stored thread, what survives base::Archive, the start of
 * the group flow and the address of a small picture. Order counts for ZQCMarkItem, because
 * numberOfLine keeps its first answer even when the title changes.
 */
#include "app/items/Content.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/items/ZQCMarkItem.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/items/ItemTestSupport.h"

#include "platform/base/Archive.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The kind of the field decides the result, not the kind in the reply: thread_id 3001 becomes the
// text "3001", while collect_update_num "4" becomes the number 4. A field the reply leaves out is
// absent from the expected tree.
TEST(StoredThreadAndProfileItems, FillEveryFieldFromItsKeyPath) {
    // In ZQCTAUserInfoItem, distance and time come from location, while distanceinfo fills
    // distanceItem. With both present, distance is "1.2km" and not "5"; with distanceinfo alone,
    // distance and time stay unset.
    static const zqtest::FillCase kCases[] = {
        {"stored threads, one without a new-reply count", "ZQCMarkListItem",
         R"({"store_thread": [
               {"author": {"lz_uid": 7, "name": "a", "name_show": "A"}, "forum_name": "f", "title": "t",
                "thread_id": 3001, "reply_num": 100000, "mark_pid": 42, "mark_status": 1, "count": 2},
               {"thread_id": "3002"}]})",
         R"({"@class": "ZQCMarkListItem", "threads": [
               {"@class": "ZQCMarkItem",
                "author": {"@class": "ZQCMarkAuthorItem", "uLzID": "7", "uName": "a", "uNameShow": "A"},
                "forumName": "f", "title": "t", "threadID": "3001", "replyNum": "100000", "iPostID": "42",
                "iPbStatus": "1", "markCount": "2"},
               {"@class": "ZQCMarkItem", "threadID": "3002"}]})"},
        {"update count", "ZQCQueryCollectUpdateItem", R"({"collect_update_num": "4"})",
         R"({"@class": "ZQCQueryCollectUpdateItem", "collectionUpdateNum": 4})"},
        {"update count missing from a JSON reply stays unset", "ZQCQueryCollectUpdateItem", R"({})",
         R"({"@class": "ZQCQueryCollectUpdateItem"})"},
        {"own page has no visitor's view", "ZQCUserProfileItem",
         R"({"user": {"id": 1001}, "anti_stat": {"block_stat": 2},
             "post_list": [{"thread_id": 9, "title": "p"}]})",
         R"({"@class": "ZQCUserProfileItem",
             "user": {"@class": "ZQCUserItem", "uID": "1001", USER_SCALARS},
             "antiStat": {"@class": "ZQCAntiStatItem", "blockStat": 2},
             "postItemList": [{"@class": "ZQCMyPostAndReplyItem", "threadId": "9", "title": "p"}]})"},
        {"another user's page", "ZQCTAUserInfoItem",
         R"({"groupinfo": ["g1", "g2"], "foruminfo": ["f1"], "friendinfo": [], "is_friend": 1,
             "userClientVersionIsLower": 0, "groupnum": 3, "friendnum": 4, "hide_user_feed": "0",
             "distanceinfo": {"distance": 5, "time": 6},
             "reply_list": [{"user_id": 1, "friend_id": 2, "message": "hi", "time": 3}],
             "location": {"distance": "1.2km", "time": 1500000000}})",
         R"({"@class": "ZQCTAUserInfoItem", "groupInfo": ["g1", "g2"], "forumInfo": ["f1"], "friendInfo": [],
             "isFriend": "1", "userClientVersionIsLower": "0", "groupNum": "3", "friendNum": "4", "isHidden": "0",
             "distanceItem": {"@class": "ZQCUserDistanceItem", "distance": "5", "time": "6"},
             "replyList": [{"@class": "ZQCNewFriendReplyItem", "userID": "1", "friendID": "2", "message": "hi",
                            "time": "3"}],
             "distance": "1.2km", "time": "1500000000"})"},
        {"a location without a distance record still fills distance and time", "ZQCTAUserInfoItem",
         R"({"location": {"distance": "300m", "time": 7}})",
         R"({"@class": "ZQCTAUserInfoItem", "distance": "300m", "time": "7"})"},
        {"no location leaves distance and time unset", "ZQCTAUserInfoItem", R"({"distanceinfo": {"distance": 5}})",
         R"({"@class": "ZQCTAUserInfoItem", "distanceItem": {"@class": "ZQCUserDistanceItem", "distance": "5"}})"},
        {"get-user-info", "ZQCGetUserInfoIDL", R"({"user": {"id": 5, "name": "n"}})",
         R"({"@class": "ZQCGetUserInfoIDL", "user": {"@class": "ZQCUserItem", "uID": "5", "uName": "n",
             USER_SCALARS}})"},
        {"group permissions", "ZQCIMGroupPermItem",
         R"({"isForumManager": 1, "canCreateNormal": 1, "canCreateOfficial": 0, "canCreatePersonal": 1,
             "createNormalTip": "n", "createOfficialTip": "o", "createPersonalTip": "p",
             "canCreateNormalNum": 2, "canCreateOfficialNum": "1", "canCreatePersonalNum": 0})",
         R"({"@class": "ZQCIMGroupPermItem", "isForumOwner": "1", "canCreateNormalGroup": "1",
             "canCreateOfficalGroup": "0", "canCreatePersonalGroup": "1", "createNormalGroupTip": "n",
             "createOfficalGroupTip": "o", "createPersonalGroupTip": "p", "canCreateNormalNum": 2,
             "canCreateOfficialNum": 1, "canCreatePersonalNum": 0})"},
        {"permissions without a flag or counts leave them unset", "ZQCIMGroupPermItem", R"({"createNormalTip": "x"})",
         R"({"@class": "ZQCIMGroupPermItem", "createNormalGroupTip": "x"})"},
    };
    // The marker stands where an object member belongs, so the expected text is not valid JSON
    // until this function has put the members in.
    zqtest::expectFills(kCases, [](std::string expected) {
        const std::string marker = "USER_SCALARS";
        // The search starts from the front after each replacement, so the inserted text must not
        // contain the marker, or the loop would never end.
        for (auto at = expected.find(marker); at != std::string::npos; at = expected.find(marker))
            expected.replace(at, marker.size(), zqtest::kUserScalars);
        return expected;
    });
}

// The height is 48 plus the height of the title, which is capped at 42. At 36 letters to a line,
// 50 letters take 2 lines, so 48 + 32 = 80; 100 letters take 3 lines, 48 points, and are cut to
// 42, which gives 90. The line count stops at 2, and a missing title still counts as 1.
TEST(StoredThreadAndProfileItems, RowHeightFollowsTheTitleUpToTwoLines) {
    struct Case {
        const char* name;
        std::optional<std::string> title;
        double height;
        int64_t lines;
    };
    // The fixed-metric engine: 16-point lines, Latin letters 8 wide, 36 to a
    // line of 293.
    const Case kCases[] = {
        {"no title", std::nullopt, 48, 1},
        {"one line", std::string(20, 'a'), 64, 1},
        {"two lines", std::string(50, 'a'), 80, 2},
        {"three lines are cut at 42", std::string(100, 'a'), 90, 2},
        {"wraps inside a long word", std::string(40, 'w'), 80, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new item, as a kept line count would carry over to the next title.
        ZQCMarkItem item;
        item.title = c.title;
        EXPECT_EQ(item.calHeight(), c.height);
        EXPECT_EQ(item.cellHeight, c.height);
        EXPECT_EQ(item.numberOfLine(), c.lines);
    }
}

// The first numberOfLine call fixes the count at 2 and the shorter title does not change it, while
// calHeight measures the title anew: one line, 48 + 16 = 64.
TEST(StoredThreadAndProfileItems, LineCountIsKeptButNotArchived) {
    auto item = std::make_shared<ZQCMarkItem>();
    item->title = std::string(50, 'a');
    EXPECT_EQ(item->numberOfLine(), 2);
    item->title = "short";
    EXPECT_EQ(item->numberOfLine(), 2);
    EXPECT_EQ(item->calHeight(), 64);

    auto bytes = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(bytes.ok());
    auto restored = zqtest::decodedAs<ZQCMarkItem>(bytes.value());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->title, "short");
    EXPECT_EQ(restored->cellHeight, 64);
    // The restored item has no kept count, so it measures "short" and gets 1 where the archived
    // item would still answer 2.
    EXPECT_EQ(restored->numberOfLine(), 1);
}

TEST(StoredThreadAndProfileItems, CachedProfileKeepsNoAntiForgeryToken) {
    auto profile = ZQCBaseItem::initWithData<ZQCUserProfileItem>(
        zqtest::json(R"({"user": {"id": 1}, "anti_stat": {"zqs": "TOKEN-5ecret", "block_stat": 1}})"));
    // Without this check the test could pass merely because the token was never filled in.
    ASSERT_EQ(profile->antiStat->zqs, "TOKEN-5ecret");
    auto bytes = base::Archive::encode(base::Value(profile));
    ASSERT_TRUE(bytes.ok());
    const std::string raw(bytes.value().begin(), bytes.value().end());
    // Searches the encoded bytes themselves, so a token written in plain form is found even if
    // decoding would drop it.
    EXPECT_EQ(raw.find("TOKEN-5ecret"), std::string::npos);
    auto restored = zqtest::decodedAs<ZQCUserProfileItem>(bytes.value());
    ASSERT_TRUE(restored && restored->antiStat);
    EXPECT_FALSE(restored->antiStat->zqs);
    EXPECT_EQ(restored->antiStat->blockStat, base::Number(1));
}

TEST(StoredThreadAndProfileItems, GroupFlowStartsWithTheForumAndPermissions) {
    auto permissions = std::make_shared<ZQCIMGroupPermItem>();
    auto forum = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(std::string("81570"), permissions);
    EXPECT_EQ(forum->forumID, "81570");
    // Compares pointers: the start item shares the permission object passed in and makes no copy.
    EXPECT_EQ(forum->imGroupPermItem, permissions);
    EXPECT_FALSE(forum->fromEntrance);
    auto personal = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(std::nullopt, permissions);
    EXPECT_FALSE(personal->forumID);
}

// Both sides are doubled, 50 by 99 giving 100 by 198, but the tall picture asks for a height of
// 1600 where doubling 120 would give 240. The source is percent-encoded, so its own ? and & are
// not read as parts of the outer address. A missing or empty source gives no address.
TEST(StoredThreadAndProfileItems, SmallPictureAddressAsksForTwiceTheSize) {
    struct Case {
        const char* name;
        std::optional<std::string> src;
        int32_t width;
        int32_t height;
        std::optional<std::string> expectedTail;
    };
    const Case kCases[] = {
        {"low picture", "http://p.example/a b.jpg?x=1&y=2", 50, 99,
         "http%3A%2F%2Fp.example%2Fa%20b.jpg%3Fx%3D1%26y%3D2&width=100&height=198"},
        {"tall picture", "http://p.example/a.jpg", 60, 120, "http%3A%2F%2Fp.example%2Fa.jpg&width=120&height=1600"},
        {"no source", std::nullopt, 50, 50, std::nullopt},
        {"empty source", std::string(), 50, 50, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Content content;
        content.src = c.src;
        auto address = content.getFrsSmallImageUrl(c.width, c.height);
        // This has to stop the case on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(address.has_value(), c.expectedTail.has_value());
        if (!address)
            continue;
        EXPECT_NE(address->find("?src=" + *c.expectedTail + "&qulity="), std::string::npos) << *address;
        EXPECT_TRUE(address->ends_with("&first_gif=1")) << *address;
    }
}

} // namespace
