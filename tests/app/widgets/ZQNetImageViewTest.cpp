/*
 * Drives ZQNetImageView without a real download: a test starts a load, cancels it and hands the
 * outcome to loadFinish itself, or seeds the cache first. It then looks at what the view shows,
 * such as the tap-to-load tip, the turning icon, the spinner or the GIF mark. Which addresses are
 * being retried is kept outside the views, in ZQCNetImageViewManager, so the fixture clears that
 * along with the image manager and cache around each test. The static helpers are checked first
 * and need no view.
 */
#include "app/widgets/ZQNetImageView.h"

#include "app/media/ZQCNetImageViewManager.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCResManager.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"
#include "support/VirtualTime.h"

#include "app/widgets/WidgetTestPictures.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

#include "platform/ui/view/LayerPresentation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

base::Data bytesOf(std::string_view text) {
    return base::Data(text.begin(), text.end());
}

TEST(ZQNetImageView, PictureKindsWrappingAndCellSizes) {
    // The header is 23 bytes. With one byte more the data comes back whole, 24 of 24; with seven
    // more the header is cut off and 7 of 30 remain.
    const std::string header = "app:zequaclient;type:0;";
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<size_t> realSize;
    };
    // The third case has an x where the header's last semicolon belongs, 33 bytes in all, and
    // gives no value, whereas bytes that do not begin like the header pass through at full length.
    const Case cases[] = {
        {"24 bytes with the header", header + "x", 24},
        {"30 bytes with the header", header + "1234567", 7},
        {"another type character", "app:zequaclient;type:0x" + std::string(10, 'y'), std::nullopt},
        {"plain bytes", std::string(40, 'p'), 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = bytesOf(c.bytes);
        auto real = ZQNetImageView::getRealImageData(bytes);
        EXPECT_EQ(real.has_value(), c.realSize.has_value());
        if (real && c.realSize) {
            EXPECT_EQ(real->size(), *c.realSize);
        }
    }
    // The leading bytes decide: two are enough for PNG, and empty data gives 0.
    EXPECT_EQ(ZQNetImageView::imageTypeWithData(base::Data{0xFF, 0xD8, 0}), 1);
    EXPECT_EQ(ZQNetImageView::imageTypeWithData(bytesOf("GIF89a")), 2);
    EXPECT_EQ(ZQNetImageView::imageTypeWithData(base::Data{0x89, 0x50}), 3);
    EXPECT_EQ(ZQNetImageView::imageTypeWithData(base::Data{}), 0);

    // The sides keep their ratio: 300 × 100 grows by 1.46 to 438 × 146, and 50 × 100 by 1.86 to 93
    // × 186.
    EXPECT_EQ(ZQNetImageView::cellImageSize(2, {300, 100}), (ui::Size{438, 146}));
    EXPECT_EQ(ZQNetImageView::cellImageSize(6, {50, 100}), (ui::Size{93, 186}));
    // Kind 9 gives a value that is a zero size, while kind 0 gives no value, so a caller has to
    // tell the two apart.
    EXPECT_EQ(ZQNetImageView::cellImageSize(9, {50, 100}), (ui::Size{}));
    EXPECT_FALSE(ZQNetImageView::cellImageSize(0, {50, 100}));
}

class ZQNetImageViewTest : public testing::Test {
protected:
    ZQNetImageViewTest() { reset(); }
    // A tap without a network puts a message on the shared progress HUD, so it is dismissed here
    // and does not carry over into the next test.
    ~ZQNetImageViewTest() override {
        reset();
        ZQCProgressHUD::dismiss();
    }
    static void reset() {
        ZQCNetImageViewManager::cleanAllImageViewRetryLoadingLog();
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCWebImageManager::sharedInstance()->cancelAll();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }
    // Only the address is filled in. The same record serves a success once imageData is added, as
    // the indicator test does.
    static std::shared_ptr<ZQCImageLoadDescription> failure(const std::string& url) {
        auto description = std::make_shared<ZQCImageLoadDescription>();
        description->srcURL = url;
        return description;
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(ZQNetImageViewTest, AFailedThreadPagePictureOffersTapToLoadAndRetries) {
    const std::string url = "http://img.test/floor.jpg";
    auto view = ZQNetImageView::create({0, 0, 200, 120});
    view->setFromPB(true);
    view->loadFromURL(url, "image_m_not");
    // Ends the real load, so that the outcome passed to loadFinish by hand is the one the view
    // acts on.
    view->cancelLoad();
    view->loadFinish(false, failure(url));
    EXPECT_TRUE(view->downloadFailed());
    ASSERT_TRUE(view->tipLabel());
    EXPECT_EQ(view->tipLabel()->text(), ZQNetImageView::kTapToLoadText);
    EXPECT_EQ(view->tipToLoadImageView()->frame().size, (ui::Size{25, 45}));

    // Without a network a tap only says so.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    time_.runUntilIdle();
    view->retryDownloading();
    EXPECT_EQ(view->tipLabel()->text(), ZQNetImageView::kTapToLoadText);
    EXPECT_FALSE(ZQCNetImageViewManager::isRetryLoading(url));
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQNetImageView::kNoNetworkText);

    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    time_.runUntilIdle();
    view->retryDownloading();
    EXPECT_EQ(view->tipLabel()->text(), ZQNetImageView::kRetryText);
    EXPECT_TRUE(ZQCNetImageViewManager::isRetryLoading(url));
    // Another view of the same address shows the retrying state too.
    auto other = ZQNetImageView::create({0, 0, 200, 120});
    // This view has not failed and is not set as a thread page view, so its tip comes from the
    // retry mark stored for the address.
    other->loadFromURL(url);
    ASSERT_TRUE(other->tipLabel());
    EXPECT_EQ(other->tipLabel()->text(), ZQNetImageView::kRetryText);
    // The load ends either way: the mark goes, and a failure taps again.
    view->cancelLoad();
    other->cancelLoad();
    // A failed retry must clear the mark; left in place it would make new views of this address
    // show the retrying text.
    view->loadFinish(false, failure(url));
    EXPECT_FALSE(ZQCNetImageViewManager::isRetryLoading(url));
    EXPECT_EQ(view->tipLabel()->text(), ZQNetImageView::kTapToLoadText);
}

// The retry icon turns for ever, a turn in 1.35 s, under "Rotating"; the
// tap-to-load icon stands still.
TEST_F(ZQNetImageViewTest, TheRetryIconTurns) {
    const std::string url = "http://img.test/turning.jpg";
    auto view = ZQNetImageView::create({0, 0, 200, 120});
    view->setFromPB(true);
    view->loadFromURL(url);
    view->cancelLoad();
    view->loadFinish(false, failure(url));
    const auto& icon = view->tipToLoadImageView();
    EXPECT_FALSE(icon->layer().animationForKey(ZQNetImageView::kRotatingKey));
    view->retryDownloading();
    view->cancelLoad();
    ASSERT_TRUE(icon->layer().animationForKey(ZQNetImageView::kRotatingKey));
    time_.advance(1.35 / 4);
    // For a rotation, b is the sine of the angle, 1 at 90 degrees. The tolerance of 0.02 allows
    // about 11 degrees either way, or 0.04 s of the 1.35 s turn.
    EXPECT_NEAR(icon->layer().presentation().transform.b, 1, 0.02) << "a quarter turn";
    // Ten further turns, 13.5 s, tell an endless animation from one with a few repeats.
    time_.advance(1.35 * 10);
    EXPECT_TRUE(icon->layer().animationForKey(ZQNetImageView::kRotatingKey)) << "it keeps turning";
    view->loadFinish(false, failure(url));
    EXPECT_FALSE(icon->layer().animationForKey(ZQNetImageView::kRotatingKey));
}

// With the indicator asked for, a grey spinner turns in the middle while the
// picture loads and goes when it is shown; a failure leaves it turning.
TEST_F(ZQNetImageViewTest, TheLoadingIndicatorTurnsUntilThePictureShows) {
    auto view = ZQNetImageView::create({0, 0, 200, 120});
    view->setBShowIndicatorView(true);
    view->loadFromURL("http://img.test/slow.jpg");
    // This copy of the pointer keeps the spinner alive after the view lets go of it, so its
    // superview and state can still be read at the end.
    const auto indicator = view->indicatorView();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->superview(), view);
    EXPECT_EQ(indicator->center(), (ui::Point{100, 60}));
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::Gray);
    view->cancelLoad();
    view->loadFinish(false, failure("http://img.test/slow.jpg"));
    EXPECT_TRUE(indicator->isAnimating());

    auto done = failure("http://img.test/slow.jpg");
    done->imageData = ZQCImageData::create(zqtest::bandedPicture(20, 20, 0x336699), nullptr, "image/jpeg", 0);
    view->loadFinish(true, done);
    EXPECT_FALSE(view->indicatorView());
    EXPECT_FALSE(indicator->superview());
    EXPECT_FALSE(indicator->isAnimating());
}

TEST_F(ZQNetImageViewTest, CacheOnlyLoadsNeverReachTheNetworkAndGifsGetTheirMark) {
    auto view = ZQNetImageView::create({0, 0, 100, 100});
    view->loadOnlyFromCache("http://img.test/none.jpg", "image_m_not", true);
    EXPECT_FALSE(view->bDownloaded());
    // A request waiting under the address would mean that the cache miss went on to the network.
    EXPECT_EQ(ZQCWebImageManager::sharedInstance()->waitingCount("http://img.test/none.jpg"), 0u);

    auto bitmap = ui::Bitmap::create(60, 60);
    auto picture = ui::Image::create(std::move(*bitmap));
    ZQCWebImageCache::sharedInstance()->storeImage(picture, "http://img.test/still.jpg", false);
    view->loadOnlyFromCache("http://img.test/still.jpg", std::nullopt, true);
    EXPECT_TRUE(view->bDownloaded());
    EXPECT_EQ(view->image(), picture);
    EXPECT_EQ(view->netCurrentURL(), "http://img.test/still.jpg");

    // A GIF shown as a still picture gets the mark only above 40 points.
    view->setBShowGifConner(true);
    auto description = std::make_shared<ZQCImageLoadDescription>();
    description->srcURL = "http://img.test/anim.gif";
    description->content_type = 1;
    description->imageData = ZQCImageData::create(picture, nullptr, "image/gif", 0);
    view->loadFinish(true, description);
    ASSERT_TRUE(view->gifConnerImageView());
    EXPECT_EQ(view->gifConnerImageView()->superview().get(), view.get());
    auto small = ZQNetImageView::create({0, 0, 100, 100});
    small->setBShowGifConner(true);
    // The view has the same 100 × 100 frame as the one before; the picture differs. At 40 × 60 its
    // width is not above 40, and that one side is enough to leave the mark off.
    auto smallBitmap = ui::Bitmap::create(40, 60);
    description->imageData = ZQCImageData::create(ui::Image::create(std::move(*smallBitmap)), nullptr, "image/gif", 0);
    small->loadFinish(true, description);
    EXPECT_FALSE(small->gifConnerImageView());
}

} // namespace
