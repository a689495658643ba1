/*
 * Checks how a forum's prefix settings become the list a user picks from, how a wheel over that
 * list finds its starting row, and how the picked prefix is joined to the title. The list ends
 * with kNoPrefix, and the functions agree on its meaning: a list holding it alone offers no
 * prefixes, and picking it leaves the title bare.
 */
#include "app/sendthread/ZQCThreadPrefixes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ZQCThreadPrefixes::kNoPrefix;

// In template mode type is split at single spaces and each word replaces #type# in text, so "a  b"
// yields three words with an empty one in the middle. std::nullopt is an absent setting.
struct ListCase {
    const char* name;
    bool templateMode;
    std::optional<std::string> type;
    std::optional<std::string> text;
    std::vector<std::string> expected;
};

TEST(ZQCThreadPrefixesTest, TheForumsSettingsBecomeTheChoicesWithNoPrefixLast) {
    const ListCase cases[] = {
        {"three words", true, "风光 人像 器材", "【#type#】", {"【风光】", "【人像】", "【器材】", kNoPrefix}},
        {"empty type falls back to plain", true, "", "【#type#】", {"【#type#】", kNoPrefix}},
        {"neighbouring spaces give an empty word", true, "a  b", "[#type#]", {"[a]", "[]", "[b]", kNoPrefix}},
        {"template without placeholder", true, "a b", "固定", {"固定", "固定", kNoPrefix}},
        {"every placeholder is filled", true, "x", "#type#-#type#", {"x-x", kNoPrefix}},
        {"template without text", true, "a b", std::nullopt, {kNoPrefix}},
        {"plain mode", false, "a b", "【公告】", {"【公告】", kNoPrefix}},
        {"plain mode, empty text", false, std::nullopt, "", {kNoPrefix}},
    };
    for (const auto& c : cases) {
        const auto list = ZQCThreadPrefixes::prefixList(c.templateMode, c.type, c.text);
        EXPECT_EQ(list, c.expected) << c.name;
        EXPECT_EQ(ZQCThreadPrefixes::offersPrefixes(list), c.expected.size() > 1) << c.name;
    }
}

TEST(ZQCThreadPrefixesTest, TheWheelOpensInsideItsRowsOnTheChosenEntry) {
    // The usual start: 500 rounds in.
    EXPECT_EQ(ZQCThreadPrefixes::wheelStartRow(4, 2), 2002);
    // Index 0 lands on 500 * 4 = 2000, a multiple of the count; index 2 lies two rows further on.
    EXPECT_EQ(ZQCThreadPrefixes::wheelStartRow(4, 0), 2000);
    // However many entries there are, the row exists and shows the entry.
    for (size_t count : {1u, 2u, 5u, 32u, 33u, 40u, 100u, 1000u, 8193u, 16384u}) {
        // With a count of 1 all three indexes are 0.
        for (size_t index : {size_t{0}, count / 2, count - 1}) {
            const auto row = ZQCThreadPrefixes::wheelStartRow(count, index);
            EXPECT_GE(row, 0) << count;
            EXPECT_LT(row, ZQCThreadPrefixes::kWheelRows) << count << " entries, index " << index;
            EXPECT_EQ(ZQCThreadPrefixes::entryOfRow(count, row), index) << count;
        }
    }
    // An empty list has no entry to show, whatever the row.
    EXPECT_EQ(ZQCThreadPrefixes::entryOfRow(0, 5), std::nullopt);
}

TEST(ZQCThreadPrefixesTest, TheChosenPrefixGoesRightBeforeTheTitleUnlessNoPrefixIsChosen) {
    const std::vector<std::string> list = {"【风光】", "【人像】", kNoPrefix};
    EXPECT_EQ(ZQCThreadPrefixes::joinedTitle(list, 0, "日落"), "【风光】日落");
    EXPECT_EQ(ZQCThreadPrefixes::joinedTitle(list, 1, ""), "【人像】");
    EXPECT_EQ(ZQCThreadPrefixes::joinedTitle(list, 2, "日落"), "日落");
    // Index 0 lies outside an empty list, and the title comes back unchanged.
    EXPECT_EQ(ZQCThreadPrefixes::joinedTitle({}, 0, "日落"), "日落");
}

} // namespace
