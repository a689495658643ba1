/*
 * Checks a count badge's text, pill width and visibility, its red-point mode, and that giving it
 * the same count again causes no second layout. Each count gets a fresh badge, so no result
 * depends on the one before.
 */
#include "app/widgets/ZQCBadgeView.h"

#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

TEST(ZQCBadgeView, CountsPillsAndTheRedPoint) {
    zqtest::AppTestHome home;
    struct Case {
        int32_t count;
        bool hidden;
        const char* text;
        double pillWidth;
    };
    // 98 is the largest count shown as a number; 99 already reads "99+" and widens the pill from
    // 18 to 24. Zero and negative counts hide the badge, and their text is never compared.
    const Case cases[] = {
        {5, false, "5", 18},
        {98, false, "98", 18},
        {99, false, "99+", 24},
        {1200, false, "99+", 24},
        {0, true, nullptr, 0},
        {-3, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto badge = ZQCBadgeView::create({10, 10, 0, 0});
        badge->displayRedNum(c.count);
        EXPECT_EQ(badge->isHidden(), c.hidden);
        if (c.hidden)
            continue;
        EXPECT_EQ(badge->badgeLabel()->text(), c.text);
        EXPECT_EQ(badge->badgeIcon()->frame(), ui::Rect(0, 0, c.pillWidth, 18));
        // The badge is created with no size, so it sets its own and keeps the origin it was given.
        EXPECT_EQ(badge->frame(), ui::Rect(10, 10, c.pillWidth, ZQCBadgeView::kHeight));
    }

    auto point = ZQCBadgeView::create();
    point->displayRedPoint(1);
    EXPECT_FALSE(point->isHidden());
    EXPECT_EQ(point->badgeLabel()->alpha(), 0);
    EXPECT_EQ(point->badgeLabel()->text(), "");
    auto mark = ZQCSkinImage::imageForKey("icon_maintab_prompt_new")->size();
    // The mark's right edge stays at 12 whatever its width: a mark 10 points wide would start at
    // 2.
    EXPECT_EQ(point->badgeIcon()->frame(), ui::Rect(12 - mark.width, 1, mark.width, mark.height));
    EXPECT_EQ(point->frame().size.height, ZQCBadgeView::kHeight);
    point->displayRedPoint(0);
    EXPECT_TRUE(point->isHidden());
}

TEST(ZQCBadgeView, SameCountLaysOutOnce) {
    zqtest::AppTestHome home;
    auto badge = ZQCBadgeView::create();
    badge->setBadge(3);
    badge->setBadge(3);
    EXPECT_EQ(badge->layoutCount(), 1);
    badge->setBadge(4);
    EXPECT_EQ(badge->layoutCount(), 2);
}

} // namespace
