#include "app/shell/ShellTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCIntroViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The first start without a login: the intro pages over the tab bar, ending
// in the forced login page they hold; any later request opens that page
// directly.
class FirstStartTest : public zqtest::ShellTest {
protected:
    FirstStartTest() : ShellTest(Start::kFirst) {}

    std::shared_ptr<ZQCIntroViewController> intro() const {
        return std::dynamic_pointer_cast<ZQCIntroViewController>(shellNavigation_->topViewController());
    }
};

TEST_F(FirstStartTest, IntroPagesEndInTheForcedLoginPageAndALaterCheckOpensItDirectly) {
    auto page = intro();
    ASSERT_TRUE(page) << "the intro pages cover the tab bar";
    EXPECT_TRUE(page->needLogin());
    auto login = std::dynamic_pointer_cast<ZQCForceLoginViewController>(page->loginViewController());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->view()->isHidden());

    auto& scroll = *page->scrollView();
    scroll.setContentOffset({(ZQCIntroViewController::kPageCount - 1) * scroll.bounds().size.width, 0});
    page->didScroll(scroll);
    page->didEndDecelerating(scroll);
    time_.advance(ZQCIntroViewController::kEndDelay + 0.01);
    EXPECT_FALSE(login->view()->isHidden());
    EXPECT_EQ(page->view()->subviews().back(), login->view());

    // The pages were shown once: the next check brings the login page alone.
    tabBar_->accountCheck();
    time_.runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCForceLoginViewController>(shellNavigation_->topViewController()));
}

TEST_F(FirstStartTest, ALoginLeavesTheIntroPagesForTheTabBar) {
    ASSERT_TRUE(intro());
    zqtest::TestLogin stored("90002", "ticket-2");
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
    time_.advance(ZQCIntroViewController::kPopAfterLoginDelay + 1);
    EXPECT_EQ(shellNavigation_->topViewController(), tabBar_);
}

} // namespace
