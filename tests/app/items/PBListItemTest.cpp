#include "app/items/ZQCPBListItem.h"
#include "app/items/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCPBListItemTest, ListedUsersReachTheLikesAndEveryFloor) {
    auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(zqtest::json(R"({
        "user_list": [{"id": "11", "name": "floor owner"}, {"name": "no id"}, {"id": "12", "name": "liker"}],
        "post_list": [{"id": "p1", "author_id": "11"}, {"id": "p2", "author_id": "99"}],
        "thread": {"zan": {"num": "1", "liker_id": "12"}}
    })"));
    ASSERT_EQ(page->userInfoMap->count(), 2u);
    ASSERT_TRUE(page->items);
    ASSERT_EQ(page->items->count(), 2u);
    auto first = (*page->items)[0].objectAs<ZQCPBCellItem>();
    auto second = (*page->items)[1].objectAs<ZQCPBCellItem>();
    EXPECT_EQ(first->userInfoMap, page->userInfoMap);
    ASSERT_TRUE(first->authorInfo);
    EXPECT_EQ(first->authorInfo->uName, "floor owner");
    EXPECT_FALSE(second->authorInfo) << "an author the page does not list stays unknown";
    ASSERT_TRUE(page->favorInfo);
    EXPECT_EQ(page->favorInfo->userInfoMap, page->userInfoMap);
}

TEST(ZQCPBListItemTest, ReplyWithoutUsersLeavesAnEmptyMap) {
    auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(zqtest::json(R"({"post_list": [{"id": "p1"}]})"));
    ASSERT_TRUE(page->userInfoMap);
    EXPECT_EQ(page->userInfoMap->count(), 0u);
    EXPECT_EQ((*page->items)[0].objectAs<ZQCPBCellItem>()->userInfoMap, page->userInfoMap);
}

} // namespace
