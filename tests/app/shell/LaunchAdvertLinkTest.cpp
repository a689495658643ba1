/*
 * Checks that the opener given to the launch advert puts an in-application link's web page on the
 * selected tab's navigation stack and leaves the other tab's stack alone.
 */
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/LaunchView.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"

#include <gtest/gtest.h>

namespace {

class LaunchAdvertLinkTest : public zqtest::ScreenTest {};

// The start-up registrations give the launch advert the redirector, which
// opens its in-application links from the selected tab's navigation.
TEST_F(LaunchAdvertLinkTest, InAppLinksOpenThroughTheRedirector) {
    // The second tab is selected, so an opener that simply took the first one would push onto the
    // wrong stack and fail both checks at the end.
    auto tabs = ui::TabBarController::create();
    auto other = ui::NavigationController::create(ui::ViewController::create());
    tabs->setViewControllers({other, navigation_});
    tabs->setSelectedIndex(1);
    window_->setRootViewController(tabs);
    time_.runUntilIdle();

    ASSERT_TRUE(LaunchView::inAppLinkOpener());
    LaunchView::inAppLinkOpener()("opfeature:https://www.example.com/spring");
    time_.advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()));
    // One controller means that just the root is there.
    EXPECT_EQ(other->viewControllers().size(), 1u);
}

} // namespace
