#include "app/shell/ShellTestLaunch.h"
#include "app/shell/ShellTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCIntroViewController.h"
#include "app/shell/ZQCShareModel.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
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

// The first start without a login while a share from another application
// waits for that login with the main navigation controller known.
struct WaitingShare {
    WaitingShare() {
        ZQCShareModel::sharedInstance()->resetForTesting();
        ZQCShareModel::sharedInstance()->pushShareVCManual(
            shareOver_, ZQCShareModel::kShareToForum,
            base::Dictionary::create({{"fname", "摄影"}, {"summary_title", "日落"}}));
    }
    ~WaitingShare() { ZQCShareModel::sharedInstance()->resetForTesting(); }

    std::shared_ptr<ui::NavigationController> shareOver_ =
        ui::NavigationController::create(ui::ViewController::create());
};

class FirstStartWithShareTest : public WaitingShare, public zqtest::ShellTest {
protected:
    FirstStartWithShareTest() : ShellTest(Start::kFirst) {}
};

TEST_F(FirstStartWithShareTest, TheIntroPagesStayAwayWhileAShareWaitsAndAreStillDueAfter) {
    EXPECT_FALSE(std::dynamic_pointer_cast<ZQCIntroViewController>(shellNavigation_->topViewController()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCForceLoginViewController>(shellNavigation_->topViewController()))
        << "the login the share waits for";
    // The account check's notice lets the share page come a second later.
    time_.advance(ZQCShareModel::kPushDelay + 0.1);
    EXPECT_FALSE(ZQCShareModel::sharedInstance()->canPushShare());
    EXPECT_TRUE(ZQCShareModel::sharedInstance()->currentNav());

    tabBar_->showIntroAndLogin();
    time_.runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCIntroViewController>(shellNavigation_->topViewController()));
}

// A link another application hands over at launch, while the first start's
// pages or the forced login page cover the tab bar: the main stack has just
// taken them and refuses pushes for a moment, yet the link's page opens, over
// them, and going back from it leads to them again.
class LinkAtLaunchTest : public zqtest::ShellLaunchTest {
protected:
    LinkAtLaunchTest() {
        // The forum page's own commands, whatever an earlier test left on the bus.
        auto& bus = *MXPMessageManager::sharedInstance();
        for (int64_t command : {ZQCBaOrgViewController::kOpenCommand, ZQCBaOrgViewController::kRelayCommand,
                                ZQCBaOrgViewController::kReturnCommand})
            bus.unregisterTaskConfigByCmd(command);
        ZQCBaOrgViewController::registerTasks(bus);
    }

    // Launches and hands over a forum link at once; answers what covered
    // the tab bar when the link came.
    std::shared_ptr<ui::ViewController> launchWithForumLink(bool firstStart) {
        launchWithoutLogin(firstStart);
        const auto& navigation = delegate_->getNavigationController();
        if (!navigation)
            return nullptr;
        auto cover = navigation->topViewController();
        auto url = base::Url::parse("com.nuvex.zequa://?tname=%E6%91%84%E5%BD%B1");
        EXPECT_TRUE(url && ui::Application::shared().deliverOpenURL(*url));
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        return cover;
    }

    void expectForumOver(const std::shared_ptr<ui::ViewController>& cover) {
        const auto& navigation = delegate_->getNavigationController();
        auto forum = std::dynamic_pointer_cast<ZQCBaOrgViewController>(navigation->topViewController());
        ASSERT_TRUE(forum) << "the link's page shows";
        EXPECT_EQ(forum->forumName(), "摄影");
        const auto stack = navigation->viewControllers();
        ASSERT_GE(stack.size(), 2u);
        EXPECT_EQ(stack[stack.size() - 2], cover);
        navigation->popViewController(false);
        time_.advance(1);
        EXPECT_EQ(navigation->topViewController(), cover);
        // Full screen as before, without the bar the link's page left behind.
        EXPECT_TRUE(navigation->isNavigationBarHidden());
    }
};

TEST_F(LinkAtLaunchTest, OnTheFirstStartTheLinkOpensOverTheIntroPages) {
    auto cover = launchWithForumLink(true);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZQCIntroViewController>(cover));
    expectForumOver(cover);
}

TEST_F(LinkAtLaunchTest, OnALaterStartWithoutLoginTheLinkOpensOverTheForcedLoginPage) {
    auto cover = launchWithForumLink(false);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZQCForceLoginViewController>(cover));
    expectForumOver(cover);
}

} // namespace
