/*
 * Puts the progress HUD, the refresh headers and footer, the status bar overlay and the photo
 * browser on screen, writes each look as a PNG and checks a few facts about it. Every picture goes
 * through shoot(), which moves the virtual clock on, lays out the fixture's window and then draws
 * the whole screen. The settle time passed to it therefore picks the moment of an animation that
 * is drawn. The overlay and the sync settings are shared by the process and are reset, so that one
 * case does not show up in the pictures of another.
 */
#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/database/ConfigData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCProgressHUDRing.h"
#include "app/widgets/ZQCPullToRefreshDownloadHeaderView.h"
#include "app/widgets/ZQCPullToRefreshHeaderView.h"
#include "app/widgets/ZQCPullToRefreshViews.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"
#include "app/widgets/ZQCStatusBarOverlay.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "app/widgets/WidgetTestPictures.h"
#include "platform/ui/TextEngineScope.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// A list of twenty rows that pulls down to refresh and up to load more.
class RefreshListScreen : public ZQCTableViewController {
public:
    // The rows are built on the spot with no loading involved, so the list is full as soon as its
    // data source is set.
    void createDataSource() override {
        std::vector<std::string> titles;
        for (int i = 1; i <= 20; ++i)
            titles.push_back("第 " + std::to_string(i) + " 条帖子");
        setDataSource(zqtest::titledSections({titles}, 1));
    }

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // The base class's create<RefreshListScreen>() builds the object, and friendship lets it reach
    // a constructor that is not public.
    friend class ZQCTableViewController;
};

// Pictures of the feedback and refresh widgets with real fonts, written to
// build/<preset>/snapshots/widgets for people to look at; the checks only
// guard what the pictures must show.
class WidgetsSnapshotTest : public zqtest::ScreenTest {
protected:
    WidgetsSnapshotTest() {
        // The path comes from the running binary and not from the working directory. A binary at
        // build/x/tests/t gives build/x/snapshots/widgets. The link under /proc exists on Linux.
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "widgets";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
        // The overlay is reset both before and after a case, since a message left on it would be
        // drawn into the next case's pictures.
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
    }
    ~WidgetsSnapshotTest() override { ZQCStatusBarOverlay::sharedInstance().resetForTesting(); }

    // Time moves first, then layout, then drawing, so that frames changed by an animation or a
    // timer are settled in the picture. It is taken at scale 1, which lets the checks use view
    // coordinates as pixel positions. The bitmap is returned for those pixel checks.
    ui::Bitmap shoot(const std::string& name, double settle = 1) {
        time_.advance(settle);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    std::shared_ptr<RefreshListScreen> pushList() {
        auto screen = ZQCTableViewController::create<RefreshListScreen>(ui::TableViewStyle::Plain);
        push(screen);
        screen->tableView()->setIsNeedPullDownToRefreshAction(true);
        screen->tableView()->setIsNeedPullUpToRefreshAction(true);
        return screen;
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

TEST_F(WidgetsSnapshotTest, HUDInItsModes) {
    pushList();
    auto screen = ui::Screen::main().bounds();
    ui::Point centre{screen.width() / 2, std::floor(screen.height() * 0.45)};

    ZQCProgressHUD::showWithStatus("正在加载...", ZQCProgressHUD::kMaskBlack);
    auto spinner = shoot("hud-spinner", 0.3);
    // The top byte of an ARGB pixel is its alpha, so this asks only that the picture is opaque 20
    // points below the centre. The colours are left to the eye.
    EXPECT_EQ(spinner.argb(static_cast<int>(centre.x), static_cast<int>(centre.y + 20)) >> 24, 0xFFu);
    ZQCProgressHUD::dismiss();

    ZQCProgressHUD::showSuccessWithStatus("发送成功");
    shoot("hud-success", 0.3);
    // No dismissal comes between these calls, so each picture shows the HUD changed over from what
    // it displayed before.
    ZQCProgressHUD::showErrorWithStatus("网络不给力，请稍后再试");
    shoot("hud-error", 0.3);
    ZQCProgressHUD::showWithMaskType(ZQCProgressHUD::kMaskGradient);
    shoot("hud-gradient-mask", 0.3);
}

TEST_F(WidgetsSnapshotTest, ListWithItsRefreshHeaderPulledAndTheLoadMoreFooter) {
    // The list alone in a window of its own, below a 20-point status bar.
    auto listWindow = ui::Window::create();
    listWindow->makeKeyAndVisible();
    auto table = ZQCTableView::create(ui::Rect(0, 20, listWindow->bounds().width(), listWindow->bounds().height() - 20),
                                      ui::TableViewStyle::Plain);
    listWindow->addSubview(table);
    std::vector<std::string> titles;
    for (int i = 1; i <= 20; ++i)
        titles.push_back("第 " + std::to_string(i) + " 条帖子");
    auto dataSource = zqtest::titledSections({titles}, 1);
    table->setZqDataSource(dataSource);
    table->reloadData();
    table->setIsNeedPullDownToRefreshAction(true);
    table->setIsNeedPullUpToRefreshAction(true);
    // A move of one point and back makes the offset really change, yet leaves the list at its top
    // for the refresh.
    table->setContentOffset({0, 1});
    table->setContentOffset({0, 0});

    table->triggerRefresh();
    shoot("list-refreshing", 0.5);
    EXPECT_TRUE(table->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, -60) << "the header is open";
    auto pull = table->pullDownToRefreshView();
    // The header fills the 60 points that the offset of -60 has opened above the rows.
    EXPECT_EQ(pull->refreshHeaderView()->frame(), ui::Rect(0, 0, table->bounds().width(), 60));
    table->stopPullDownToRefreshAnimation();

    // Content height less visible height brings the end of the content to the bottom edge. The
    // armed state is then set by hand instead of by a drag.
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    // Pulled past the end and armed, the footer says it loads.
    table->pullUpToRefreshView()->setState(ZQCScrollPullToRefresh::kArmed);
    EXPECT_FALSE(table->pullUpToRefreshView()->refreshFooterView()->indicatorLabel()->isHidden());
    shoot("list-load-more-footer", 0.5);
}

TEST_F(WidgetsSnapshotTest, StatusBarOverlayWithAMessage) {
    pushList();
    auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    // With 0 as the second argument the overlay must still be showing 1.2 seconds later, which the
    // check below relies on.
    overlay.postFinishMessage("资料已保存", 0);
    auto picture = shoot("status-bar-finish", 1.2);
    EXPECT_TRUE(overlay.isShowing());
    // The overlay is not reset between messages, so the news and activity pictures show it already
    // in use.
    overlay.postNewsMessage("你有 3 条新回复", 0);
    shoot("status-bar-news", 1.2);
    overlay.postMessage("正在发送...", 0, false);
    shoot("status-bar-activity", 0.2);
}

TEST_F(WidgetsSnapshotTest, HUDProgressRingAtZeroHalfAndWhole) {
    pushList();
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        ZQCProgressHUD::showProgress(progress, "正在上传");
        // The names end in 0, 50 and 100. The cast truncates, which loses nothing here because a
        // float holds 0, 0.5 and 1 exactly.
        const auto name = "hud-progress-" + std::to_string(static_cast<int>(progress * 100));
        auto picture = shoot(name, 0.3);
        // The ring's top, where the white progress starts, over the panel.
        auto hud = ZQCProgressHUD::sharedView();
        // Passing no view converts from the ring's own coordinates to those of the window, which
        // match the pixels of the picture.
        auto top = hud->ringLayer()->convertPointToView({17, 3}, nullptr);
        // The sample lies 1.5 points to the right of the top, just past the start of the progress,
        // so half a ring already has to cover it.
        const uint32_t pixel = picture.argb(static_cast<int>(top.x + 1.5), static_cast<int>(top.y));
        // Only the blue byte is read. Anything over 200 of 255 counts as white, which leaves room
        // for softened edges.
        const bool white = (pixel & 0xFF) > 200;
        // At 0 the pixel must not be white, so an empty ring may not leave a dot at its start.
        EXPECT_EQ(white, progress > 0) << name;
    }
    ZQCProgressHUD::dismiss();
}

// The built-in header mid-pull (the drop) and loading (the blob and the
// mascot); then the refresh pack's header pulled and loading.
TEST_F(WidgetsSnapshotTest, BothRefreshHeadersMidPullAndLoading) {
    auto built = pushList();
    auto table = built->tableView();
    auto pull = table->pullDownToRefreshView();
    // No refresh pack is set up yet, so the list must have chosen the built-in header; with
    // another class the two pictures would show the wrong widget.
    ASSERT_TRUE(std::dynamic_pointer_cast<ZQCPullToRefreshHeaderView>(pull->refreshHeaderView()));
    // No finger is down, so the pulling state is set by hand. An offset of -48 then opens part of
    // the header, short of the 60 points it takes when loading.
    pull->setState(ZQCScrollPullToRefresh::kPulling);
    table->setContentOffset({0, -48});
    shoot("refresh-header-pulling", 0.1);
    // The list goes back to rest first, so that the refresh opens the header from its closed
    // position.
    table->setContentOffset({0, 0});
    table->triggerRefresh();
    shoot("refresh-header-loading", 0.3);
    table->stopPullDownToRefreshAnimation();

    // The pack: wide pictures of a sun over waves, the sun higher in each.
    auto config = std::make_shared<ConfigData>();
    // The flag and the four picture files are in place before the second list is pushed, and that
    // list must then come up with the download header.
    config->refreshImgDownloaded = true;
    ZQCSyncSettings::getInstance()->configInfo = config;
    const auto folder = ZQCPullToRefreshDownloadHeaderView::framesFolder();
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    for (int frame = 1; frame <= 4; ++frame) {
        auto canvas = ui::BitmapContext::create({295, 83}, 2);
        canvas->fillRect({0, 0, 295, 83}, ui::Color::hex(0xEAF3FB));
        // The sun's top lies at 38, 32, 26 and 20 in the four frames, so that a picture shows
        // which frame was drawn. The waves are painted after it and hide what reaches below 60,
        // which is 8 points of the sun in the first frame.
        canvas->fillEllipse({132, 44.0 - 6 * frame, 30, 30}, ui::Color::hex(0xF5B041));
        canvas->fillRoundedRect({20, 60, 255, 18}, 9, ui::Color::hex(0x5DADE2));
        // The files are numbered from 1, giving 1.png to 4.png.
        ASSERT_TRUE(base::FileManager::writeFileAtomically(folder / (std::to_string(frame) + ".png"),
                                                           ui::ImageEncoder::png(canvas->bitmap()).value())
                        .ok());
    }
    auto packed = pushList();
    auto packTable = packed->tableView();
    auto packPull = packTable->pullDownToRefreshView();
    ASSERT_TRUE(std::dynamic_pointer_cast<ZQCPullToRefreshDownloadHeaderView>(packPull->refreshHeaderView()));
    packPull->setState(ZQCScrollPullToRefresh::kPulling);
    packTable->setContentOffset({0, -48});
    shoot("refresh-pack-header-pulling", 0.1);
    packTable->setContentOffset({0, 0});
    packTable->triggerRefresh();
    shoot("refresh-pack-header-loading", 0.3);
    packTable->stopPullDownToRefreshAnimation();
    // Drops the configuration with its pack flag, so that lists in later cases do not pick it up.
    ZQCSyncSettings::resetForTesting();
}

TEST_F(WidgetsSnapshotTest, PhotoBrowserWithItsControlsShownAndHidden) {
    pushList();
    // One wide, one tall and one square picture, so that paging through the browser meets each
    // kind of fit.
    auto browser = ZQCZoomingPhotoBrowser::create(ZQCBrowserPhoto::photosWithImages(
        {zqtest::bandedPicture(800, 600, 0x4A90D9), zqtest::bandedPicture(600, 800, 0xD98C4A),
         zqtest::bandedPicture(800, 800, 0x6BBF59)}));
    browser->setDisplayDoneButton(true);
    browser->setDisplayArrowButton(true);
    browser->setDisplayActionButton(true);
    browser->setActionButtonTitles({"保存图片"});
    navigation_->presentViewController(browser, false);
    shoot("photo-browser-controls", 1);
    EXPECT_FALSE(browser->areControlsHidden());
    // The counter starts from 1, so the first of the three photos reads "1 / 3".
    EXPECT_EQ(browser->counterLabel()->text(), "1 / 3");
    // Both the browser's flag and the button's alpha are checked afterwards, so hiding has to
    // reach the views and not just the stored state.
    browser->setControlsHidden(true, true, false);
    shoot("photo-browser-controls-hidden", 0.3);
    EXPECT_TRUE(browser->areControlsHidden());
    EXPECT_EQ(browser->doneButton()->alpha(), 0);
}

} // namespace
