/*
 * Fills social items from sample replies and compares the result with expected JSON. One table
 * drives a single test: each row names an item class, gives a reply, and states the tree that the
 * filled item must print, including nested items and their classes. The rows share no state, so a
 * new item can be covered by adding a row. Some rows hold a nearly empty reply on purpose, to pin
 * the difference between a missing value, an empty list and a default.
 */
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so rows can be copied or kept static without owning anything.
struct FillCase {
    const char* name;
    // Name by which the item class is looked up at run time. It has to match the "@class" value at
    // the top of the expected tree.
    const char* itemClass;
    // The reply as JSON text. Its keys are the server's, which often differ from the item's field
    // names, as with user_id and userID.
    const char* reply;
    // The complete expected tree, not a subset: a field that the item prints but this text lacks
    // makes the row fail.
    const char* expected;
};

// Chat users, group members, recommended users, contacts and relations.
TEST(SocialItems, FillEveryFieldFromItsKeyPath) {
    // Numbers turn into text, so a longitude of 116.25 becomes "116.25". An empty list where a
    // list is expected stays an empty list, as with the chat user's zshowIcon. An empty list where
    // a single object is expected leaves the field unset, as with the recommended user's
    // zshow_icon. Contact lists absent from the reply are left out, so a reply with only removals
    // prints just deleteContactsGroupList. Plain strings, such as the name suggestions, stay
    // strings and are not wrapped in items. Flags and heights such as isChecked appear with their
    // defaults even though no reply sets them.
    static const FillCase kCases[] = {
        {"chat user", "ZQCIMMsgUserItem",
         R"({"userId": 7, "userName": "u", "portrait": "p", "sex": 1, "userDistance": "0.5km", "nickName": "nick",
             "position": "here", "lng": 116.25, "lat": "39.9", "inTime": 1400000000, "loginTime": 1400000001,
             "lastReplyTime": 1400000002, "sysGroupId": 3, "userType": 1,
             "permission": {"isGroupOwner": 1, "isGroupManager": 0},
             "zshowIcon": [{"icon": "http://z.example/i.png", "name": "vip", "url": "http://z.example"}]})",
         R"({"@class": "ZQCIMMsgUserItem", "userId": "7", "userName": "u", "portrait": "p", "sex": "1",
             "userDistance": "0.5km", "nickName": "nick", "position": "here", "lng": "116.25", "lat": "39.9",
             "inTime": "1400000000", "loginTime": "1400000001", "lastReplyTime": "1400000002", "sysGroupId": "3",
             "permission": {"@class": "ZQCIMGroupUserPermission", "isGroupOwner": "1", "isGroupManager": "0"},
             "userType": "1",
             "zshowIcon": [{"@class": "ZQCIMUserShowInfo", "icon": "http://z.example/i.png", "name": "vip",
                            "url": "http://z.example"}]})"},
        {"chat user without permission and with no icons", "ZQCIMMsgUserItem", R"({"userId": "7", "zshowIcon": []})",
         R"({"@class": "ZQCIMMsgUserItem", "userId": "7", "zshowIcon": []})"},
        {"group member", "ZQCIMGroupUserListItem",
         R"({"userId": 7, "userName": "u", "nickName": "n", "portrait": "p", "sex": 2, "position": "here",
             "lng": "116.2", "lat": "39.9", "inTime": 1, "loginTime": 2, "lastReplyTime": 3,
             "permission": {"isGroupManager": 1}})",
         R"({"@class": "ZQCIMGroupUserListItem", "userId": "7", "userName": "u", "nickName": "n", "portrait": "p",
             "sex": "2", "position": "here", "lng": "116.2", "lat": "39.9", "inTime": "1", "loginTime": "2",
             "lastReplyTime": "3", "permission": {"@class": "ZQCIMGroupUserPermission", "isGroupManager": "1"},
             "itemSeparatorLocation": 0, "isChecked": false})"},
        {"recommended user", "ZQCFrsRecommendUserInfoItem",
         R"({"user_info": {"user_id": 9, "portrait": "p", "user_name": "u", "gender": 1, "intro": "i",
                           "zshow_icon": {"icon": "http://z.example/i.png", "name": "vip", "url": "http://z.example"}},
             "common_forum": [{"common_forum": "f1"}, {"common_forum": "f2"}],
             "post_info": [{"common_post_pic": "http://p.example/s.jpg", "large_post_pic": "http://p.example/l.jpg"}],
             "pos_name": "3", "message": "m"})",
         R"({"@class": "ZQCFrsRecommendUserInfoItem",
             "userInfoItem": {"@class": "ZQCFrsUserInfoItem", "userID": "9", "portrait": "p", "userName": "u",
                              "gender": "1", "intro": "i",
                              "zshowIcon": {"@class": "ZQCMedalItem", "iconURL": "http://z.example/i.png",
                                            "iconName": "vip", "linkURL": "http://z.example"}},
             "forumInfo": [{"@class": "ZQCFrsRecommendUserBarInfo", "commonForum": "f1"},
                           {"@class": "ZQCFrsRecommendUserBarInfo", "commonForum": "f2"}],
             "postInfo": [{"@class": "ZQCFrsRecommendUserPostInfo", "commonPostPic": "http://p.example/s.jpg",
                           "largePostPic": "http://p.example/l.jpg"}],
             "posName": "3", "message": "m", "recommendUserItemHeight": 0})"},
        {"recommended user with an empty icon", "ZQCFrsUserInfoItem", R"({"user_id": "9", "zshow_icon": []})",
         R"({"@class": "ZQCFrsUserInfoItem", "userID": "9"})"},
        {"contact list", "ZQCContactsListIDL",
         R"({"address_list": [{"key": "W", "friend_list": [
                {"portrait": "p", "user_id": 5, "user_name": "wang", "quanpin": "wang", "key": "W",
                 "location": {"distance": "1km", "time": 1400000000, "is_hide": 0}}]}],
             "robots_list": [{"key": "#"}], "timestamp": 1400000009})",
         R"({"@class": "ZQCContactsListIDL",
             "addContactsGroupList": [{"@class": "ZQCContactsIDL", "groupTitle": "W", "contactsList": [
                {"@class": "ZQCMyFriendItem", "protrait": "p", "userID": "5", "userName": "wang",
                 "namePinYin": "wang", "sectionTitle": "W",
                 "lbsInfo": {"@class": "ZQCLBSInfoIDL", "distance": "1km", "updateTimestamp": "1400000000",
                             "isHide": "0"}}]}],
             "officialAccountList": [{"@class": "ZQCContactsIDL", "groupTitle": "#"}],
             "contactsTime": "1400000009"})"},
        {"contact list with only removals", "ZQCContactsListIDL", R"({"deleted_list": [{"key": "A"}]})",
         R"({"@class": "ZQCContactsListIDL",
             "deleteContactsGroupList": [{"@class": "ZQCContactsIDL", "groupTitle": "A"}]})"},
        {"friends page", "ZQCPersonRelationItem",
         R"({"page": {"current_page": 1, "total_count": "2"}, "user_list": [{"id": 1}, {"id": 2}],
             "common_user_list": [{"id": 2}], "tafriendnum": 40, "commonfriendnum": "1"})",
         R"({"@class": "ZQCPersonRelationItem",
             "page": {"@class": "ZQCPageItem", "pCurrentPage": "1", "pTotalCount": "2"},
             "userList": [{"@class": "ZQCUserItem", "uID": "1", "isMemberSelected": false, "clickLock": false,
                           "roundStyleHeadImage": false, "itemSeparatorLocation": 0},
                          {"@class": "ZQCUserItem", "uID": "2", "isMemberSelected": false, "clickLock": false,
                           "roundStyleHeadImage": false, "itemSeparatorLocation": 0}],
             "commonUserList": [{"@class": "ZQCUserItem", "uID": "2", "isMemberSelected": false,
                                 "clickLock": false, "roundStyleHeadImage": false, "itemSeparatorLocation": 0}],
             "taFriendNum": "40", "commonFriendNum": "1"})"},
        {"name suggestions", "ZQCPersonRelationSuggestListItem", R"({"uname": ["wa", "wang"]})",
         R"({"@class": "ZQCPersonRelationSuggestListItem", "suggestList": ["wa", "wang"]})"},
        {"friend request message", "ZQCNewFriendReplyItem",
         R"({"user_id": 1, "friend_id": 2, "message": "hello", "time": 1400000000})",
         R"({"@class": "ZQCNewFriendReplyItem", "userID": "1", "friendID": "2", "message": "hello",
             "time": "1400000000"})"},
        {"accepted friend", "ZQCNewFriendPassIDL", R"({"friend_info": {"user_id": 3, "user_name": "li"}})",
         R"({"@class": "ZQCNewFriendPassIDL",
             "myFriendItem": {"@class": "ZQCMyFriendItem", "userID": "3", "userName": "li"}})"},
    };
    // Mismatches are reported without leaving the loop, so one run shows all the rows that differ.
    for (const FillCase& c : kCases) {
        // Adds the row's name to failures inside this pass; without it they would all point to the
        // same line below.
        SCOPED_TRACE(c.name);
        // Builds the item from its class name and turns it back into a plain value, so items of
        // unrelated types can be compared in the same way and this loop needs no item headers.
        base::Value actual = zqtest::filledTree(c.itemClass, c.reply);
        // Both sides are compared as parsed values, so line breaks and indentation in the expected
        // text do not matter. The description prints what the item really held.
        EXPECT_EQ(actual, zqtest::json(c.expected)) << actual.description();
    }
}

} // namespace
