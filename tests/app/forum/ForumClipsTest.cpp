// A thread row's clip on the live forum page: the page's address resolved
// by the video kit under the HUD, then played over the window; and a
// thread row's picture opening the photo browser.
#include "app/forum/BaOrgPageTestSupport.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "app/media/ZQCMoviePlayerViewController.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

class ForumClipsTest : public zqtest::SnapshotTest<zqtest::BaOrgPageFixture> {
protected:
    ForumClipsTest() : SnapshotTest("forum") {
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = std::make_shared<NoticeConfig>();
        ZQCSyncSettings::getInstance()->noticeConfig->abstractOnStatus = 2;
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(true);
        media::MediaDevices::resetForTesting();
        media::MediaDevices::sharedInstance()->setMode(media::MediaDevices::Mode::TestPipeline);
    }
    ~ForumClipsTest() override {
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        media::MediaDevices::resetForTesting();
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }

    // The first shown row whose body holds a clip, or a picture.
    static std::shared_ptr<ZQCFrsCell> rowWith(const ZQCBaOrgViewController& page, bool clip) {
        for (const auto& visible : page.tableView()->visibleCells()) {
            auto row = std::dynamic_pointer_cast<ZQCFrsCell>(visible);
            const auto content = row ? row->cellContentView() : nullptr;
            if (!content)
                continue;
            if (clip ? !content->xiaoYingVideoView()->isHidden()
                     : !content->imageViewContainer()->isHidden() && content->imageViewArray()[0]->image())
                return row;
        }
        return nullptr;
    }

    // The screen as it is this moment: a playing video runs on while a
    // picture lets a second pass.
    ui::Bitmap shootNow(const std::string& name) {
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    std::shared_ptr<ZQCBaOrgViewController> openWithRows() {
        auto page = openByCommand();
        EXPECT_TRUE(waitForRows(*page, 30));
        return page;
    }
};

// The play tap shows the HUD while the kit resolves the clip's page on the
// peer; the video then plays over the whole window, its pictures reaching
// the screen; at its end it stays, rewound, until the user taps Done.
TEST_F(ForumClipsTest, ARowsClipPlaysOverTheWindowUntilDone) {
    auto page = openWithRows();
    auto row = rowWith(*page, true);
    ASSERT_TRUE(row) << "the sample forum's third thread carries a clip";
    const auto clip = row->cellContentView()->xiaoYingVideoView()->object().objectAs<ZQCFrsMediaItem>();
    ASSERT_TRUE(clip && clip->vsrc);
    // Its cover comes from the peer's pictures.
    EXPECT_TRUE(zqtest::runUntil(
        [&] { return row->cellContentView()->xiaoYingVideoView()->backgroundImageView()->image() != nullptr; }));
    row->cellContentView()->xiaoYingVideoView()->onTapPlay();
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);

    auto& manager = *ZQCXiaoYingManager::sharedInstance();
    // The peer makes its video on the first request; the sanitizers slow that.
    constexpr std::chrono::seconds kPatience(40);
    ASSERT_TRUE(zqtest::runUntil([&] { return manager.playerViewController() != nullptr; }));
    EXPECT_NE(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    auto player = manager.playerViewController();
    const auto& movie = player->moviePlayer();
    EXPECT_EQ(movie->contentURL(), server_.baseUrl() + peer::SampleForum::kClipPrefix + "clip/" +
                                       clip->vsrc->substr(clip->vsrc->rfind('/') + 1) + ".ogv");
    EXPECT_EQ(player->view()->superview(), window_);
    // Each picture reaches the screen at once: a layout pass of the window,
    // after which the screen is drawn, follows it.
    std::shared_ptr<const ui::Image> laidOut;
    auto layouts = base::NotificationCenter::defaultCenter().addObserver(
        ui::Window::kDidLayoutNotification, nullptr,
        [&](const base::Notification&) { laidOut = movie->pictureView()->image(); });
    // What a person sees while it plays: a picture, the time, the pause button.
    std::optional<ui::Bitmap> playing;
    ASSERT_TRUE(zqtest::runUntil(
        [&] {
            if (movie->pictureView()->image() && movie->isPlaying())
                playing = shootNow("thread-video-playing");
            return playing.has_value();
        },
        false, kPatience));
    const auto middle = playing->argb(384, 512);
    EXPECT_NE(middle & 0xFFFFFF, 0u) << "a picture of the video, not black";
    // The button shows the pause bars, whose right bar the play triangle
    // leaves dark.
    const auto glyph = movie->playButton()->convertPointToView({27, 15}, nullptr);
    EXPECT_GT(playing->argb(static_cast<int>(glyph.x), static_cast<int>(glyph.y)) & 0xFF, 200u)
        << "the pause button while it plays";
    const auto counts = [&] {
        return movie->player()->counts();
    };
    ASSERT_TRUE(zqtest::runUntil([&] { return !movie->isPlaying() && counts().frames > 0; }, false, kPatience));
    EXPECT_EQ(counts().frames, 4u * 15) << "every picture of the four seconds";
    EXPECT_EQ(counts().width, 480);
    EXPECT_EQ(counts().height, 270);
    EXPECT_GT(counts().soundFrames, 0u);
    // Ended, it stays on screen, back at its first picture.
    EXPECT_EQ(manager.playerViewController(), player);
    ASSERT_TRUE(zqtest::runUntil(
        [&] {
            const auto& frame = movie->player()->currentFrame();
            return frame && frame->time < 0.01;
        },
        false, kPatience));
    ASSERT_TRUE(zqtest::runUntil([&] { return laidOut == movie->pictureView()->image(); }));
    const auto ended = shoot("thread-video-ended");
    EXPECT_NE(ended.argb(384, 512) & 0xFFFFFF, 0u) << "the first picture again";

    // The play button plays it again from the start, to its end.
    const auto before = counts().frames;
    movie->playButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(movie->isPlaying());
    ASSERT_TRUE(zqtest::runUntil([&] { return !movie->isPlaying(); }, false, kPatience));
    EXPECT_EQ(counts().frames, before + 4u * 15);

    movie->doneButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(manager.playerViewController());
    EXPECT_FALSE(player->view()->superview());
}

TEST_F(ForumClipsTest, AnUnresolvedClipSaysSoAndNoNetworkPlaysNothing) {
    auto page = openWithRows();
    auto clip = std::make_shared<ZQCFrsMediaItem>();
    clip->vsrc = server_.baseUrl() + peer::SampleForum::kClipPrefix + "v/1";
    page->xiaoYingVideoPlayClick(base::Value(clip));
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCBaOrgViewController::kClipUnresolved);
    EXPECT_FALSE(ZQCXiaoYingManager::sharedInstance()->playerViewController());

    ZQCProgressHUD::dismiss();
    const auto clipRequests = [&] {
        size_t count = 0;
        for (const auto& request : server_.requests())
            count += request.path.starts_with(peer::SampleForum::kClipPrefix) ? 1 : 0;
        return count;
    };
    const auto asked = clipRequests();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    base::RunLoop::main().runUntilIdle();
    clip->vsrc = server_.baseUrl() + peer::SampleForum::kClipPrefix + "v/9100000003";
    page->xiaoYingVideoPlayClick(base::Value(clip));
    page->xiaoYingVideoPlayClick(base::Value());
    time_.advance(0.3);
    EXPECT_EQ(clipRequests(), asked) << "nothing is asked without a network";
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_FALSE(ZQCXiaoYingManager::sharedInstance()->playerViewController());
}

// A row's picture opens the photo screens' browser: the pictures load (the
// one the row shows at once), and Done and a tap close it.
TEST_F(ForumClipsTest, ARowsPictureOpensTheBrowserWithItsPicturesAndAWayOut) {
    auto page = openWithRows();
    std::shared_ptr<ZQCFrsCell> row;
    ASSERT_TRUE(zqtest::runUntil([&] { return (row = rowWith(*page, false)) != nullptr; }));
    auto slot = row->cellContentView()->imageViewArray()[0];
    row->cellContentView()->handleClickImageView(*slot);
    auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowser>(navigation_->presentedViewController());
    ASSERT_TRUE(browser) << "the photo screens' browser, not a bare one";
    ASSERT_TRUE(zqtest::runUntil([&] {
        auto shown = browser->pageDisplayedAtIndex(0);
        return shown && shown->photoImageView()->image() && !shown->photoImageView()->isHidden();
    }));
    EXPECT_EQ(browser->doneButton()->superview(), browser->view());
    EXPECT_EQ(browser->doneButton()->titleForState(ui::ControlState::Normal), "完成");
    const auto picture = shoot("forum-photo-browser");
    EXPECT_NE(picture.argb(384, 512) & 0xFFFFFF, 0u) << "the picture shows";

    browser->doneButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->presentedViewController() == nullptr; }));
}

} // namespace
