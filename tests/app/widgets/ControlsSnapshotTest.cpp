/*
 * Draws the picture widgets, segment bars and menus on a test screen, writes what the renderer
 * shows as PNG files, and checks a few pixels, frames and labels. A test builds its widgets, puts
 * them on a screen and calls shoot(), which moves the test clock, lays out the window and returns
 * the bitmap that the pixel checks read. The picture manager and cache are shared by the whole
 * process, so the fixture resets them before and after a test. Pictures are generated in code, and
 * those with an address are stored in the cache before a widget can ask for them.
 */
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCBannerCoverImageView.h"
#include "app/widgets/ZQCBadgeView.h"
#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCMenuListView.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"
#include "app/widgets/ZQCScrollImageView.h"
#include "app/widgets/ZQCSegmentedControl.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "platform/ui/TextEngineScope.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/themes/ZQCResColor.h"
#include "platform/base/FileManager.h"
#include "platform/base/Timer.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// A landscape: sky fading to the horizon, a sun, hills.
std::shared_ptr<const ui::Image> landscapePicture(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // t goes from 0 at the top row to almost 1 at the bottom and drives the shading. Sun
            // and hills are placed by fractions of the size: at 600 by 400 the sun is centred on
            // (432, 120) with a radius of 36, and the hill line swings between rows 216 and 280.
            double t = double(y) / height;
            double hill = height * (0.62 + 0.08 * std::sin(x * 6.28 / width * 1.5));
            double sunDistance = std::hypot(x - width * 0.72, y - height * 0.3);
            ui::Color color{0.35 + 0.5 * t, 0.6 + 0.3 * t, 0.95, 1};
            if (sunDistance < height * 0.09)
                color = {1, 0.85, 0.3, 1};
            // Painted after the sun, so a hill would hide it where the two met. As placed they
            // stay apart: the sun ends at 0.39 of the height and the hills rise no higher than
            // 0.54.
            if (y > hill)
                color = {0.2, 0.5 - 0.2 * t, 0.25, 1};
            bitmap->setPixel(x, y, color);
        }
    }
    return ui::Image::create(std::move(*bitmap));
}

class ControlsSnapshotTest : public zqtest::ScreenTest {
protected:
    ControlsSnapshotTest() {
        // Drops pictures an earlier test may have left, so that what the widgets show comes from
        // this test.
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        // Taken from the binary's own path, so the working directory doesn't matter: a binary in
        // build/x/tests writes to build/x/snapshots/widgets. It relies on /proc, and so on Linux.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "widgets";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }
    ~ControlsSnapshotTest() override {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // The second gives animations time to settle, and the layout pass has to come before the
    // snapshot or views would be drawn at outdated positions. At scale 1 a bitmap pixel is a
    // screen point, so tests can pass view coordinates to argb().
    ui::Bitmap shoot(const std::string& name) {
        time_.advance(1);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    std::shared_ptr<ui::ViewController> whiteScreen() {
        auto screen = ui::ViewController::create();
        screen->setTitle("组件");
        screen->view()->setBackgroundColor(ui::Color::opaqueWhite());
        push(screen);
        return screen;
    }

    // Held as a member so that the Pango engine stays in place until the fixture is torn down.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

TEST_F(ControlsSnapshotTest, PhotoBrowserOnAPicture) {
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    photos.push_back(ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(300, 200, 0x996633)));
    photos.push_back(ZQCBrowserPhoto::photoWithImage(landscapePicture(600, 400)));
    photos.push_back(ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(300, 200, 0x336699)));
    auto browser = ZQCZoomingPhotoBrowser::create(photos);
    browser->setDisplayArrowButton(true);
    browser->setDisplayDoneButton(true);
    // Page indices count from 0 and the counter label from 1, so index 1 of three photos reads "2
    // / 3".
    browser->setInitialPageIndex(1);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    auto picture = shoot("photo-browser");

    // The picture fills the width, centred; black above and below it.
    EXPECT_EQ(picture.argb(384, 100) & 0xFFFFFF, 0u);
    // The 600 by 400 picture scaled to a width of 768 is 512 high; centred on 1024 rows it covers
    // 256 to 768. Row 600 is inside it and row 100 above it. The mask drops alpha and leaves the
    // colour.
    EXPECT_NE(picture.argb(384, 600) & 0xFFFFFF, 0u);
    EXPECT_EQ(browser->counterLabel()->text(), "2 / 3");
}

TEST_F(ControlsSnapshotTest, BannerAndSegmentedControl) {
    auto screen = whiteScreen();
    const uint32_t colours[] = {0xE0533D, 0x3D8FE0, 0x41B45A};
    std::vector<std::shared_ptr<ZQCScrollImageViewItem>> items;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<ZQCScrollImageViewItem>();
        item->picUrl = "https://pics.example.com/banner" + std::to_string(i) + ".jpg";
        // The pictures come through the picture pipeline's memory level.
        ZQCWebImageCache::sharedInstance()->storeImage(i == 0 ? landscapePicture(768, 200)
                                                              : zqtest::bandedPicture(768, 200, colours[i]),
                                                       *item->picUrl, false);
        items.push_back(item);
    }
    auto banner = ZQCScrollImageView::create({0, 64, 768, 200});
    banner->setDataWithItemList(items);
    screen->view()->addSubview(banner);

    auto segments = ZQCSegmentedControl::create({0, 280, 768, 44});
    segments->setItems({"回复", "提到", "私信"});
    segments->setHasLine(true);
    segments->setHasSeparateLine(true);
    segments->setTextColor(ZQCResColor::contColorForKey("C"));
    segments->setTextColorHighlight(ZQCResColor::linkTipColorForKey("A"));
    segments->resetColor();
    // The badges cover a one-digit count, a three-digit count and a bare point, with a different
    // segment for each.
    auto count = ZQCBadgeView::create();
    count->displayRedNum(3);
    segments->setBadgeView(count, 1);
    auto many = ZQCBadgeView::create();
    many->displayRedNum(120);
    segments->setBadgeView(many, 2);
    auto point = ZQCBadgeView::create();
    point->displayRedPoint(1);
    segments->setBadgeView(point, 0);
    screen->view()->addSubview(segments);
    segments->selectAtIndex(1);

    // The cover banner below, on its second item.
    std::vector<std::shared_ptr<ZQCScrollBannerItem>> covers;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<ZQCScrollBannerItem>();
        item->picUrl = "https://pics.example.com/cover" + std::to_string(i) + ".jpg";
        ZQCWebImageCache::sharedInstance()->storeImage(i == 1 ? landscapePicture(600, 250)
                                                              : zqtest::bandedPicture(600, 250, colours[i]),
                                                       *item->picUrl, false);
        covers.push_back(item);
    }
    auto cover = ZQCBannerCoverImageView::create({84, 360, 600, 250});
    cover->setCoverItems(covers);
    screen->view()->addSubview(cover);
    // Two page widths of 600 in, while curPage() is expected to be 1: the scroll offset runs one
    // page ahead of the item index. Item 1 is the one given the landscape.
    cover->scrollView()->setContentOffset({1200, 0});
    // Has to come before shoot(), which lets a second pass; the page set by hand should still be
    // the one showing then.
    cover->invalideTimerForDealloc();
    auto picture = shoot("banner-and-segments");
    EXPECT_EQ(cover->curPage(), 1);

    // This is the middle of the banner, which starts at y 64 and is 200 high. The page behind is
    // opaque white, so a missing picture would read 0xFFFFFFFF.
    EXPECT_NE(picture.argb(384, 64 + 100), 0xFFFFFFFFu) << "the banner's first picture shows";
    // Three segments share 768 points, 256 each, so with index 1 selected the line starts at x
    // 256. It is 2 thick and ends at the bottom of the 44 high bar.
    auto line = segments->movingLine()->frame();
    EXPECT_EQ(line, ui::Rect(256, 42, 256, 2));
}

TEST_F(ControlsSnapshotTest, DropDownMenu) {
    auto screen = whiteScreen();
    auto segments = ZQCSegmentedControl::create({0, 64, 768, 44});
    segments->setItems({"全部", "精品", "图片"});
    segments->setTextColor(ZQCResColor::contColorForKey("C"));
    segments->setTextColorHighlight(ZQCResColor::linkTipColorForKey("A"));
    segments->resetColor();
    segments->setHasLine(true);
    screen->view()->addSubview(segments);

    // Starts right under the segments, at 64 + 44 = 108, and takes the remaining 916 points of the
    // screen.
    auto menu = ZQCMenuListView::create({0, 108, 768, 916});
    std::vector<std::shared_ptr<ZQCMenuItem>> items;
    // The flag is worked out before the item is added, so it is true for the first title and false
    // for the others.
    for (const char* title : {"全部帖子", "只看楼主", "按时间排序"})
        items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{title, items.empty()}));
    menu->bindMenuItems(items);
    screen->view()->addSubview(menu);
    menu->showMenuList();
    auto picture = shoot("drop-down-menu");
    // Three items give 120, which is 40 a row. The frame is read after shoot() has let a second
    // pass.
    EXPECT_EQ(menu->tableView()->frame().size.height, 120);
}

} // namespace
