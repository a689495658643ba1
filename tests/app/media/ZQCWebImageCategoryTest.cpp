/*
 * Checks how the picture helpers tie a web load to a button or an image view, and what the control
 * shows in the meantime. A test hands a control and an address to ZQCWebImage, then reads the
 * control's picture and the manager's count of callers waiting for that address. No test waits for
 * a download: the pictures are blank bitmaps, given directly or put in the cache first. Manager
 * and cache are process-wide, so the fixture resets both before and after each test.
 */
#include "app/media/ZQCWebImage.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const ui::Image> blankImage(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height);
    return ui::Image::create(std::move(*bitmap));
}

class ZQCWebImageCategoryTest : public testing::Test {
protected:
    ZQCWebImageCategoryTest() { reset(); }
    ~ZQCWebImageCategoryTest() override {
        // Loads a test left waiting are dropped while the home and the virtual clock still exist,
        // as members are destroyed only after this body.
        ZQCWebImageManager::sharedInstance()->cancelAll();
        reset();
    }
    static void reset() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(ZQCWebImageCategoryTest, ButtonsLeaveTheirPendingLoadOnEveryPath) {
    auto manager = ZQCWebImageManager::sharedInstance();
    auto button = ui::Button::create();
    const std::string slow = "http://img.test/slow.jpg";
    ZQCWebImage::setBackgroundImageWithURL(button, slow);
    EXPECT_EQ(manager->waitingCount(slow), 1u);

    // A memory hit shows at once, and the earlier load can no longer cover it.
    auto cached = blankImage(3, 3);
    ZQCWebImageCache::sharedInstance()->storeImage(cached, "http://img.test/cached.jpg", false);
    ZQCWebImage::setBackgroundImageWithURL(button, "http://img.test/cached.jpg");
    EXPECT_EQ(manager->waitingCount(slow), 0u);
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
        EXPECT_EQ(button->backgroundImageForState(state), cached);

    // A plain image load of the cached picture sets the image, not the
    // background.
    ZQCWebImage::setImageWithURL(button, "http://img.test/cached.jpg");
    EXPECT_EQ(button->imageForState(ui::ControlState::Selected), cached);
}

TEST_F(ZQCWebImageCategoryTest, ImageViewsShowPlaceholdersAndStretchablePictures) {
    auto manager = ZQCWebImageManager::sharedInstance();
    auto view = ui::ImageView::create();
    auto placeholder = blankImage(2, 2);
    ZQCWebImage::setImageWithURL(view, "", placeholder);
    EXPECT_EQ(view->image(), placeholder);
    // A null placeholder clears the 2 × 2 picture set above, so the view is empty while the load
    // is on its way.
    ZQCWebImage::setImageWithURL(view, "http://img.test/a.jpg", nullptr);
    EXPECT_FALSE(view->image());
    EXPECT_EQ(manager->waitingCount("http://img.test/a.jpg"), 1u);
    ZQCWebImage::cancelCurrentImageLoad(view);
    EXPECT_EQ(manager->waitingCount("http://img.test/a.jpg"), 0u);

    // Insets (10, 12.2, 8, 10) on a 60 × 40 picture on a screen of scale 2.
    auto request = base::Value(base::Dictionary::create(
        {{"UIEdgeInsets", base::Array::create({10.0, 12.2, 8.0, 10.0})}, {"imgStandardWidth", int64_t{60}}}));
    auto stretched = ZQCWebImage::imageWithImage(blankImage(60, 40), request);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->size(), (ui::Size{30, 20}));
    // The caps fill the whole picture: 12 + 8 is its height of 20 and 13 + 17 its width of 30. Of
    // the requested insets only the 8 stays as it was, and 12.2 becomes 13.
    EXPECT_EQ(stretched->capInsets(), (ui::EdgeInsets{12, 13, 8, 17}));
    EXPECT_FALSE(ZQCWebImage::imageWithImage(blankImage(60, 40), base::Value())->isResizable());
}

} // namespace
