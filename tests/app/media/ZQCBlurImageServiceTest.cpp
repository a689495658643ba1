/*
 * Checks how blurred pictures reach image views, how retried addresses are remembered and which
 * addresses are prefetched around a position. The blur tests put their pictures into the web image
 * cache first, so the service gets them without a network, and then run the virtual main loop
 * until the results have arrived. The service, the caches, the retry log and the prefetcher are
 * shared by the whole process, so the tests clear what they leave there.
 */
#include "app/media/ZQCBlurImageService.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/media/ZQCNetImageViewManager.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Makes a 24 × 24 picture of one colour; the optional black stripe in column 12 gives the blur
// something to spread, where a plain picture would come out unchanged.
std::shared_ptr<const ui::Image> filled(const ui::Color& color, bool stripe = false) {
    auto bitmap = ui::Bitmap::create(24, 24);
    bitmap->fill(color);
    if (stripe) {
        for (int y = 0; y < 24; ++y)
            bitmap->setPixel(12, y, ui::Color::black());
    }
    return ui::Image::create(std::move(*bitmap));
}

class ZQCBlurImageServiceTest : public testing::Test {
protected:
    // The members are built before this body and destroyed after the destructor's body, so both
    // resets run while the test home and the virtual clock exist.
    ZQCBlurImageServiceTest() { reset(); }
    ~ZQCBlurImageServiceTest() override { reset(); }
    static void reset() {
        ZQCBlurImageService::sharedInstance()->resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCNetImageViewManager::cleanAllImageViewRetryLoadingLog();
    }
    // A picture the load manager answers from memory.
    static void cached(const std::string& url, std::shared_ptr<const ui::Image> image) {
        ZQCWebImageCache::sharedInstance()->storeImage(std::move(image), url, false);
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(ZQCBlurImageServiceTest, BlursLoadedPicturesUnlessTheyAreTheFilterColour) {
    auto service = ZQCBlurImageService::sharedInstance();
    cached("http://img.test/white", filled(ui::Color::opaqueWhite()));
    cached("http://img.test/striped", filled(ui::Color::opaqueWhite(), true));
    auto whiteView = ui::ImageView::create();
    auto stripedView = ui::ImageView::create();
    // Both calls pass the same filter colour and differ in the picture alone, so the view left
    // empty is explained by the plain white picture.
    service->blurImageWithURLString("http://img.test/white", whiteView, false, true, ui::Color::opaqueWhite());
    service->blurImageWithURLString("http://img.test/striped", stripedView, false, true, ui::Color::opaqueWhite());
    time_.runUntilIdle();
    EXPECT_FALSE(whiteView->image());
    ASSERT_TRUE(stripedView->image());
    // The stripe spread out: no pixel beside it is pure white any more.
    EXPECT_NE(stripedView->image()->bitmap().argb(11, 12), 0xFFFFFFFFu);

    // A recorded address blocks other views until its view is cleaned; a
    // cached result is shown at once.
    auto secondView = ui::ImageView::create();
    // The white picture was never shown, yet its address stays recorded for whiteView, which is
    // why this view gets nothing either.
    service->blurImageWithURLString("http://img.test/white", secondView, false);
    time_.runUntilIdle();
    EXPECT_FALSE(secondView->image());
    service->blurImageWithURLString("http://img.test/striped", secondView, false);
    // The main loop has not run since the call, so the image was set within it. Comparing the
    // pointers shows that both views share one blurred picture rather than a second blur of the
    // same source.
    EXPECT_EQ(secondView->image(), stripedView->image());
    service->cleanWithImageView(whiteView.get());
    EXPECT_FALSE(service->existBlurImageWithURLString("http://img.test/white"));
}

TEST_F(ZQCBlurImageServiceTest, GifsAndCallsOffTheMainThreadBlurNothing) {
    auto service = ZQCBlurImageService::sharedInstance();
    auto gif = std::make_shared<const base::Data>(base::Data{'G', 'I', 'F', '8', '9', 'a'});
    // Stored as bytes without a picture; the six letters of the signature are all there is of this
    // GIF.
    ZQCWebImageCache::sharedInstance()->storeImage(nullptr, gif, "http://img.test/a.gif", false, std::nullopt);
    auto view = ui::ImageView::create();
    service->blurImageWithURLString("http://img.test/a.gif", view, false);
    time_.runUntilIdle();
    EXPECT_FALSE(view->image());

    // The thread is joined at once because the lambda borrows the test's locals. The main loop
    // runs afterwards so that a result posted to it would show up in the view.
    std::thread([&] { service->blurImage(filled(ui::Color::black(), true), view, false); }).join();
    time_.runUntilIdle();
    EXPECT_FALSE(view->image());
}

TEST(ZQCNetImageViewManager, RemembersRetriedAddresses) {
    ZQCNetImageViewManager::addImageViewRetryLoading("http://img.test/a");
    // A missing address is accepted and leaves no entry, as the query with nullopt below confirms.
    ZQCNetImageViewManager::addImageViewRetryLoading(std::nullopt);
    EXPECT_TRUE(ZQCNetImageViewManager::isRetryLoading("http://img.test/a"));
    EXPECT_FALSE(ZQCNetImageViewManager::isRetryLoading(std::nullopt));
    ZQCNetImageViewManager::removeImageViewRetryLoading("http://img.test/a");
    EXPECT_FALSE(ZQCNetImageViewManager::isRetryLoading("http://img.test/a"));
    ZQCNetImageViewManager::addImageViewRetryLoading("http://img.test/b");
    ZQCNetImageViewManager::cleanAllImageViewRetryLoadingLog();
    EXPECT_FALSE(ZQCNetImageViewManager::isRetryLoading("http://img.test/b"));
}

TEST(ZQCImagePrefetch, WindowsAroundAPosition) {
    const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(ZQCImagePrefetch::window(list, 2, 2, 2), list);
    // Index 4 is the last entry, so the neighbour after it does not exist and the window is cut to
    // d and e.
    EXPECT_EQ(ZQCImagePrefetch::window(list, 4, 1, 1), (std::vector<std::string>{"d", "e"}));
    EXPECT_TRUE(ZQCImagePrefetch::window({}, 0, 1, 1).empty());
    {
        ZQCImagePrefetch prefetch;
        prefetch.setPrefetchList(list);
        prefetch.startPrefetchAtIndex(0, 1);
        EXPECT_EQ(ZQCWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(), (std::vector<std::string>{"a", "b"}));
        // The address is not in the list, so no window can be placed and the two addresses from
        // the previous call stay.
        prefetch.startPrefetchAtUrl("z", 2);
        EXPECT_EQ(ZQCWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs().size(), 2u) << "an unknown address";
        prefetch.startPrefetchAtUrl("e", 1);
        EXPECT_EQ(ZQCWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs(), (std::vector<std::string>{"d", "e"}));
    }
    // The block above ended the life of the prefetch object, and its going away empties the list
    // of the shared prefetcher.
    EXPECT_TRUE(ZQCWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs().empty()) << "released: cancelled";
    ZQCWebImagePrefetcher::resetForTesting();
}

} // namespace
