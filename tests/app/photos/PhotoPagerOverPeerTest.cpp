// The pager of picture addresses over the peer's picture host: pictures that
// load with the spinner turning until they come, one the host does not have,
// and pictures of both for people to look at.
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/photos/ZQCIMPhotoView.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/photos/ZQCZoomingScrollView.h"
#include "app/support/AppTestHome.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/utils/ZQCWindowSize.h"
#include "support/HttpPeerFixture.h"

#include "peer/PictureHost.h"
#include "peer/SampleMedia.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace photopagerpeertest {

// Puts five pictures on the peer's host and opens the pager over a real navigation controller and
// window. The tests here wait in real time, because the pictures travel through the peer server
// and arrive when the run loop delivers them.
class PhotoPagerOverPeerTest : public zqtest::HttpPeerFixture {
protected:
    void SetUp() override {
        pictures_ = peer::PictureHost::install(server_);
        // The index picks both the name and the seed: picture 3 is pager/3.jpg with seed 43. Tests
        // rely on this pairing to draw the expected picture again from its index alone.
        for (uint32_t i = 0; i < 5; ++i)
            pictures_->add("pager/" + std::to_string(i) + ".jpg",
                           peer::PictureHost::Picture(peer::SampleMedia::jpeg(640, 480, 40 + i)));
        zqtest::HttpPeerFixture::SetUp();
        resetShared();
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(presenter_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    // The screens go before the shared state they use. The status bar belongs to the one
    // application object, and an opened browser hides it, so it is shown again here for whatever
    // test runs next.
    void TearDown() override {
        navigation_.reset();
        window_.reset();
        presenter_.reset();
        resetShared();
        ui::Application::shared().setStatusBarHidden(false);
        zqtest::HttpPeerFixture::TearDown();
    }
    // Runs both before and after a test: a picture left in the cache by an earlier test would fill
    // a page at once, and the check for a turning spinner would fail.
    static void resetShared() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
    }

    std::vector<std::string> addresses() const {
        std::vector<std::string> urls;
        for (int i = 0; i < 5; ++i)
            urls.push_back(peer::PictureHost::urlOf(server_, "pager/" + std::to_string(i) + ".jpg"));
        return urls;
    }

    // Opens the browser from the presenter and returns its pager, or null when no browser was
    // presented. The browser itself is found again through the navigation controller, which shows
    // that the presentation really took place.
    std::shared_ptr<ZQCIMPhotoView> open(std::vector<std::string> urls, int64_t index) {
        ZQCPhotoBrowserViewController::initWithImageUrls(std::move(urls), index)->openWithFromViewControl(presenter_);
        auto screen = std::dynamic_pointer_cast<ZQCPhotoBrowserViewController>(navigation_->presentedViewController());
        return screen ? std::dynamic_pointer_cast<ZQCIMPhotoView>(screen->photoBrowser()) : nullptr;
    }

    // Real time passes: the screen's cover fades.
    static void settle() {
        // The condition never holds, so the wait runs its full 700 ms. The cover is gone within
        // 0.6 s, as the browser screen's own suite checks, so a picture taken afterwards has no
        // black over it.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(700));
    }

    // Null while the pager has no current page, so callers either wait for it or assert before
    // they use it.
    static std::shared_ptr<ZQCZoomingScrollView> current(const ZQCIMPhotoView& view) {
        return std::dynamic_pointer_cast<ZQCZoomingScrollView>(view.scrollView()->currentPage());
    }

    zqtest::AppTestHome home_;
    // Text is laid out by Pango here, so the counter appears as real text in the screen pictures
    // that two of the tests write.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<ui::ViewController> presenter_ = ui::ViewController::create();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(PhotoPagerOverPeerTest, PicturesLoadWithTheSpinnerTurningUntilTheyCome) {
    auto view = open(addresses(), 1);
    ASSERT_TRUE(view);
    ASSERT_TRUE(runUntil([&] { return current(*view) != nullptr; }));
    auto page = current(*view);
    // Has to be looked at before the loop runs on: once the picture has arrived the spinner stops,
    // and this state cannot be seen any more.
    EXPECT_TRUE(page->spinner()->isAnimating()) << "nothing in the cache yet";
    ASSERT_TRUE(runUntil([&] { return page->photoImageView()->image() != nullptr; }));
    EXPECT_FALSE(page->spinner()->isAnimating());
    EXPECT_TRUE(page->canZoom());
    EXPECT_FALSE(page->disPlayErrorImage());
    // The counter starts from one: index 1 of five addresses reads 2/5.
    EXPECT_EQ(view->picConutlabel()->text(), "2/5");
    // The neighbours came too, and now the cache has them.
    ASSERT_TRUE(runUntil([&] { return ZQCWebImageCache::sharedInstance()->imageFromKey(addresses()[2]) != nullptr; }));
    // Let the screen's cover fade before the picture is taken.
    settle();
    zqtest::writeScreenPicture("photos", "photo-pager");
}

// Pages that leave before their picture came are reused for others at once:
// each shows the picture of its own address.
TEST_F(PhotoPagerOverPeerTest, AReusedPageShowsItsOwnAddressesPicture) {
    // Three more pictures with seeds 45 to 47 make eight addresses, enough for a jump that leaves
    // the first pages far behind.
    auto urls = addresses();
    for (uint32_t i = 5; i < 8; ++i) {
        const std::string name = "pager/" + std::to_string(i) + ".jpg";
        pictures_->add(name, peer::PictureHost::Picture(peer::SampleMedia::jpeg(640, 480, 40 + i)));
        urls.push_back(peer::PictureHost::urlOf(server_, name));
    }
    auto view = open(urls, 0);
    ASSERT_TRUE(view);
    // Lets the pages around index 0 get set up and ask for their pictures. Without this there
    // would be no busy pages for the jump to reuse.
    base::RunLoop::main().runUntilIdle();
    // Index 6 needs pages 5, 6 and 7, none of which were near index 0, so the pages placed there
    // are free to be taken for the new indexes.
    view->setPageIndex(6);
    // Picture shown at an index, or null while it has no page or its page has no picture yet. The
    // pager is asked whether the index is displayed before its page is fetched.
    const auto shown = [&](int64_t index) {
        const auto& pager = *view->scrollView();
        auto page = pager.isDisplayingPageForIndex(index)
                        ? std::dynamic_pointer_cast<ZQCZoomingScrollView>(view->scrollView()->pageAtIndex(index))
                        : nullptr;
        return page ? page->photoImageView()->image() : nullptr;
    };
    ASSERT_TRUE(runUntil([&] { return shown(5) && shown(6) && shown(7); }));
    // Gives a late picture for one of the pages left behind time to arrive. If a reused page took
    // it, the comparison below would see the wrong colours.
    settle();
    // Each landscape's colours come from its seed: the sky and the hills
    // tell the pictures apart.
    for (int64_t index : {5, 6, 7}) {
        // Draws the expected picture again from its seed: index 6 gives seed 46. It is decoded by
        // the same decoder from equal bytes, so the pixels can be compared exactly although JPEG
        // loses detail.
        const auto jpeg = peer::SampleMedia::jpeg(640, 480, 40 + uint32_t(index));
        const auto own =
            ui::ImageDecoder::decode(std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
        ASSERT_TRUE(own);
        const auto picture = shown(index);
        ASSERT_TRUE(picture);
        for (const auto& [x, y] : {std::pair{20, 20}, std::pair{600, 460}})
            EXPECT_EQ(picture->bitmap().argb(x, y), own->bitmap().argb(x, y)) << index;
    }
}

TEST_F(PhotoPagerOverPeerTest, APictureThatArrivesAfterClosingIsLeftAlone) {
    const auto url = addresses()[3];
    auto view = open({url}, 0);
    ASSERT_TRUE(view);
    // Holding the page here keeps it alive after the screen has gone, so a late picture would
    // still have a page to land on.
    auto page = current(*view);
    ASSERT_TRUE(page);
    // Closed before the download has even started.
    view->onDismiss();
    // The download is not stopped by the close, and its picture reaching the cache is the sign
    // that it has finished. Checking the page sooner would prove nothing.
    ASSERT_TRUE(runUntil([&] { return ZQCWebImageCache::sharedInstance()->imageFromKey(url, false) != nullptr; }));
    settle();
    EXPECT_FALSE(page->photoImageView()->image());
    EXPECT_FALSE(page->canZoom());
    EXPECT_TRUE(page->spinner()->isAnimating()) << "the page is left as the close found it";
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(PhotoPagerOverPeerTest, APictureTheHostDoesNotHaveShowsTheFailure) {
    // No picture was added under this name, so the host has nothing to answer with.
    auto view = open({peer::PictureHost::urlOf(server_, "pager/missing.jpg")}, 0);
    ASSERT_TRUE(view);
    // The page is looked up afresh on each try, since there may be none at first.
    ASSERT_TRUE(runUntil([&] { return current(*view) && current(*view)->disPlayErrorImage(); }));
    auto page = current(*view);
    EXPECT_FALSE(page->spinner()->isAnimating());
    EXPECT_FALSE(page->canSave());
    // A picture that failed still counts as one of the pager's pages.
    EXPECT_EQ(view->picConutlabel()->text(), "1/1");
    settle();
    zqtest::writeScreenPicture("photos", "photo-pager-failed");
}

} // namespace photopagerpeertest
