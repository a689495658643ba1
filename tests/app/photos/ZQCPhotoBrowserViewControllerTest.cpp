/*
 * Opens the photo browser from a pushed presenter and follows it until it is gone, checking what
 * it hands to its pager and what it changes around itself. The browser filters the addresses,
 * presents itself without animation under a fading black cover, and hides the status bar and the
 * overlay while it shows. The pager reports a tap back through its delegate, upon which the bar
 * returns and the screen is dismissed after the fade. The status bar, the overlay and the image
 * cache are shared by the whole process, so they are reset around each test. Time is advanced by
 * hand, which lets the tests stop in the middle of a fade.
 */
#include "app/uifoundation/ScreenTestSupport.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/photos/ZQCIMPhotoView.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/photos/ZQCZoomingScrollView.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace photobrowserscreentest {

class PhotoBrowserViewControllerTest : public zqtest::ScreenTest {
protected:
    PhotoBrowserViewControllerTest() {
        resetShared();
        push(presenter_);
    }
    // The status bar is put back by hand because some tests end with the browser still open and
    // the bar hidden.
    ~PhotoBrowserViewControllerTest() override {
        resetShared();
        ui::Application::shared().setStatusBarHidden(false);
    }
    static void resetShared() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
    }

    // Opened from the presenter and let go, as feature screens do.
    std::weak_ptr<ZQCPhotoBrowserViewController> open(std::vector<std::string> urls, int64_t index) {
        // The one strong reference made here ends with the inner block. From then on the
        // presentation keeps the screen alive, and a caller can see through the weak pointer when
        // it is freed.
        std::weak_ptr<ZQCPhotoBrowserViewController> weak;
        {
            auto screen = ZQCPhotoBrowserViewController::initWithImageUrls(std::move(urls), index);
            weak = screen;
            screen->openWithFromViewControl(presenter_);
        }
        return weak;
    }

    static std::shared_ptr<ZQCIMPhotoView> pager(const ZQCPhotoBrowserViewController& screen) {
        return std::dynamic_pointer_cast<ZQCIMPhotoView>(screen.photoBrowser());
    }

    std::shared_ptr<ui::ViewController> presenter_ = ui::ViewController::create();
};

TEST_F(PhotoBrowserViewControllerTest, OpensOverItsPresenterAtOnceOnTheChosenPicture) {
    // The addresses and index given to the browser, and the list and starting index its pager
    // should get from them.
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        int64_t index;
        std::vector<std::string> shown;
        int64_t first;
    };
    const std::string a = "https://pic.example.com/a", b = "http://pic.example.com/b", c = "https://pic.example.com/c";
    // Addresses that are empty or not http or https are dropped and the index moves with them: in
    // a, empty, c the index 2 becomes 1, still c. When the chosen address is itself dropped, the
    // next one kept takes its place. An index outside the list goes to the nearer end: -3 to 0,
    // and 9 of two to 1.
    const Case kCases[] = {
        {"second of three", {a, b, c}, 1, {a, b, c}, 1},
        {"after an empty address", {a, "", c}, 2, {a, c}, 1},
        {"on an empty address", {a, "", c}, 1, {a, c}, 1},
        {"after addresses that are no web addresses", {"file:///etc/passwd", "javascript:alert(1)", c}, 2, {c}, 0},
        {"before the list", {a, b}, -3, {a, b}, 0},
        {"past the list", {a, b}, 9, {a, b}, 1},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        auto weak = open(k.urls, k.index);
        // Presented without animation: there before any time passes.
        auto shown = weak.lock();
        ASSERT_TRUE(shown);
        EXPECT_EQ(navigation_->presentedViewController(), shown);
        EXPECT_EQ(shown->mode(), ZQCPhotoBrowserViewController::kImageUrlsMode);
        // The browser keeps the list as it was given; the filtered one lives in the pager. An
        // index into one is therefore not always valid for the other.
        EXPECT_EQ(shown->imageUrls(), k.urls);
        const auto pictures = pager(*shown);
        ASSERT_TRUE(pictures);
        EXPECT_EQ(shown->view(), pictures);
        EXPECT_EQ(pictures->backgroundColor(), ui::Color::black());
        EXPECT_EQ(pictures->delegate(), shown);
        EXPECT_EQ(pictures->images(), k.shown);
        EXPECT_EQ(pictures->currentIndex(), k.first);
        EXPECT_EQ(pictures->alpha(), 1) << "its first page is set";

        // The local strong reference is dropped before time advances. The pager is still held by
        // this test and has the browser as its delegate, so the expired weak pointer also shows
        // that the pager does not keep its delegate alive.
        navigation_->dismissViewController(false);
        shown.reset();
        time_.advance(1);
        EXPECT_FALSE(navigation_->presentedViewController());
        EXPECT_FALSE(weak.lock());
    }
}

TEST_F(PhotoBrowserViewControllerTest, OpeningWithoutAPresenterDoesNothing) {
    auto screen = ZQCPhotoBrowserViewController::initWithImageUrls({"https://pic.example.com/a"}, 0);
    // With nobody to present it the browser must not even load its view, because loading would
    // build a pager that is never shown.
    screen->openWithFromViewControl(nullptr);
    time_.runUntilIdle();
    EXPECT_FALSE(screen->presentingViewController());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_FALSE(screen->isViewLoaded());
}

TEST_F(PhotoBrowserViewControllerTest, FadesInFromBlackAndHidesTheStatusBarWhileShown) {
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    // A message is put up first, so there is an overlay for the browser to push aside. The second
    // that follows lets it appear.
    overlay.postMessage("正在上传", 0, false);
    time_.advance(1);
    ASSERT_TRUE(overlay.isShowing());

    auto weak = open({"https://pic.example.com/a"}, 0);
    auto screen = weak.lock();
    ASSERT_TRUE(screen);
    time_.runUntilIdle();
    // Kept in a local so it can still be asked for its superview after the browser has let go of
    // it.
    const auto mask = screen->maskView();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), screen->view());
    EXPECT_EQ(mask->frame(), screen->view()->bounds());
    EXPECT_EQ(mask->backgroundColor(), ui::Color::black());
    // Reads the opacity as presented at this moment of the fade, not the value the view is heading
    // for.
    EXPECT_EQ(mask->layer().presentation().opacity, 1) << "opaque as it starts";
    time_.advance(0.6);
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(screen->maskView());

    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_TRUE(screen->isShowingPhotos());
    EXPECT_FALSE(overlay.isShowing()) << "the overlay steps aside";

    // Back from the background the bar is hidden again.
    ui::Application::shared().setStatusBarHidden(false);
    // The bar was shown by hand just before, so this notification is the one thing that can have
    // hidden it again.
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification);
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
}

TEST_F(PhotoBrowserViewControllerTest, TurnsWithTheDeviceButNeverUpsideDown) {
    auto screen = ZQCPhotoBrowserViewController::initWithImageUrls({"https://pic.example.com/a"}, 0);
    // 26 is 2 + 8 + 16: three bits are set, as many as the orientations allowed in the list below.
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 26u);
    EXPECT_TRUE(screen->shouldAutorotate());
    using O = ui::InterfaceOrientation;
    for (const auto& [orientation, allowed] : {std::pair{O::Portrait, true}, std::pair{O::PortraitUpsideDown, false},
                                               std::pair{O::LandscapeLeft, true}, std::pair{O::LandscapeRight, true}})
        EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(orientation), allowed) << int(orientation);

    // The pictures hear the turn.
    screen->view();
    // The pager can be asked for here because the view was loaded just above; this browser is
    // never presented.
    const auto pictures = pager(*screen);
    ASSERT_TRUE(pictures);
    screen->willRotateToInterfaceOrientation(O::LandscapeRight, 0.3);
    // The browser passes the turn on: the pager records the new orientation, and its paging view
    // counts as rotating until the last of the three calls.
    EXPECT_EQ(pictures->orientation(), O::LandscapeRight);
    EXPECT_TRUE(pictures->scrollView()->rotating());
    screen->willAnimateRotationToInterfaceOrientation(O::LandscapeRight, 0.3);
    EXPECT_TRUE(pictures->picConutlabel()->isHidden());
    screen->didRotateFromInterfaceOrientation(O::Portrait);
    EXPECT_FALSE(pictures->scrollView()->rotating());
    time_.advance(1);
}

// A tap on the picture: the status bar and the overlay come back as the
// pictures start to fade, the screen goes once they have.
TEST_F(PhotoBrowserViewControllerTest, ATapOnAPictureClosesTheScreenAfterTheStatusBarIsBack) {
    const std::string address = "https://pic.example.com/held.jpg";
    // Held in memory, so the page has its picture when the finger comes down and the tap lands on
    // a picture, not on a page still loading.
    ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(400, 300, 0x4A90D9), address, false);
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    overlay.postMessage("正在上传", 0, false);
    auto weak = open({address}, 0);
    time_.advance(1);
    ASSERT_TRUE(weak.lock());
    ASSERT_TRUE(ui::Application::shared().isStatusBarHidden());
    const auto pictures = pager(*weak.lock());
    const auto page = std::dynamic_pointer_cast<ZQCZoomingScrollView>(pictures->scrollView()->currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->photoImageView()->image());

    ui::TouchInjector fingers;
    // The middle of a 768 by 1024 screen.
    fingers.tap({384, 512});
    // A moment between the start of closing and its end: the bar is already back, yet the browser
    // is still presented. A longer step would miss this state.
    time_.advance(0.25);
    EXPECT_TRUE(pictures->dismiss());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(weak.lock()->isShowingPhotos());
    EXPECT_EQ(navigation_->presentedViewController(), weak.lock()) << "still fading";
    time_.advance(0.5);
    EXPECT_TRUE(overlay.isShowing());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // Just the weak pointer is left on this side, so the browser is freed once its presentation
    // ends.
    EXPECT_FALSE(weak.lock()) << "the presenter held it only while it showed";
}

} // namespace photobrowserscreentest
