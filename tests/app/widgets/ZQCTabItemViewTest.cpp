/*
 * Checks the layout of a tab item and the title it takes from its index, including that an index
 * outside 0 to 3 leaves the item as it was.
 */
#include "app/widgets/ZQCTabItemView.h"

#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCTabItemView, FacesOfTheFourMainTabs) {
    zqtest::AppTestHome home;
    auto view = ZQCTabItemView::create({0, 0, 64, 49});
    // The 30-point image is centred, (64 - 30) / 2 = 17, and the label fills the rest: 4 + 30 =
    // 34, 49 - 34 = 15.
    EXPECT_EQ(view->itemImageView()->frame(), ui::Rect(17, 4, 30, 30));
    EXPECT_EQ(view->itemLabel()->frame(), ui::Rect(0, 34, 64, 15));
    const std::pair<int32_t, const char*> cases[] = {{0, "进吧"}, {1, "看贴"}, {2, "消息"}, {3, "发现"}};
    for (auto [index, title] : cases) {
        view->setItemIndex(index);
        EXPECT_EQ(view->itemLabel()->text(), title);
    }
    EXPECT_EQ(view->itemImageView()->image()->bitmap(), ZQCSkinImage::imageForKey("icon_tabbar_finding_s")->bitmap());
    view->setItemIndex(4);
    view->setItemIndex(-1);
    EXPECT_EQ(view->itemLabel()->text(), "发现") << "other indexes change nothing";
}

} // namespace
