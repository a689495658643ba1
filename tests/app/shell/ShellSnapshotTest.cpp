#include "app/shell/ShellTestSupport.h"

#include "app/support/TestLogin.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/controls/Button.h"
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
