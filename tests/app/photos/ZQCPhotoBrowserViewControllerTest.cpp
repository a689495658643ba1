#include "app/uifoundation/ScreenTestSupport.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

namespace {

class PhotoBrowserViewControllerTest : public zqtest::ScreenTest {
protected:
    PhotoBrowserViewControllerTest() { push(presenter_); }

    std::shared_ptr<ui::ViewController> presenter_ = ui::ViewController::create();
};

TEST_F(PhotoBrowserViewControllerTest, OpensOverItsPresenterAtOnceOnTheChosenPicture) {
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        int64_t index;
        int64_t shown;
        uint64_t photos;
    };
    const Case kCases[] = {
        {"second of three",
         {"https://pic.example.com/a", "https://pic.example.com/b", "https://pic.example.com/c"},
         1,
         1,
         3},
        {"after an empty address", {"https://pic.example.com/a", "", "https://pic.example.com/c"}, 2, 1, 2},
        {"before the list", {"https://pic.example.com/a", "https://pic.example.com/b"}, -3, 0, 2},
        {"past the list", {"https://pic.example.com/a", "https://pic.example.com/b"}, 9, 1, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::weak_ptr<ZQCPhotoBrowserViewController> weak;
        {
            auto screen = ZQCPhotoBrowserViewController::initWithImageUrls(c.urls, c.index);
            weak = screen;
            screen->openWithFromViewControl(presenter_);
        }
        // Presented without animation: there before any time passes.
        auto shown = weak.lock();
        ASSERT_TRUE(shown);
        EXPECT_EQ(navigation_->presentedViewController(), shown);
        EXPECT_EQ(shown->mode(), ZQCPhotoBrowserViewController::kImageUrlsMode);
        EXPECT_EQ(shown->view()->backgroundColor(), ui::Color::black());
        EXPECT_TRUE(shown->prefersStatusBarHidden());
        const auto& pictures = shown->photoBrowser();
        ASSERT_TRUE(pictures);
        EXPECT_EQ(pictures->parentViewController(), shown);
        EXPECT_EQ(pictures->view()->frame(), shown->view()->bounds());
        EXPECT_EQ(pictures->numberOfPhotos(), c.photos);
        EXPECT_EQ(pictures->getCurrentImageIndex(), c.shown);

        navigation_->dismissViewController(false);
        shown.reset();
        // The pictures' opening flight ends too, so no animation outlives the
        // test.
        time_.advance(1);
        EXPECT_FALSE(navigation_->presentedViewController());
        EXPECT_FALSE(weak.lock());
    }
}

TEST_F(PhotoBrowserViewControllerTest, OpeningWithoutAPresenterDoesNothing) {
    auto screen = ZQCPhotoBrowserViewController::initWithImageUrls({"https://pic.example.com/a"}, 0);
    screen->openWithFromViewControl(nullptr);
    time_.runUntilIdle();
    EXPECT_FALSE(screen->presentingViewController());
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(PhotoBrowserViewControllerTest, ClosingThePicturesDismissesTheScreen) {
    std::weak_ptr<ZQCPhotoBrowserViewController> weak;
    {
        auto screen = ZQCPhotoBrowserViewController::initWithImageUrls({"https://pic.example.com/a"}, 0);
        weak = screen;
        screen->openWithFromViewControl(presenter_);
    }
    time_.advance(1);
    ASSERT_TRUE(weak.lock());
    weak.lock()->photoBrowser()->dismissPhotoBrowserAnimated(false);
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
    // The presenter held it only while it showed.
    EXPECT_FALSE(weak.lock());
}

// A picture the list already shows comes from the picture cache at once;
// Done is there and closes the screen.
TEST_F(PhotoBrowserViewControllerTest, ShowsAPictureTheListHoldsAndAlwaysHasDone) {
    struct CacheScope {
        CacheScope() { reset(); }
        ~CacheScope() { reset(); }
        static void reset() {
            ZQCWebImageManager::resetForTesting();
            ZQCWebImageCache::resetForTesting();
        }
    } cacheScope;
    const std::string address = "https://pic.example.com/held.jpg";
    const auto held = zqtest::bandedPicture(400, 300, 0x4A90D9);
    ZQCWebImageCache::sharedInstance()->storeImage(held, address, false);

    std::weak_ptr<ZQCPhotoBrowserViewController> weak;
    {
        auto screen = ZQCPhotoBrowserViewController::initWithImageUrls({address}, 0);
        weak = screen;
        screen->openWithFromViewControl(presenter_);
    }
    time_.advance(1);
    ASSERT_TRUE(weak.lock());
    const auto pictures = weak.lock()->photoBrowser();
    const auto page = pictures->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->photoImageView()->image(), held);
    EXPECT_FALSE(page->photoImageView()->isHidden());
    const auto& done = pictures->doneButton();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->superview(), pictures->view());
    EXPECT_EQ(done->titleForState(ui::ControlState::Normal), "完成");
    EXPECT_EQ(done->alpha(), 1);

    done->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_FALSE(weak.lock());
}

} // namespace
