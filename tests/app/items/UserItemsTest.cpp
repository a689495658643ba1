/*
 * Checks user records: filling a user and its nested records from a reply, archiving it, ordering
 * history entries and the timed click lock. The fill cases go through zqtest::expectFills with the
 * expected tree as JSON, while the archive test compares the trees before and after a round trip.
 * The history and lock tests use no reply and set up their items directly, the lock test on a
 * virtual clock.
 */
#include "app/items/ZQCUserHistoryItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ItemTestSupport.h"

#include "platform/base/Archive.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(UserItems, FillEveryFieldFromItsKeyPath) {
    // The full user reads iconinfo twice: into userIconInfoArray, which keeps the icon alone, and
    // into medals, which also take the name and link. Text or number follows the field: id 1001
    // becomes "1001" and type "2" becomes 2. isMemberSelected, clickLock, roundStyleHeadImage and
    // itemSeparatorLocation appear with their starting values even when the reply names none of
    // them. An empty text or an empty array in place of a nested record leaves that record unset.
    static const zqtest::FillCase kCases[] = {
        {"full user", "ZQCUserItem",
         R"({"iconinfo": [{"icon": "http://i.example/1.png", "name": "m1", "url": "http://i.example/1"},
                          {"icon": "http://i.example/2.png", "name": "m2"}],
             "id": 1001, "name": "wang", "name_show": "小王", "portrait": "abc123", "ip": "10.0.0.1",
             "intro": "hi", "type": "2", "level_id": 7, "gender": 1, "is_bawu": 1, "bawu_type": "manager",
             "fans_num": 10, "concern_num": 11, "sex": 2, "my_like_num": 12, "has_concerned": 1,
             "portraith": "abc123h", "zshow_icon": [{"icon": "http://z.example/z.png", "name": "vip"}],
             "zq_age": "3.5", "is_mask": 0, "post_num": 99, "is_verify": 1,
             "user_pics": [{"big": "b", "small": "s"}],
             "priv_sets": {"location": 1, "like": 2, "group": 3, "post": "1", "friend": 2},
             "is_friend": 1, "is_mem": 2,
             "pay_member_info": {"props_id": 5, "end_time": 1500000000, "url": "http://m.example/b.png",
                                 "expire_remind": "soon"},
             "gift_list": [{"icon": "http://g.example/g.png", "num": 3}], "gift_num": 3,
             "likeForum": [{"forum_id": 81570, "forum_name": "f1"}],
             "groupList": [{"group_id": 1}], "is_guanfang": 0})",
         R"({"@class": "ZQCUserItem",
             "userIconInfoArray": [{"@class": "ZQCIconInfo", "icon": "http://i.example/1.png"},
                                   {"@class": "ZQCIconInfo", "icon": "http://i.example/2.png"}],
             "uID": "1001", "uName": "wang", "uNameShow": "小王", "uPortrait": "abc123", "uIP": "10.0.0.1",
             "uIntro": "hi", "uType": 2, "uLevel": "7", "gender": "1", "isManager": "1", "managerType": "manager",
             "uFansNum": "10", "uConcernNum": "11", "uSex": "2", "uLikeForumNum": "12", "uHasConcerned": "1",
             "medals": [{"@class": "ZQCMedalItem", "iconURL": "http://i.example/1.png", "iconName": "m1",
                         "linkURL": "http://i.example/1"},
                        {"@class": "ZQCMedalItem", "iconURL": "http://i.example/2.png", "iconName": "m2"}],
             "uBigPortrait": "abc123h",
             "zshowIcon": [{"@class": "ZQCMedalItem", "iconURL": "http://z.example/z.png", "iconName": "vip"}],
             "uZQAge": "3.5", "isMask": "0", "uPostNum": "99", "verifyed": 1,
             "userPicsItemArray": [{"@class": "ZQCUserPicsItem", "bigPhotoURL": "b", "smallPhotoURL": "s"}],
             "privateSetsItem": {"@class": "ZQCPrivateSetsItem", "location": "1", "like": "2", "group": "3",
                                 "post": "1", "friendSet": "2"},
             "isFriend": "1", "isMem": "2",
             "payMemberInfo": {"@class": "ZQCMemberInfo", "propsId": "5", "endTime": "1500000000",
                               "picURL": "http://m.example/b.png", "expireRemind": "soon"},
             "isMemberSelected": false, "clickLock": false, "roundStyleHeadImage": false,
             "giftArray": [{"@class": "ZQCUserGiftItem", "icon": "http://g.example/g.png", "num": "3"}],
             "giftNum": "3",
             "likeForumArray": [{"@class": "ZQCUserLikeForumItem", "forumId": "81570", "forumName": "f1"}],
             "groupArray": [{"@class": "ZQCUserGroupItem", "groupID": "1"}],
             "isOfficialAccount": "0", "itemSeparatorLocation": 0})"},
        {"empty nested records stay unset", "ZQCUserItem", R"({"priv_sets": "", "pay_member_info": []})",
         R"({"@class": "ZQCUserItem", "isMemberSelected": false, "clickLock": false, "roundStyleHeadImage": false,
             "itemSeparatorLocation": 0})"},
        {"stored thread author", "ZQCMarkAuthorItem", R"({"lz_uid": 5, "name": "n", "name_show": "N"})",
         R"({"@class": "ZQCMarkAuthorItem", "uLzID": "5", "uName": "n", "uNameShow": "N"})"},
        {"liker", "ZQCFavorerItem",
         R"({"id": 5, "name_show": "N", "portrait": "p", "user_type": "1", "is_verify": 0, "is_friend": "1",
             "zan_time": 1400000000})",
         R"({"@class": "ZQCFavorerItem", "uId": "5", "uNameShow": "N", "portrait": "p", "userType": 1,
             "verifyed": 0, "isFriend": 1, "zanTime": "1400000000"})"},
        {"distance", "ZQCUserDistanceItem", R"({"distance": "1.2km", "time": 1400000000})",
         R"({"@class": "ZQCUserDistanceItem", "distance": "1.2km", "time": "1400000000"})"},
    };
    zqtest::expectFills(kCases);
}

TEST(UserItems, ArchivedUserComesBackWithItsNestedRecords) {
    // The reply covers both shapes of nesting: single records such as priv_sets and lists of
    // records such as gift_list.
    auto user = ZQCBaseItem::initWithData<ZQCUserItem>(zqtest::json(R"({"id": 1, "iconinfo": [{"icon": "i"}],
        "priv_sets": {"like": 1}, "pay_member_info": {"props_id": 2}, "gift_list": [{"num": 3}]})"));
    auto bytes = base::Archive::encode(base::Value(user));
    ASSERT_TRUE(bytes.ok());
    base::Value restored = base::Archive::decode(bytes.value());
    ASSERT_TRUE(restored.objectAs<ZQCUserItem>());
    // The decoded user is a new object, so the trees are compared and not the pointers; a nested
    // record lost or changed on the way shows as a difference.
    EXPECT_EQ(zqtest::plainTree(restored), zqtest::plainTree(base::Value(user)));
}

// myCompare answers less for the later date, so an ascending sort puts the newest first: dates
// 100, 300, 200 come out as 300, 200, 100.
TEST(UserItems, HistorySortsNewestFirstAndKeepsEqualDatesTogether) {
    auto entry = [](const char* id, double seconds) {
        auto item = std::make_shared<ZQCUserHistoryItem>();
        item->threadID = id;
        item->date = base::Date::fromUnixSeconds(seconds);
        return item;
    };
    std::vector<std::shared_ptr<ZQCUserHistoryItem>> history = {entry("old", 100), entry("new", 300),
                                                                entry("mid", 200)};
    // std::stable_sort needs a comparator that is false for equal entries. Testing for less does
    // that, and entries with equal dates then keep their incoming order.
    std::stable_sort(history.begin(), history.end(),
                     [](const auto& a, const auto& b) { return a->myCompare(*b) == std::weak_ordering::less; });
    EXPECT_EQ(history[0]->threadID, "new");
    EXPECT_EQ(history[1]->threadID, "mid");
    EXPECT_EQ(history[2]->threadID, "old");
    // The ids differ but the dates do not, and the date alone decides: the two entries are
    // equivalent.
    EXPECT_EQ(entry("a", 5)->myCompare(*entry("b", 5)), std::weak_ordering::equivalent);
}

TEST(UserItems, ClickLockClearsAfterOneSecond) {
    // The virtual clock has to exist before startLockTimer runs, so that advance drives the timer
    // and the test need not wait for real time.
    zqtest::VirtualTime time;
    auto user = std::make_shared<ZQCUserItem>();
    user->startLockTimer();
    EXPECT_TRUE(user->clickLock);
    time.advance(0.9);
    EXPECT_TRUE(user->clickLock);
    // 0.9 + 0.1 reaches the full second, so the lock must open at 1.0 and not later; the check
    // after 0.9 rules out opening early.
    time.advance(0.1);
    EXPECT_FALSE(user->clickLock);
}

} // namespace
