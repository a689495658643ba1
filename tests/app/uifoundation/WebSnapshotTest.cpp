/*
 * Opens an ordinary web page and then a game page, and takes pictures of the loaded page, the
 * failed page and the open game menu. The fixture's loader answers its latest request, so virtual
 * time has to run after a navigation before the test answers or fails it. The checks look at a few
 * values and one pixel, not at whole pictures.
 */
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCDragButton.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pictures of the web page screen with real fonts, written beside the test
// programs (build/<preset>/snapshots/web) for people to look at; the checks
// only guard what the pictures must show.
class WebSnapshotTest : public zqtest::SnapshotTest<zqtest::WebScreenTest> {
protected:
    WebSnapshotTest() : SnapshotTest("web") {}

    std::shared_ptr<ZQCWebViewController> pushed(const std::string& url, bool game) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong
        // screen type gives null from the cast below, so callers check the result.
        EXPECT_TRUE(game ? ZQCWebViewController::pushGameWebViewController(navigation_, url)
                         : ZQCWebViewController::pushWebViewController(navigation_, url));
        time_.advance(1);
        return std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    }
};

TEST_F(WebSnapshotTest, PageFailedPageAndGameMenu) {
    auto page = pushed("https://www.example.com/act", false);
    ASSERT_NE(page, nullptr);
    loader_->answer("<title>春季活动</title>");
    time_.runUntilIdle();
    auto shown = shoot("web-page");
    EXPECT_EQ(page->shareTitle(), "春季活动");

    page->webView()->navigateFromPage(ui::WebRequest{"https://www.example.com/next", {}});
    time_.runUntilIdle();
    loader_->fail(ui::WebLoader::kCannotConnectToHost);
    time_.runUntilIdle();
    auto failed = shoot("web-page-load-failed");
    EXPECT_FALSE(page->nodataHintView()->isHidden());
    const auto& reload = page->nodataHintView()->hintButton();
    // The button's centre gives the one pixel that is compared in both pictures.
    auto middle = reload->convertPointToView(reload->bounds().center(), nullptr);
    int x = static_cast<int>(middle.x);
    int y = static_cast<int>(middle.y);
    EXPECT_NE(shown.argb(x, y), failed.argb(x, y)) << "the no-data page shows its reload button";
    navigation_->popToRootViewController(false);
    time_.runUntilIdle();

    auto game = pushed("https://game.example.com/play?zqgametype=1&zqfullscreen=1", true);
    ASSERT_NE(game, nullptr);
    loader_->answer("<title>2048</title>");
    time_.advance(1);
    ASSERT_FALSE(game->dragButton()->isHidden());
    game->dragButtonClick();
    shoot("web-game-menu");
    // The menu is centred on the 768 by 1024 screen: (768 - 240) / 2 = 264 and (1024 - 240) / 2 =
    // 392.
    EXPECT_EQ(game->floatMenuView()->frame(), (ui::Rect{264, 392, 240, 240}));
}

} // namespace
