/*
 * Checks how a ZQNetImageView plays GIFs and finds emoticon pictures, with answers seeded in the
 * cache or in pack folders and time moved by hand. The base fixture puts one view in a parent; a
 * load lays a separate GIF view directly above it, so the tests watch the parent's subviews as
 * well as the view. The emoticon fixture adds a pack on disk and links that lead out of it. The
 * image manager and cache are shared instances, reset before and after each test.
 */
#include "app/widgets/ZQNetImageView.h"

#include "app/media/GifTestBytes.h"
#include "app/media/ZQCGifImageView.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageEncoder.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using zqtest::gifBytes;

// Members are built before the constructor body runs and destroyed in reverse order, so the views
// go before the test home and the virtual clock.
class ZQNetImageViewGifTest : public testing::Test {
protected:
    ZQNetImageViewGifTest() {
        reset();
        parent_->addSubview(view_);
        view_->setBShowGif(true);
    }
    ~ZQNetImageViewGifTest() override { reset(); }
    static void reset() {
        ZQCWebImageManager::sharedInstance()->cancelAll();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }
    static void cache(const std::string& url, const std::vector<uint8_t>& bytes, const char* type = "image/gif") {
        // No decoded picture is handed over, only the bytes and their type, so a load starts from
        // encoded data.
        ZQCWebImageCache::sharedInstance()->storeImage(nullptr, std::make_shared<const base::Data>(bytes), url, false,
                                                       type);
    }
    // The index of `view` among the parent's subviews.
    size_t place(const std::shared_ptr<ui::View>& view) const {
        const auto& subviews = parent_->subviews();
        // A view that is not among the subviews gives their count, one past the last index.
        return static_cast<size_t>(std::find(subviews.begin(), subviews.end(), view) - subviews.begin());
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    std::shared_ptr<ui::View> parent_ = ui::View::create({0, 0, 300, 300});
    std::shared_ptr<ZQNetImageView> view_ = ZQNetImageView::create({10, 20, 100, 80});
};

TEST_F(ZQNetImageViewGifTest, AGifPlaysOverTheViewFrameByFrameAndStopsAfterItsLoops) {
    const std::string url = "http://img.test/dance.gif";
    const auto bytes = gifBytes({2, 4}, 1);
    cache(url, bytes);
    // The bytes are cached, so the GIF view is expected as soon as the call returns, without
    // moving the clock.
    view_->loadFromURL(url, "image_m_not");
    auto gif = view_->gifImageView();
    ASSERT_TRUE(gif);
    EXPECT_TRUE(view_->isImageGif());
    EXPECT_EQ(view_->gifUrl(), url);
    EXPECT_TRUE(view_->bDownloaded());
    EXPECT_FALSE(view_->image()) << "the GIF view shows the picture, not the view";
    EXPECT_EQ(gif->superview(), parent_);
    // This would also hold for a GIF view missing from the parent if view_ came last, so the
    // superview check before it is needed too.
    EXPECT_EQ(place(gif), place(view_) + 1);
    EXPECT_EQ(gif->frame(), view_->frame());

    // Frame 0 shows 0.02 s, frame 1 0.04 s; one loop, then it rests.
    time_.runUntilIdle();
    EXPECT_TRUE(gif->isAnimating());
    EXPECT_EQ(gif->currentFrameIndex(), 0u);
    // 0.03 s lies past frame 0's 0.02 s and before the loop's end at 0.06 s.
    time_.advance(0.03);
    EXPECT_EQ(gif->currentFrameIndex(), 1u);
    view_->stopPlayAnimation();
    time_.advance(0.1);
    EXPECT_EQ(gif->currentFrameIndex(), 1u);
    view_->startPlayAnimation();
    // 0.05 s covers the whole 0.04 s of frame 1, whether or not the part shown before the stop
    // counts.
    time_.advance(0.05);
    EXPECT_FALSE(gif->isAnimating());
    EXPECT_EQ(gif->currentFrameIndex(), 1u);

    // Each answer is reported: a GIF from memory, its bytes' length.
    const auto& records = ZQCNewStatisticLogService::sharedInstance()->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(
        records[0].text.starts_with("size_d=" + std::to_string(bytes.size()) + "&pic_src=pb&pic_c_hit=1&pic_tp=2&"));

    // A still picture takes its place, and the GIF view leaves.
    auto still = ui::Image::create(std::move(*ui::Bitmap::create(8, 8)));
    ZQCWebImageCache::sharedInstance()->storeImage(still, "http://img.test/still.jpg", false);
    view_->loadFromURL("http://img.test/still.jpg");
    EXPECT_FALSE(view_->gifImageView());
    // The local pointer keeps the GIF view alive after the load drops it, so its missing superview
    // can be read.
    EXPECT_FALSE(gif->superview());
    EXPECT_EQ(view_->image(), still);
    EXPECT_FALSE(view_->isImageGif());
}

TEST_F(ZQNetImageViewGifTest, BoundsStillFramesAndBytesThatAreNoPicture) {
    // Ten frames of a 2000 × 2000 canvas are past the pixel bound: the
    // first frame only, standing still.
    cache("http://img.test/huge.gif", gifBytes(std::vector<int>(10, 5), std::nullopt, 2000, 2000));
    view_->loadFromURL("http://img.test/huge.gif");
    ASSERT_TRUE(view_->gifImageView());
    time_.runUntilIdle();
    EXPECT_FALSE(view_->gifImageView()->isAnimating());
    EXPECT_FALSE(view_->gifImageView()->image()->isAnimated());
    // The bound cuts the number of frames, ten of 4,000,000 pixels each, and leaves the canvas at
    // full size.
    EXPECT_EQ(view_->gifImageView()->image()->size(), (ui::Size{2000, 2000}));

    // Not played: the first frame, still, in the view itself.
    view_->setBShowGif(false);
    cache("http://img.test/two.gif", gifBytes({5, 5}));
    view_->loadFromURL("http://img.test/two.gif");
    EXPECT_FALSE(view_->gifImageView());
    // view_ being last means that nothing lies above it any more.
    EXPECT_EQ(place(view_), parent_->subviews().size() - 1) << "the earlier GIF view left";
    ASSERT_TRUE(view_->image());
    EXPECT_EQ(view_->image()->size(), (ui::Size{1, 1}));

    // GIF bytes that decode to nothing leave the default picture, centred.
    view_->setBShowGif(true);
    // The six signature bytes are valid, but the screen descriptor after them needs seven bytes
    // and only three follow.
    cache("http://img.test/broken.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3});
    view_->loadFromURL("http://img.test/broken.gif", "image_m_not");
    EXPECT_FALSE(view_->gifImageView());
    ASSERT_TRUE(view_->image());
    EXPECT_EQ(view_->image()->bitmap(), ZQCSkinImage::imageForKey("image_m_not")->bitmap());
    EXPECT_EQ(view_->contentMode(), ui::ContentMode::Center);

    // The GIF view goes with the view.
    cache("http://img.test/again.gif", gifBytes({5, 5}));
    view_->loadFromURL("http://img.test/again.gif");
    auto gif = view_->gifImageView();
    ASSERT_TRUE(gif);
    view_->removeFromSuperview();
    // The parent and the fixture each hold the view, so both must let go before it can be
    // destroyed. The fixture's destructor does not use view_, so it may stay null.
    view_.reset();
    EXPECT_FALSE(gif->superview());
}

// The base constructor runs first, so the test home is in place before the packs path is asked
// for.
class ZQNetImageViewEmoticonTest : public ZQNetImageViewGifTest {
protected:
    ZQNetImageViewEmoticonTest() {
        packs_ = ZQCEmoticonManager::emoticonPacksPath();
        zqtest::writeFile(packs_ / "p1" / "a_p1.gif", base::Data(animated_.begin(), animated_.end()));
        // 3 × 2 pixels, a size that later tells this still picture from the 1 × 1 GIFs.
        auto png = ui::ImageEncoder::png(*ui::Bitmap::create(3, 2)).ensureOk();
        zqtest::writeFile(packs_ / "p1" / "s_p1.png", png);
        zqtest::writeFile(outside_.path() / "secret.gif", base::Data(animated_.begin(), animated_.end()));
        // Creating a link does not create the folders above it, so the links come after the files
        // written into the pack.
        std::filesystem::create_directory_symlink(outside_.path(), packs_ / "pout");
        std::filesystem::create_symlink(outside_.path() / "secret.gif", packs_ / "p1" / "b_p1.gif");
    }

    std::vector<uint8_t> animated_ = gifBytes({3, 3});
    std::filesystem::path packs_;
    zqtest::TempFolder outside_;
};

TEST_F(ZQNetImageViewEmoticonTest, PackFilesAreSingleNamesThatStayInTheirPack) {
    struct Case {
        const char* name;
        const char* url;
        const char* extension;
        // The longest tail after _h that is still cut off. In a_p1_hlong.gif the tail long.gif has
        // 8 characters, over 7, so the name stays whole; without a limit longer.png is cut and
        // s_p1.png is left.
        std::optional<size_t> limit;
        // Relative to the packs folder; null when no path may be given. The path need not exist:
        // a_p1_hlong.gif is never written, yet it is expected.
        const char* file;
    };
    const Case kCases[] = {
        {"an animated name", "http://e.example.com/f/a_p1_h.gif", ".gif", 7, "p1/a_p1.gif"},
        {"no folder in the address", "a_p1_h.gif", ".gif", 7, "p1/a_p1.gif"},
        {"a still name without a limit", "http://e.example.com/f/s_p1_hlonger.png", ".png", std::nullopt,
         "p1/s_p1.png"},
        {"more than seven after _h", "http://e.example.com/f/a_p1_hlong.gif", ".gif", 7, "p1/a_p1_hlong.gif"},
        {"a pack not installed", "http://e.example.com/f/a_p9_h.gif", ".gif", 7, nullptr},
        {"an empty pack id", "http://e.example.com/f/a__h.gif", ".gif", 7, nullptr},
        {"the pack id ..", "http://e.example.com/f/a_.._h.gif", ".gif", 7, nullptr},
        {"the pack id .", "http://e.example.com/f/a_._h.gif", ".gif", 7, nullptr},
        {"a pack folder linked outside", "http://e.example.com/f/secret_pout_h.gif", ".gif", 7, nullptr},
        {"a file linked outside", "http://e.example.com/f/b_p1_h.gif", ".gif", 7, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto file = ZQNetImageView::packFileForEmoticon(c.url, c.extension, c.limit);
        ASSERT_EQ(file.has_value(), c.file != nullptr);
        if (c.file) {
            EXPECT_EQ(*file, packs_ / c.file);
        }
    }
    EXPECT_TRUE(ZQCEmoticonManager::hasEmoticonPackWithId("p1"));
    // The link does lead to an existing folder, so being a folder is not enough to count as a
    // pack.
    EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId("pout"));
    EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId(".."));
    EXPECT_FALSE(ZQCEmoticonManager::hasEmoticonPackWithId(std::nullopt));
}

TEST_F(ZQNetImageViewEmoticonTest, AnInstalledPackThenTheCacheThenTheNetworkWhenAsked) {
    auto manager = ZQCWebImageManager::sharedInstance();
    auto info = std::make_shared<ZQCEmoticonInfo>();
    info->dynamicPath = "http://e.example.com/f/a_p1_h.gif";
    info->staticPath = "http://e.example.com/f/s_p1_h.png";
    // The steps below show what the last two arguments do: the first asks for the animated
    // picture, the second allows a download.
    view_->loadEmoticonWithEmoticonInfo(info, std::nullopt, true, true);
    ASSERT_TRUE(view_->gifImageView()) << "played from the pack's file";
    EXPECT_EQ(view_->gifImageView()->superview(), parent_);
    // A download was allowed, yet none waits, because the pack's file came first.
    EXPECT_EQ(manager->waitingCount(*info->dynamicPath), 0u);
    view_->loadStaticEmoticonWithPath(info->staticPath);
    ASSERT_TRUE(view_->image());
    EXPECT_EQ(view_->image()->size(), (ui::Size{3, 2}));
    EXPECT_EQ(manager->waitingCount(*info->staticPath), 0u);
    view_->cleanImage();

    // Not installed and not cached: nothing, unless asked to download.
    info->dynamicPath = "http://e.example.com/f/a_p9_h.gif";
    info->staticPath = "http://e.example.com/f/s_p9_h.png";
    // Switched off beforehand so that finding it on afterwards proves the load set it.
    view_->setBShowGif(false);
    view_->loadEmoticonWithEmoticonInfo(info, std::nullopt, true, false);
    EXPECT_EQ(manager->waitingCount(*info->dynamicPath) + manager->waitingCount(*info->staticPath), 0u);
    EXPECT_TRUE(view_->bShowGif());
    view_->loadEmoticonWithEmoticonInfo(info, std::nullopt, false, true);
    EXPECT_EQ(manager->waitingCount(*info->staticPath), 1u);
    EXPECT_FALSE(view_->bShowGif());
    view_->cancelLoad();

    // A cached animated picture plays.
    cache(*info->dynamicPath, animated_);
    // The still picture is asked for here, but a cached animated one wins and turns playing back
    // on.
    view_->loadEmoticonWithEmoticonInfo(info, std::nullopt, false, false);
    EXPECT_TRUE(view_->bShowGif());
    EXPECT_TRUE(view_->gifImageView());
    EXPECT_EQ(view_->netCurrentURL(), info->dynamicPath);
}

} // namespace
