/*
 * Runs two kinds of paging banner on virtual time. The first lays its items out in a row closed by
 * a copy of item 0, and jumps from that copy back to the first page. The second shows the
 * previous, current and next items on three pages and returns to the middle page after a step, so
 * the same offset can mean "one further" again and again. The web image manager, the image cache
 * and the resource manager are shared by the process, and the fixture clears them around each
 * case.
 */
#include "app/widgets/ZQCBannerCoverImageView.h"
#include "app/widgets/ZQCScrollImageView.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCResManager.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/controls/MXPPageControl.h"
#include "support/VirtualTime.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

class BannerTest : public testing::Test {
protected:
    BannerTest() {
        // This thread is made the main one before anything else, since the banners' timers run on
        // its loop.
        base::RunLoop::setMainThread();
        reset();
    }
    ~BannerTest() override { reset(); }
    // Called before and after a case, because a picture cached by one case would otherwise show at
    // once in another.
    static void reset() {
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // A picture in the memory cache shows inside the load call.
    static void cachePicture(const std::string& url) {
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(32, 12, 0x3399CC), url, false);
    }
    static std::vector<std::shared_ptr<ZQCScrollImageViewItem>> bannerItems(int count) {
        std::vector<std::shared_ptr<ZQCScrollImageViewItem>> items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<ZQCScrollImageViewItem>();
            item->picUrl = "https://pics.example.com/banner" + std::to_string(i) + ".jpg";
            item->index = i;
            items.push_back(item);
        }
        return items;
    }
    static std::vector<std::shared_ptr<ZQCScrollBannerItem>> coverItems(int count) {
        std::vector<std::shared_ptr<ZQCScrollBannerItem>> items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<ZQCScrollBannerItem>();
            // The spaces around the address are deliberate: the banner has to trim them before the
            // address matches the one the picture is cached under.
            item->picUrl = " https://pics.example.com/cover" + std::to_string(i) + ".jpg ";
            item->index = i;
            items.push_back(item);
        }
        return items;
    }
    // Gives the item indexes of the pages from left to right, that is previous, current and next.
    static std::vector<int64_t> shownIndexes(const ZQCBannerCoverImageView& banner) {
        std::vector<int64_t> indexes;
        for (const auto& item : banner.curImagesArray())
            indexes.push_back(item->index);
        return indexes;
    }

    // Members outlive the destructor's body, so the last reset() still runs with the test home and
    // the virtual clock in place.
    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

// Refuses automatic sliding, so restartScrollTimer() must leave the banner without a timer.
class NoAutoSlide : public ZQCScrollImageViewDelegate {
public:
    std::optional<bool> scrollImageViewCanSlideAutomatic() override { return false; }
};

TEST_F(BannerTest, ScrollBannerPagesOnItsTimerAndWrapsToTheFirstItem) {
    auto banner = ZQCScrollImageView::create({0, 0, 320, 100});
    banner->setDataWithItemList(bannerItems(3));
    auto& scroll = *banner->scrollView();
    // Three items take four pages, 1280 points in all, because of the closing copy.
    EXPECT_EQ(scroll.contentSize(), ui::Size(4 * 320, ZQCScrollImageView::kContentHeight));
    auto views = banner->pageViews();
    ASSERT_EQ(views.size(), 4u);
    std::vector<long> tags;
    for (const auto& view : views)
        tags.push_back(view->tag());
    EXPECT_EQ(tags, (std::vector<long>{0, 1, 2, 0})) << "the copy of item 0 closes the row";
    EXPECT_EQ(views[3]->frame(), ui::Rect(960, 0, 320, 100));

    banner->restartScrollTimer();
    std::vector<long> pages;
    for (int tick = 0; tick < 4; ++tick) {
        time_.advance(ZQCScrollImageView::kDefaultSlideInterval);
        pages.push_back(banner->pageControl()->currentPage());
    }
    // The third tick shows item 0 again, and the fourth goes on to item 1 at x 320 instead of
    // running off the end of the row.
    EXPECT_EQ(pages, (std::vector<long>{1, 2, 0, 1}));
    EXPECT_EQ(scroll.contentOffset().x, 320) << "from the last item straight on to item 0, then item 1";

    // Taps report the item at the view's tag; the copy reports item 0.
    std::vector<int64_t> tapped;
    // A missing item is recorded as -1, so it would show up as a wrong index in the comparison
    // below.
    banner->setScrollImageViewItemBlock(
        [&](const std::shared_ptr<ZQCScrollImageViewItem>& item) { tapped.push_back(item ? item->index : -1); });
    banner->handleClickImageView(*views[2]);
    banner->handleClickImageView(*views[3]);
    EXPECT_EQ(tapped, (std::vector<int64_t>{2, 0}));
    banner->invalidateTimer();
}

TEST_F(BannerTest, ScrollBannerWithoutTimer) {
    auto single = ZQCScrollImageView::create({0, 0, 320, 100});
    // A single item gets no closing copy. With nowhere to page to, the width stays at 320, the
    // page control is hidden and no timer starts.
    single->setDataWithItemList(bannerItems(1));
    single->restartScrollTimer();
    EXPECT_FALSE(single->autoScrollTimer());
    EXPECT_TRUE(single->pageControl()->isHidden());
    EXPECT_EQ(single->scrollView()->contentSize().width, 320);

    auto owner = std::make_shared<NoAutoSlide>();
    auto held = ZQCScrollImageView::create({0, 0, 320, 100});
    held->setDelegate(owner);
    held->setDataWithItemList(bannerItems(3));
    held->restartScrollTimer();
    EXPECT_FALSE(held->autoScrollTimer());
    // Ten seconds pass so that a slide started by some other route would also be noticed.
    time_.advance(10);
    EXPECT_EQ(held->scrollView()->contentOffset().x, 0);
}

TEST_F(BannerTest, ScrollBannerKeepsPictureViewsOfUnchangedAddresses) {
    auto banner = ZQCScrollImageView::create({0, 0, 320, 100});
    auto items = bannerItems(2);
    banner->setDataWithItemList(items);
    auto before = banner->pageViews();
    // These are new item objects with equal addresses, so a picture view can be matched by its
    // address or place but not by the item's identity.
    auto changed = bannerItems(2);
    changed[1]->picUrl = "https://pics.example.com/other.jpg";
    cachePicture(*changed[1]->picUrl);
    banner->setDataWithItemList(changed);
    auto after = banner->pageViews();
    // Two items and the copy of item 0 make three views.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]) << "a changed address loads into the same view";
    EXPECT_EQ(after[1]->currentURL(), changed[1]->picUrl);
}

// Each banner decides its wrap jump from where it rests, so one banner's
// history cannot change where another one jumps.
TEST_F(BannerTest, WrapJumpIsDecidedPerBanner) {
    auto first = ZQCScrollImageView::create({0, 0, 320, 100});
    auto second = ZQCScrollImageView::create({0, 0, 320, 100});
    first->setDataWithItemList(bannerItems(3));
    second->setDataWithItemList(bannerItems(3));

    // The offset is put on the copy by hand, and the method that ends a swipe is then called
    // directly to make the jump.
    first->scrollView()->setContentOffset({3 * 320, 0});
    first->didEndDecelerating(*first->scrollView());
    EXPECT_EQ(first->scrollView()->contentOffset().x, 0) << "from the copy of item 0 back to the first page";

    // The first banner has just jumped. If the two shared any memory of that, this one could move
    // away from its first page.
    second->scrollView()->setContentOffset({0, 0});
    second->didEndDecelerating(*second->scrollView());
    EXPECT_EQ(second->scrollView()->contentOffset().x, 0) << "item 0 on the first page stays";
    EXPECT_EQ(second->pageControl()->currentPage(), 0);

    // The same banner must jump a second time from the same place, so the first jump may not use
    // the ability up.
    first->scrollView()->setContentOffset({3 * 320, 0});
    first->didEndDecelerating(*first->scrollView());
    EXPECT_EQ(first->scrollView()->contentOffset().x, 0);
}

TEST_F(BannerTest, CoverBannerShowsPreviousCurrentAndNext) {
    auto banner = ZQCBannerCoverImageView::create({0, 0, 320, 120});
    cachePicture("https://pics.example.com/cover0.jpg");
    banner->setCoverItems(coverItems(3));
    auto& scroll = *banner->scrollView();
    EXPECT_EQ(banner->curPage(), 0);
    EXPECT_EQ(shownIndexes(*banner), (std::vector<int64_t>{2, 0, 1})) << "new items on item 0 stay there";
    // 320 is the middle of the three pages, where the current item rests.
    EXPECT_EQ(scroll.contentOffset().x, 320);
    EXPECT_EQ(banner->mImageView()->currentURL(), "https://pics.example.com/cover0.jpg") << "trimmed";

    // Each call is one step forward. The banner goes back to 320 within the call, so the second
    // 640 is a real change again and takes the page from 1 to 2.
    scroll.setContentOffset({640, 0});
    scroll.setContentOffset({640, 0});
    EXPECT_EQ(banner->curPage(), 2);
    EXPECT_EQ(shownIndexes(*banner), (std::vector<int64_t>{1, 2, 0}));
    // The step after the last item wraps: the current item becomes 0, with 2 before it and 1 after
    // it.
    scroll.setContentOffset({640, 0});
    EXPECT_EQ(shownIndexes(*banner), (std::vector<int64_t>{2, 0, 1}));
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
    // Offset 0 is the page of the previous item, so this is a step backwards.
    scroll.setContentOffset({0, 0});
    EXPECT_EQ(banner->curPage(), 2) << "a step back from item 0 is the last item";

    std::vector<int64_t> tapped;
    banner->setCoverImageViewSelectItemBlock(
        [&](const std::shared_ptr<ZQCScrollBannerItem>& item) { tapped.push_back(item->index); });
    // The tap carries no view or index, so it must report the current item, here the last one.
    banner->imageViewDidTaped();
    EXPECT_EQ(tapped, (std::vector<int64_t>{2}));
    banner->invalideTimerForDealloc();
}

// A header gives its banner the same items again on every change of its
// page: the picture shown keeps filling the banner, as it did when it came.
TEST_F(BannerTest, CoverBannerGivenItsItemsAgainKeepsThePictureFilling) {
    auto banner = ZQCBannerCoverImageView::create({0, 0, 320, 120});
    cachePicture("https://pics.example.com/cover0.jpg");
    banner->setCoverItems(coverItems(1));
    const auto& view = banner->lImageView();
    ASSERT_EQ(view->currentURL(), "https://pics.example.com/cover0.jpg");
    EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFill);
    // These are new item objects, but they carry the address that the view already shows.
    banner->setCoverItems(coverItems(1));
    EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFill);
    banner->invalideTimerForDealloc();
}

TEST_F(BannerTest, CoverBannerKeepsItsPageWithinNewItems) {
    auto banner = ZQCBannerCoverImageView::create({0, 0, 320, 120});
    banner->setCoverItems(coverItems(5));
    auto& scroll = *banner->scrollView();
    // Four steps forward from item 0 reach item 4, the last of five.
    for (int step = 0; step < 4; ++step)
        scroll.setContentOffset({640, 0});
    ASSERT_EQ(banner->curPage(), 4);

    // Five items on item 4 step back to item 3 with new items of the same count.
    banner->setCoverItems(coverItems(5));
    EXPECT_EQ(banner->curPage(), 3);

    // Two items: the page falls within them before the step back.
    banner->setCoverItems(coverItems(2));
    EXPECT_EQ(banner->curPage(), 0);
    // Two items still fill three pages, with item 1 on both sides of item 0. The entry at position
    // 1 is the current item.
    ASSERT_EQ(banner->curImagesArray().size(), 3u);
    EXPECT_EQ(banner->curImagesArray()[1]->index, 0);
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);

    // An empty list has no current item, so the page falls back to 0, the shown items are dropped
    // and no timer is left to move them.
    banner->setCoverItems({});
    EXPECT_EQ(banner->curPage(), 0);
    EXPECT_TRUE(banner->curImagesArray().empty());
    EXPECT_FALSE(banner->autoMoveTimer());
    banner->invalideTimerForDealloc();
}

TEST_F(BannerTest, CoverBannerSlidesEveryFiveSeconds) {
    auto banner = ZQCBannerCoverImageView::create({0, 0, 320, 120});
    banner->setCoverItems(coverItems(3));
    ASSERT_TRUE(banner->autoMoveTimer());
    std::vector<int64_t> pages;
    for (int slide = 0; slide < 4; ++slide) {
        // The first advance lets the timer fire and the second lets the scroll animation finish,
        // with a little to spare. The page is read only after the banner has settled on its new
        // item.
        time_.advance(ZQCBannerCoverImageView::kSlideInterval);
        time_.advance(ui::ScrollView::kScrollAnimationDuration + 0.1);
        pages.push_back(banner->curPage());
    }
    EXPECT_EQ(pages, (std::vector<int64_t>{1, 2, 0, 1}));
    EXPECT_EQ(banner->scrollView()->contentOffset().x, 320);
    banner->invalideTimerForDealloc();
    // Twenty seconds leave room for four slides, which would take three items from page 1 to page
    // 2. Staying on page 1 shows that the timer has stopped.
    time_.advance(20);
    EXPECT_EQ(banner->curPage(), 1);
}

} // namespace
