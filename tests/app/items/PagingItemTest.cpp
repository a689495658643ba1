/*
 * Checks how a paging reply is stored and then read. The item keeps the reply's values as text,
 * whether the JSON held a number or a string, and typed accessors turn that text into flags and
 * 32-bit integers. One test pins the stored text, the other the parsing, including odd and
 * oversized input.
 */
#include "app/items/ZQCPageItem.h"
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PagingItem, FillsEveryRawFieldAsText) {
    base::Value actual = zqtest::filledTree("ZQCPageItem", R"({"current_page": 2, "has_more": "1", "has_prev": 1,
        "offset": 20, "page_size": 20, "total_count": 45, "total_page": 3})");
    EXPECT_EQ(actual, zqtest::json(R"({"@class": "ZQCPageItem", "pCurrentPage": "2", "pHasMore": "1",
        "pHasPrev": "1", "pOffset": "20", "pPageSize": "20", "pTotalCount": "45", "pTotalPage": "3"})"))
        << actual.description();
}

TEST(PagingItem, ReadsFlagsAndIntegersFromTheRawText) {
    struct Case {
        const char* name;
        const char* reply;
        bool hasMore;
        int32_t currentPage;
    };
    // A flag is true only above zero, so -1 reads as false and "2" as true. Integers skip leading
    // spaces and stop at the first character that is not a digit: " -2" gives -2, "3abc" gives 3,
    // and text without digits gives 0.
    static const Case kCases[] = {
        {"one", R"({"has_more": 1, "current_page": 1})", true, 1},
        {"zero", R"({"has_more": 0, "current_page": "0"})", false, 0},
        {"negative", R"({"has_more": -1, "current_page": " -2"})", false, -2},
        {"empty", R"({"has_more": "", "current_page": ""})", false, 0},
        {"missing", R"({})", false, 0},
        {"any positive value", R"({"has_more": "2", "current_page": "3abc"})", true, 3},
        {"no digits", R"({"has_more": "yes", "current_page": "abc"})", false, 0},
        {"beyond 32 bits", R"({"has_more": "99999999999", "current_page": "-99999999999"})", true, INT32_MIN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto page = ZQCBaseItem::initWithData<ZQCPageItem>(zqtest::json(c.reply));
        EXPECT_EQ(page->hasMore(), c.hasMore);
        EXPECT_EQ(page->currentPage(), c.currentPage);
    }
    auto page = ZQCBaseItem::initWithData<ZQCPageItem>(zqtest::json(
        R"({"has_prev": "1", "offset": "40", "page_size": "20", "total_count": "2147483648", "total_page": "7"})"));
    EXPECT_TRUE(page->hasPrev());
    EXPECT_EQ(page->offset(), 40);
    EXPECT_EQ(page->pageSize(), 20);
    // 2147483648 is one more than int32_t can hold, so the accessor stays at 2147483647 instead of
    // wrapping to a negative number.
    EXPECT_EQ(page->totalCount(), INT32_MAX);
    EXPECT_EQ(page->totalPage(), 7);
}

} // namespace
