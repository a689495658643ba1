#include "app/shell/ShellTestSupport.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/media/ZQCLaunchImageCache.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ShellTestLaunch.h"
#include "app/support/TestLogin.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/widgets/LaunchView.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorageQueues.h"
#include "peer/SampleMedia.h"

#include "platform/base/NotificationCenter.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Pictures of the shell with real fonts, written beside the test programs
// (build/<preset>/snapshots/shell) for people to look at; the checks only
// guard what the pictures must show.
class ShellSnapshotTest : public zqtest::ShellTest {
protected:
    ShellSnapshotTest() {
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "shell";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }

    ui::Bitmap shoot(const std::string& name) {
        time_.advance(1);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

TEST_F(ShellSnapshotTest, TabBarWithItsBadgesAndTheSideMenuOpenedByADrag) {
    for (int i = 0; i < ZQCTabBarController::kTabCount; ++i)
        tabBar_->viewControllerAtIndex(i)->view()->setBackgroundColor(ui::Color::opaqueWhite());
    ZQCNewMessageManager::getInstance()->updateChatNumNotice(12, 0, 12, 0, 0, 0);
    tabBar_->setBadgeNumberAtIndex(ZQCTabBarController::kFeaturedTab, "3");
    tabBar_->setBadgeDotAtIndex(ZQCTabBarController::kDiscoverTab);
    auto tabs = shoot("tab-bar-badges");
    const auto bar = tabBar_->tabBar()->convertRectToView(tabBar_->tabBar()->bounds(), nullptr);
    // The bar is at the bottom, and the messages tab's badge is red.
    EXPECT_NEAR(bar.maxY(), 1024, 0.5);
    auto messages = tabBar_->tabBar()->buttonAt(ZQCTabBarController::kMessagesTab);
    const auto badge = messages->badgeView()->convertRectToView(messages->badgeView()->bounds(), nullptr);
    const auto red = tabs.argb(static_cast<int>(badge.midX()), static_cast<int>(badge.minY() + 2));
    EXPECT_GT((red >> 16) & 0xFF, 0xC0u);
    EXPECT_LT((red >> 8) & 0xFF, 0x80u);

    touches_.drag({10, 500}, {520, 500}, 20, 0.5);
    shoot("side-menu-open");
    EXPECT_TRUE(sideMenu_->isLeftMenuShowing());
    EXPECT_EQ(sideMenu_->sideMenuScreen()->settingButton()->window(), window_);
}

// A tab screen with nothing in it yet shows the skin's background, not the
// side menu's dark wash behind the tab bar.
TEST_F(ShellSnapshotTest, EmptyTabScreensShowTheSkinBackground) {
    for (int i = 0; i < ZQCTabBarController::kTabCount; ++i) {
        SCOPED_TRACE(i);
        tabBar_->setSelectedIndex(i);
        auto picture = shoot("tab-screen-empty-" + std::to_string(i));
        EXPECT_EQ(picture.argb(384, 500), 0xFFFAFAFAu);
    }
}

TEST_F(ShellSnapshotTest, NavigationBarButtonsOfALoggedInUser) {
    zqtest::TestLogin login("8001");
    auto counters = ZQCNewMessageManager::getInstance();
    counters->setReplyMeReminder(true);
    counters->setMessageCounts(base::Value(base::Dictionary::create({{"replyme", "5"}})));
    for (int i = 0; i < ZQCTabBarController::kTabCount; ++i)
        tabBar_->viewControllerAtIndex(i)->view()->setBackgroundColor(ui::Color::opaqueWhite());
    tabBar_->setSelectedIndex(ZQCTabBarController::kFeaturedTab);
    tabBar_->layoutNavigationBarButtons();
    counters->setBookmarkNum(1);
    counters->updateChatNumNotice(0, 0, 0, 0, 0, 0);
    shoot("nav-bar-logged-in");
    EXPECT_EQ(tabBar_->profileButton()->window(), window_);
    EXPECT_EQ(tabBar_->notifiNumLabel()->text(), "5");
    // The number badge leaves the bell in view.
    const auto& bell = tabBar_->notifiButton()->imageView();
    const auto bellArea = bell->convertRectToView(bell->bounds(), nullptr);
    const auto& badge = tabBar_->notifiNumberBadge();
    const auto badgeArea = badge->convertRectToView(badge->bounds(), nullptr);
    EXPECT_FALSE(badge->isHidden());
    // It sits on the bell's top right corner: right of the bell's middle and
    // above it.
    EXPECT_GE(badgeArea.x(), bellArea.midX());
    EXPECT_LE(badgeArea.maxY(), bellArea.midY());
    EXPECT_FALSE(tabBar_->profileRedDot()->isHidden());
}

} // namespace

namespace {

// The side menu of a logged-in member, open, in both skins.
TEST_F(ShellSnapshotTest, TheSideMenuWithItsHeaderInTheDayAndNightSkins) {
    zqtest::TestLogin login("8001");
    // The member's bar: the portrait where a visitor's register button was.
    tabBar_->layoutNavigationBarButtonsWithSignBtn();
    ZQCResManager::sharedInstance()->resetForTesting();
    auto menu = sideMenu_->sideMenuScreen();
    // The reset let go of the listeners the tree put up.
    for (auto listener :
         {std::shared_ptr<ZQCResManagerDelegate>(menu, static_cast<ZQCResManagerDelegate*>(menu.get())),
          std::shared_ptr<ZQCResManagerDelegate>(tabBar_, static_cast<ZQCResManagerDelegate*>(tabBar_.get()))})
        ZQCResManager::sharedInstance()->addDelegate(listener);
    for (int i = 0; i < ZQCTabBarController::kTabCount; ++i)
        tabBar_->viewControllerAtIndex(i)->view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    auto user = std::make_shared<ZQCUserItem>();
    user->uID = "8001";
    user->uNameShow = "旅行的猫";
    user->uSex = "2";
    user->isMem = "1";
    auto profile = std::make_shared<ZQCUserProfileItem>();
    profile->user = user;
    base::NotificationCenter::defaultCenter().post(ZQCPersonalInfoModel::kProfileUpdatedNotification, profile);
    MXPConfig("UpdateInfo").setObject("0", "setup_update").ensureOk();
    base::NotificationCenter::defaultCenter().post(kZQCSettingUpdateNoticeNotification);
    sideMenu_->presentLeftMenuViewController();
    auto day = shoot("side-menu-day");
    EXPECT_EQ(menu->headerView()->nameLabel()->text(), "旅行的猫");
    EXPECT_EQ(menu->nightModelButton()->titleForState(ui::ControlState::Normal), "夜间");

    touches_.tap(menu->nightModelButton()->convertPointToView(menu->nightModelButton()->bounds().center(), nullptr));
    time_.runUntilIdle();
    // The tab screens are empty so far; here they take the skin's ground.
    for (int i = 0; i < ZQCTabBarController::kTabCount; ++i)
        tabBar_->viewControllerAtIndex(i)->view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    auto night = shoot("side-menu-night");
    EXPECT_EQ(menu->nightModelButton()->titleForState(ui::ControlState::Normal), "日间");
    // The night skin is darker where the menu's background shows.
    auto brightness = [](uint32_t argb) {
        return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
    };
    EXPECT_LT(brightness(night.argb(40, 600)), brightness(day.argb(40, 600)));
    // So is the tab bar's, away from its items.
    const auto bar = tabBar_->tabBar()->convertPointToView(ui::Point(20, 10), nullptr);
    EXPECT_LT(brightness(night.argb(int(bar.x), int(bar.y))), brightness(day.argb(int(bar.x), int(bar.y))));
    ZQCResManager::sharedInstance()->resetForTesting();
}

// The launch advert as the start-up shows it, from the loader's cache.
class LaunchAdvertSnapshotTest : public zqtest::ShellLaunchTest {
protected:
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

TEST_F(LaunchAdvertSnapshotTest, TheAdvertCoversTheWindowAboveItsFooter) {
    const std::string advert = "https://img.example.com/advert.jpg";
    const auto jpeg = peer::SampleMedia::jpeg(768, 832, 11);
    auto bytes = std::make_shared<const base::Data>(jpeg.begin(), jpeg.end());
    ZQCLaunchImageCache::openLaunchImageCache()->storeImage(ui::ImageDecoder::decode(*bytes), bytes,
                                                            ZQCLaunchImageCache::cacheKeyForAddress(advert), true);
    // The cache writes its files on its own queue.
    MXPStorageQueues::asyncQueue()->sync([] {});
    MXPConfig(ZQClientAppDelegate::kOldLaunchImageFlagNameSpace).setBool(true, ZQClientAppDelegate::kVersionMarker);
    auto& config = *ZQCSyncSettings::getInstance()->configInfo;
    config.adUrl = advert;
    config.adImageDownloaded = true;
    ZQCDBService::sharedInstance()->saveConfigData(config);
    launch();
    time_.advance(1);
    delegate_->window()->layoutIfNeeded();
    auto picture = ui::Renderer::snapshotScreen(1);
    ASSERT_TRUE(picture);
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "shell";
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    EXPECT_TRUE(ui::Renderer::writePng(*picture, folder / "launch-advert.png").ok());
    // The advert covers the window's width above the footer.
    const auto advertView = [&] {
        for (const auto& view : delegate_->window()->subviews()) {
            if (auto launchView = std::dynamic_pointer_cast<LaunchView>(view))
                return launchView->viewWithTag(LaunchView::kAdvertPictureTag);
        }
        return std::shared_ptr<ui::View>();
    }();
    ASSERT_TRUE(advertView);
    EXPECT_EQ(advertView->frame(), ui::Rect(0, 0, 768, 1024 - LaunchView::getADFootHeight()));
    EXPECT_GT(ZQCPerfLaunchLogData::sharedInstance()->adShowBeginTime, 0);
    time_.advance(5);
    EXPECT_GT(ZQCPerfLaunchLogData::sharedInstance()->adShowEndTime, 0);
}

} // namespace
