/*
 * Checks how replies with group lists become item trees, and how a parameter item picks its list
 * type. The first test sends a table of replies through expectFills; the second sets a flag on an
 * item directly, with no reply involved.
 */
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupListItems, FillEveryFieldFromItsKeyPath) {
    // Empty and missing keys give different trees: groups as [] becomes an empty groupList and
    // groupPerm as {} becomes an item without properties, while a reply of {} leaves both out.
    static const zqtest::FillCase kCases[] = {
        {"groups of a user", "ZQCGroupListIDL",
         R"({"groups": [{"groupId": 12345, "forumId": 81570, "name": "g", "intro": "i", "portrait": "p",
                         "maxMemberNum": 500, "memberNum": "20", "authorId": 7, "authorName": "a", "grade": 2,
                         "isGroupManager": 0, "groupType": 4}],
             "commonGroups": [{"groupId": 1}], "groupPerm": {}, "groupnum": 1, "commongroupnum": 1})",
         R"({"@class": "ZQCGroupListIDL",
             "groupList": [{"@class": "ZQCIMGroupListItem", "groupID": "12345", "forumID": "81570",
                            "groupName": "g", "groupInfo": "i", "groupPortrait": "p", "maxMemberNum": "500",
                            "memberNum": "20", "groupOwnerID": "7", "groupOwnerName": "a", "groupGrade": "2",
                            "isGroupManager": "0", "groupType": "4"}],
             "commonGroupList": [{"@class": "ZQCIMGroupListItem", "groupID": "1"}],
             "groupPerm": {"@class": "ZQCIMGroupPermItem"}, "groupNum": "1", "commonGroupNum": "1"})"},
        {"groups of a forum", "ZQCGroupListIDL", R"({"groups": [], "groupPerm": {}})",
         R"({"@class": "ZQCGroupListIDL", "groupList": [], "groupPerm": {"@class": "ZQCIMGroupPermItem"}})"},
        {"no groups at all", "ZQCGroupListIDL", R"({})", R"({"@class": "ZQCGroupListIDL"})"},
    };
    zqtest::expectFills(kCases);
}

TEST(GroupListItems, RecommendationTabChoosesTheListType) {
    // listType follows the flag at the time of the call: 2 while isNeedDisPlayGoodRec has its
    // initial value, 1 once the same object has it set to true.
    ZQCIMEnterForumGroupListItem params;
    EXPECT_EQ(params.listType(), 2);
    params.isNeedDisPlayGoodRec = true;
    EXPECT_EQ(params.listType(), 1);
}

} // namespace
