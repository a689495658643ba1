/*
 * Checks which placeholder an image view shows, when it skips a load, and how it reacts to skin
 * switches. Skin, image manager and cache are process-wide singletons, so the fixture resets all
 * three before and after each test. Load tests put a picture in the cache first, which lets the
 * completion run before setImageWithURL returns.
 */
#include "app/widgets/ZQCImageView.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

namespace {

class ZQCImageViewTest : public testing::Test {
protected:
    ZQCImageViewTest() { reset(); }
    ~ZQCImageViewTest() override { reset(); }
    static void reset() {
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }
    // Returns the stored image itself so that a test can check that the view shows this very
    // object.
    static std::shared_ptr<const ui::Image> cachedPicture(const std::string& url) {
        auto bitmap = ui::Bitmap::create(4, 4);
        auto image = ui::Image::create(std::move(*bitmap));
        ZQCWebImageCache::sharedInstance()->storeImage(image, url, false);
        return image;
    }

    zqtest::AppTestHome home_;
};

TEST_F(ZQCImageViewTest, PlaceholdersByType) {
    struct Case {
        uint64_t type;
        const char* key;
        ui::ContentMode mode;
    };
    // The type selects both the placeholder and its content mode; type 13 has no placeholder at
    // all.
    const Case cases[] = {
        {0, "image_m_not", ui::ContentMode::Center},
        {5, "avatar_poto_defaul140", ui::ContentMode::ScaleToFill},
        {12, "bg_xiaoying", ui::ContentMode::ScaleAspectFill},
        {13, nullptr, ui::ContentMode::ScaleToFill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto view = ZQCImageView::create({0, 0, 40, 40}, c.type);
        // An address of blanks only counts as no address, so the placeholder stays as the view's
        // image.
        view->setImageWithURL(std::optional<std::string>("  "));
        // Pictures without artwork are coloured by their key.
        if (c.key) {
            ASSERT_TRUE(view->getPlaceHolder());
            EXPECT_EQ(view->getPlaceHolder()->bitmap(), ZQCSkinImage::imageForKey(c.key)->bitmap());
        } else {
            EXPECT_FALSE(view->getPlaceHolder());
        }
        EXPECT_EQ(view->image(), view->getPlaceHolder());
        EXPECT_EQ(view->contentMode(), c.mode);
    }
}

TEST_F(ZQCImageViewTest, AnAddressAlreadyShownIsNotLoadedAgainAndCachedPicturesDoNotFade) {
    const std::string url = "http://img.test/a.jpg";
    auto picture = cachedPicture(url);
    auto view = ZQCImageView::create({0, 0, 40, 40}, 4);
    view->setIsNeedAnimation(true);
    int loads = 0;
    // The generic parameter pack lets the counter serve as completion whatever arguments it is
    // called with.
    auto count = [&](auto...) {
        ++loads;
    };
    view->setImageWithURL(url, nullptr, count);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(view->image(), picture);
    // Animation was asked for, yet a cached picture must be fully opaque at once, without virtual
    // or real time passing.
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(view->currentURL(), url);
    EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFill);
    view->setImageWithURL(url, nullptr, count);
    // The completion is not called either when a load is skipped, so callers cannot count on it
    // for a repeated address.
    EXPECT_EQ(loads, 1);
    // With only a placeholder shown, the same address loads again.
    view->setImage(nullptr);
    view->setImageWithURL(url, nullptr, count);
    EXPECT_EQ(loads, 2);
    view->cancelCurrentImageLoad();
    // Cancelling also forgets the address, so the view no longer claims to show it.
    EXPECT_FALSE(view->currentURL());
}

TEST_F(ZQCImageViewTest, TheNightMaskFollowsSkinSwitches) {
    auto skins = ZQCResManager::sharedInstance();
    skins->switchToBundle("NightRes");
    auto view = ZQCImageView::create({0, 0, 40, 40}, 4);
    EXPECT_TRUE(view->maskView()->isHidden()) << "a new view waits for the next switch";
    view->setIsNeedPlaceholder(false);
    EXPECT_FALSE(view->getPlaceHolder());
    // Switching to the bundle already in use still notifies the views, which is what shows the
    // mask here.
    skins->switchToBundle("NightRes");
    EXPECT_FALSE(view->maskView()->isHidden());
    EXPECT_EQ(view->maskView()->alpha(), ZQCImageView::kMaskAlpha);
    EXPECT_EQ(view->maskView()->frame(), view->bounds());
    EXPECT_TRUE(view->getPlaceHolder()) << "a switch brings the placeholder back";
    skins->switchToBundle(ZQCResManager::kDefaultBundleName);
    EXPECT_TRUE(view->maskView()->isHidden());
}

} // namespace
