/*
 * Checks how search text with highlight marks becomes plain text plus ranges, and how result pages
 * are joined. The first tests call the conversion directly through convertMarks; the next goes
 * through an item's setters, where the title's font also depends on the content. The last one
 * works on whole results and covers merging, a missing list and reset.
 */
#include "app/uifoundation/SearchPostResult.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ranges = std::vector<base::Utf16Range>;

// Fixes the marks, colours and fonts, red bold against black regular, so that the cases differ
// only in their text.
SearchPostResultItem::Highlighted convertMarks(const std::string& text) {
    return SearchPostResultItem::hilightString(text, "<em>", "</em>", ui::Color::hex(0xFF0000),
                                               ui::Font::boldSystemFont(14), ui::Color::black(),
                                               ui::Font::systemFont(14));
}

TEST(SearchPostResultItem, MarksBecomeHighlightedRangesOfThePlainText) {
    struct Case {
        const char* name;
        std::string text;
        std::string plain;
        Ranges ranges;
    };
    // Ranges are start and length in the plain text, in UTF-16 units: in the multi-byte case the
    // highlight starts after two characters and has length 1 + 1 + 2 = 4, as the emoji takes two
    // units. An unclosed mark leaves the whole text as it was, even the complete pair before it.
    // In the nested case the inner start mark counts as text, so the range covers 6 units.
    const Case kCases[] = {
        {"one word", "a<em>b</em>c", "abc", {{1, 1}}},
        {"two in a row", "<em>x</em><em>y</em>", "xy", {{0, 1}, {1, 1}}},
        {"unclosed after a pair", "<em>x</em>a<em>b", "<em>x</em>a<em>b", {}},
        {"an end mark alone", "a</em>b", "a</em>b", {}},
        {"an empty mark", "<em></em>x", "x", {}},
        {"nested: the first end mark closes", "<em>a<em>b</em>c</em>", "a<em>bc</em>", {{0, 6}}},
        {"multi-byte, counted in UTF-16", "帖子<em>搜索😀</em>结果", "帖子搜索😀结果", {{2, 4}}},
        // A four-byte sequence cut by a mark is ill-formed on both sides: each
        // part reads as U+FFFD, the same in the ranges as in the plain text.
        {"a sequence cut by marks", "a\xF0<em>\x9F\x98\x80</em>", "a\uFFFD\uFFFD\uFFFD\uFFFD", {{2, 3}}},
        {"nothing", "", "", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = convertMarks(c.text);
        EXPECT_EQ(result.plain, c.plain);
        EXPECT_EQ(result.ranges, c.ranges);
        EXPECT_EQ(result.attributed.length(), base::utf16Length(c.plain));
    }
}

TEST(SearchPostResultItem, HighlightedWordsCarryTheHighlightAttributes) {
    auto result = convertMarks("a<em>b</em>c");
    bool sawHighlight = false;
    for (const auto& run : result.attributed.runs()) {
        // The marked letter b is the second of three, so its run starts at 1 with length 1.
        bool highlighted = run.range == base::Utf16Range{1, 1};
        EXPECT_EQ(run.attributes.foregroundColor, highlighted ? ui::Color::hex(0xFF0000) : ui::Color::black());
        sawHighlight |= highlighted;
    }
    // Without this the loop would also pass on a text made of one black run.
    EXPECT_TRUE(sawHighlight);
}

TEST(SearchPostResultItem, TitleFontFollowsWhetherThereIsContentAndNewValuesAreConvertedAgain) {
    SearchPostResultItem withContent;
    withContent.setTitle("<em>标题</em>");
    // The content arrives after the title, yet the title must still end up with the size 12 used
    // beside content, not 14.
    withContent.setContent("内<em>容</em>");
    EXPECT_EQ(withContent.title(), "标题");
    EXPECT_EQ(withContent.content(), "内容");
    ASSERT_FALSE(withContent.hilightedTitle().runs().empty());
    EXPECT_EQ(withContent.hilightedTitle().runs().front().attributes.font->pointSize(), 12);
    // The marked character is the last one of the content, so its run is the last.
    EXPECT_EQ(withContent.hilightedContent().runs().back().attributes.foregroundColor,
              ZQCResColor::linkTipColorForKey("A"));

    SearchPostResultItem alone;
    // The first start mark pairs with the first end mark, and what remains looks like marked text
    // again. A second conversion would reduce it to x, which the later check would notice.
    alone.setTitle("<em><em>x</em></em>");
    EXPECT_EQ(alone.title(), "<em>x</em>");
    EXPECT_EQ(alone.hilightedTitle().runs().front().attributes.font->pointSize(), 14);
    alone.setContent("");
    EXPECT_EQ(alone.title(), "<em>x</em>") << "a plain text is never converted a second time";
    alone.setTitle("<em>new</em>");
    EXPECT_EQ(alone.title(), "new");
}

TEST(SearchPostResult, PagesMergeAndAResultWithoutAListChangesNothing) {
    SearchPostResult result;
    result.word = "zequa";
    result.addItem(std::make_shared<SearchPostResultItem>());
    SearchPostResult next;
    next.pageNumber = 2;
    next.pageSize = 20;
    next.totalCount = 41;
    next.hasMore = true;
    next.addItem(std::make_shared<SearchPostResultItem>());
    result.mergeMoreResult(&next);
    // One item from each page: the items add up, while the page number and the flag for more are
    // taken from the newer page.
    EXPECT_EQ(result.items->size(), 2u);
    EXPECT_EQ(result.pageNumber, 2u);
    EXPECT_TRUE(result.hasMore);

    SearchPostResult listless;
    // A null list, unlike an empty one, makes the merge skip the other fields too, so page number
    // 9 must not be taken over.
    listless.items.reset();
    listless.pageNumber = 9;
    result.mergeMoreResult(&listless);
    result.mergeMoreResult(nullptr);
    EXPECT_EQ(result.pageNumber, 2u);

    result.reset();
    EXPECT_FALSE(result.word);
    // After a reset the list must exist and be empty, since it is dereferenced here.
    EXPECT_TRUE(result.items->empty());
    EXPECT_EQ(result.totalCount, 0);
}

} // namespace
