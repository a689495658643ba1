#include "app/login/LoginPageTestSupport.h"

#include "app/login/ZQCIntroViewController.h"
#include "app/widgets/ZQCPageControl.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The intro pages on the window's navigation controller, with a recording
// stand-in for the forced login page.
class ZQCIntroViewControllerTest : public zqtest::LoginPageTest {
protected:
    ZQCIntroViewControllerTest() {
        // The marker is kept in stored configuration and outlives a test. Without this, only the
        // first test to run would see the pages.
        MXPConfig(ZQCIntroViewController::kConfigNamespace).removeObjectForKey(ZQCIntroViewController::kFirstIntroKey);
        // The first function makes the login page that waits inside the intro, the second opens it
        // directly. Both hold `this`, so the destructor takes them out again.
        ZQCIntroViewController::setForceLoginPages({[this](const std::shared_ptr<ui::NavigationController>&) {
                                                        made_ = ui::ViewController::create();
                                                        return made_;
                                                    },
                                                    [this](const std::shared_ptr<ui::NavigationController>&, bool) {
                                                        ++shown_;
                                                    }});
    }
    ~ZQCIntroViewControllerTest() override { ZQCIntroViewController::setForceLoginPages({}); }

    std::shared_ptr<ZQCIntroViewController> intro() const {
        return std::dynamic_pointer_cast<ZQCIntroViewController>(navigation_->topViewController());
    }
    // The user lets go at `pages` page widths, without deceleration.
    static void letGoAt(ZQCIntroViewController& page, double pages) {
        // The order is that of a real drag: the offset changes, the page hears of the scroll, then
        // of the finger leaving. The last argument, false, says that no deceleration follows, so
        // this is the final position.
        auto& scroll = *page.scrollView();
        scroll.setContentOffset({pages * scroll.bounds().size.width, 0});
        page.didScroll(scroll);
        page.didEndDragging(scroll, false);
    }

    std::shared_ptr<ui::ViewController> made_;
    int shown_ = 0;
};

TEST_F(ZQCIntroViewControllerTest, ThePagesShowOnceThenTheForcedLoginPageOpensDirectly) {
    // No navigation controller: nothing, and the marker stays unset.
    ZQCIntroViewController::showIntroLoginNavigationController(nullptr, false);
    // Still counts as the first time, because the call without a navigation controller did not set
    // the marker.
    ZQCIntroViewController::showIntroLoginNavigationController(navigation_, false);
    settle();
    auto page = intro();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->needLogin());
    EXPECT_FALSE(page->slideBackEnabled());
    ASSERT_TRUE(made_);
    // The login page is already made while the intro shows, but stays hidden until the last page
    // has been left.
    EXPECT_TRUE(made_->view()->isHidden());
    EXPECT_EQ(shown_, 0);

    ZQCIntroViewController::showIntroLoginNavigationController(navigation_, false);
    // With the marker set, the second call skips the intro and goes to the function that shows the
    // login page.
    EXPECT_EQ(shown_, 1);
    // Without login, after the first time: nothing, and no completion.
    bool completed = false;
    ZQCIntroViewController::showIntroNavigationController(
        navigation_, [&] { completed = true; }, false);
    settle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(intro(), page);
}

TEST_F(ZQCIntroViewControllerTest, LettingGoOnTheLastPageShowsTheLoginPageHalfASecondLater) {
    ZQCIntroViewController::showIntroLoginNavigationController(navigation_, false);
    settle();
    auto page = intro();
    ASSERT_TRUE(page);
    letGoAt(*page, 1.5);
    // Halfway between two pages the indicator goes to the later one: 1.5 gives 2.
    EXPECT_EQ(page->pageIndicator()->currentPage(), 2);
    // Pages count from 0, so 3 is the last of four. Letting go there starts the delay.
    letGoAt(*page, 3);
    // Swiping back within the half second does not stop the end.
    letGoAt(*page, 2);
    time_.advance(ZQCIntroViewController::kEndDelay + 0.01);
    EXPECT_FALSE(made_->view()->isHidden());
    // The login page must also be the topmost subview, or the intro would still cover it.
    EXPECT_EQ(page->view()->subviews().back(), made_->view());
}

TEST_F(ZQCIntroViewControllerTest, WithoutLoginThePagesLeaveAndTheCompletionRuns) {
    bool completed = false;
    ZQCIntroViewController::showIntroNavigationController(
        navigation_, [&] { completed = true; }, false);
    settle();
    auto page = intro();
    ASSERT_TRUE(page);
    EXPECT_FALSE(made_);
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    auto& scroll = *page->scrollView();
    scroll.setContentOffset({3 * scroll.bounds().size.width, 0});
    page->didScroll(scroll);
    // The other way to reach the end: the scroll view comes to rest after a swipe instead of being
    // let go at a standstill.
    page->didEndDecelerating(scroll);
    time_.advance(ZQCIntroViewController::kEndDelay + 0.01);
    settle();
    EXPECT_TRUE(completed);
    // Only the root is left, and the status bar hidden for the intro is back.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
}

TEST(ZQCIntroViewController, PictureKeysCarryThePadMark) {
    EXPECT_EQ(ZQCIntroViewController::guideImageKeyAtIndex(1, true), "guidepage_ipad_1");
    EXPECT_EQ(ZQCIntroViewController::guideImageKeyAtIndex(4, false), "guidepage_4");
    // Picture numbers run from 1 to 4; the neighbours 0 and 5 give no key.
    EXPECT_EQ(ZQCIntroViewController::guideImageKeyAtIndex(0, false), std::nullopt);
    EXPECT_EQ(ZQCIntroViewController::guideImageKeyAtIndex(5, true), std::nullopt);
}

} // namespace
