/*
 * Checks three groups of rules that turn raw numbers and strings into what pages show: forum tabs
 * and member groups, game buttons and package sizes, and account rows. The rules are called
 * without an object and the tests share no state, so neither a fixture nor an order of calls is
 * needed.
 */
#include "app/items/ZQCForumRules.h"
#include "app/items/ZQCGameRules.h"
#include "app/items/ZQCSecurityRules.h"

#include <gtest/gtest.h>

namespace {

using Tab = ZQCForumRules::Tab;

TEST(ZQCForumRules, TabsShownByTypeNameAndAddress) {
    const std::vector<Tab> builtIn = {{1, 0, "看贴", ""}, {2, 0, "热门", ""}, {3, 0, "成员", ""}, {4, 0, "群组", ""}};
    EXPECT_EQ(ZQCForumRules::visibleTabs({}), builtIn);
    // A web tab (second number 1) is judged by its address and a plain tab by its name, so the
    // third entry stays without a name and the fourth without an address. The order is kept.
    const std::vector<Tab> entries = {
        {5, 1, "活动", " "},                // a web tab with a blank address
        {1, 0, "", "http://t.example.com"}, // a plain tab without a name
        {6, 1, "", "http://t.example.com/w?x=1"},
        {2, 0, "热门", ""},
    };
    EXPECT_EQ(ZQCForumRules::visibleTabs(entries), (std::vector<Tab>{entries[2], entries[3]}));
    // The built-in tabs stand in for an empty list only; a list whose entries are all dropped
    // stays empty.
    EXPECT_TRUE(ZQCForumRules::visibleTabs({entries[0], entries[1]}).empty());
    EXPECT_EQ(ZQCForumRules::webTabAddress("http://t.example.com/w", "42"), "http://t.example.com/w&fid=42");
    EXPECT_EQ(ZQCForumRules::webTabAddress("http://t.example.com/w?x=1", "42"), "http://t.example.com/w?x=1&fid=42");
}

TEST(ZQCForumRules, MemberGroupsLevelsAndForumCards) {
    EXPECT_EQ(ZQCForumRules::memberGroupTitle("manager"), std::nullopt);
    // The title is the piece after the first underscore, up to the next one if there is one. A
    // string with no underscore has no title.
    EXPECT_EQ(ZQCForumRules::memberGroupTitle("1_吧主"), "吧主");
    EXPECT_EQ(ZQCForumRules::memberGroupTitle("1_小吧主_x_y"), "小吧主");
    EXPECT_EQ(ZQCForumRules::shownGroupMembers(0), 0u);
    EXPECT_EQ(ZQCForumRules::shownGroupMembers(3), 3u);
    EXPECT_EQ(ZQCForumRules::shownGroupMembers(9), 4u);
    EXPECT_FALSE(ZQCForumRules::showsTeamMember(""));
    EXPECT_TRUE(ZQCForumRules::showsTeamMember("小明"));
    EXPECT_TRUE(ZQCForumRules::hasLevelIcon(1));
    EXPECT_TRUE(ZQCForumRules::hasLevelIcon(18));
    EXPECT_FALSE(ZQCForumRules::hasLevelIcon(19));
    EXPECT_FALSE(ZQCForumRules::hasLevelIcon(0));

    struct Case {
        int64_t forumType, isLike;
        size_t rows;
    };
    // The forum type counts only once isLike is exactly 1: type 1 then gives three rows, type 2
    // two and type 3 none. With isLike 2, type 1 gives no rows either.
    const Case kCases[] = {{1, 1, 3}, {2, 1, 2}, {3, 1, 0}, {2, 0, 0}, {1, 2, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCForumRules::broadcastRows(c.forumType, c.isLike).size(), c.rows) << c.forumType << "/" << c.isLike;
    EXPECT_FALSE(ZQCForumRules::isFollowed(2));
    EXPECT_TRUE(ZQCForumRules::isOfficial(1));
    EXPECT_EQ(ZQCForumRules::sloganText(""), "吧主很懒，没有留下任何简介");
    EXPECT_EQ(ZQCForumRules::sloganText("天天向上"), "天天向上");
    EXPECT_EQ(ZQCForumRules::feedForumButton(1), "已关注");
    EXPECT_EQ(ZQCForumRules::feedForumButton(0), "关注");
}

TEST(ZQCGameRules, ActionsMarksAndSizes) {
    using Action = ZQCGameRules::Action;
    EXPECT_EQ(ZQCGameRules::action(1, true), Action::Start);
    EXPECT_EQ(ZQCGameRules::action(1, false), Action::Download);
    EXPECT_EQ(ZQCGameRules::action(2, false), Action::StartWebGame);
    EXPECT_EQ(ZQCGameRules::action(3, true), Action::None);
    // An address of "0" counts as no address, even with the flag set.
    EXPECT_FALSE(ZQCGameRules::canDownloadOnDetailPage("0", true));
    EXPECT_FALSE(ZQCGameRules::canDownloadOnDetailPage("https://s.example.com/g", false));
    EXPECT_TRUE(ZQCGameRules::canDownloadOnDetailPage("https://s.example.com/g", true));
    EXPECT_TRUE(ZQCGameRules::isComingSoon(1));
    EXPECT_TRUE(ZQCGameRules::isNew(2));
    EXPECT_FALSE(ZQCGameRules::isNew(1));

    struct Case {
        int64_t type;
        const char* bundle;
        std::optional<std::string> size;
    };
    // The detail page keeps the number's own text, so "3" becomes "3M", and has no size for type 2
    // or for an empty, zero or negative number. The list size below is written with one decimal,
    // so "7" becomes "7.0M".
    const Case kCases[] = {
        {1, "12.5", "12.5M"},  {0, "3", "3M"},         {2, "12", std::nullopt},
        {1, "", std::nullopt}, {1, "0", std::nullopt}, {1, "-1", std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCGameRules::detailPackageSize(c.type, c.bundle), c.size) << c.type << " " << c.bundle;
    EXPECT_EQ(ZQCGameRules::listPackageSize("12.53"), "12.5M");
    EXPECT_EQ(ZQCGameRules::listPackageSize("7"), "7.0M");
}

TEST(ZQCSecurityRules, RowsAndPasswordChange) {
    EXPECT_FALSE(ZQCSecurityRules::showsEmailRow(1));
    EXPECT_TRUE(ZQCSecurityRules::showsEmailRow(0));
    // Either of the two strings is enough on its own; only both being empty refuses the change.
    EXPECT_TRUE(ZQCSecurityRules::canChangePassword("138****0000", ""));
    EXPECT_TRUE(ZQCSecurityRules::canChangePassword("", "a***@example.com"));
    EXPECT_FALSE(ZQCSecurityRules::canChangePassword("", ""));
    EXPECT_TRUE(ZQCSecurityRules::isNormalAccount(0));
    EXPECT_FALSE(ZQCSecurityRules::isNormalAccount(-1));
}

} // namespace
