/*
 * Drives the forced login page on a real navigation controller, with a recording host in place of
 * the application around it. The fixture puts the host, the visitor setting and a counting message
 * task into shared objects and takes them out again when it ends. A test opens the page through
 * `open`, presses its buttons by calling their handlers, and lets pending work finish with
 * `settle` or moves the clock with `time_`. The results are then read from the navigation stack,
 * the host's lists and the statistics log.
 */
#include "app/login/LoginPageTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ConfigData.h"
#include "app/login/ZQCForceLoginHost.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Stand-ins for the member pages, known to the forced login page by name only.
class ZQCVipPrivilegeViewController final : public ui::ViewController {};
class ZQCMemberStoreViewController final : public ui::ViewController {};

namespace {

// The application around the page, writing down what the page asks of it.
class RecordingHost final : public ZQCForceLoginHost {
public:
    std::shared_ptr<ui::NavigationController> forceLoginNavigationController() const override { return main; }
    // Puts the page into a navigation controller of its own and presents that without animation.
    // The page itself is recorded, not the controller around it, so a test can cast an entry
    // straight to the expected page class.
    void presentInOwnNavigation(const std::shared_ptr<ui::ViewController>& from,
                                const std::shared_ptr<ui::ViewController>& page) override {
        auto stack = ui::NavigationController::create(page);
        from->presentViewController(stack, false);
        presented.push_back(page);
    }
    void enableSideMenu(bool enable) override { sideMenu.push_back(enable); }
    void selectTabFromForceLogin(int index) override { tabs.push_back(index); }
    bool isShowingIntroView() const override { return showingIntro; }
    void showIntroduceView() override { ++introShown; }
    // Only the addresses are kept. A page may be gone once it has been popped, so the entries are
    // good for counting and must not be followed.
    void leaveForVisitor(ui::ViewController& page) override { left.push_back(&page); }

    std::shared_ptr<ui::NavigationController> main;
    std::vector<std::shared_ptr<ui::ViewController>> presented;
    std::vector<bool> sideMenu;
    std::vector<int> tabs;
    std::vector<ui::ViewController*> left;
    bool showingIntro = false;
    int introShown = 0;
};

// The host's navigation controller is the one the tests push on, so what the page pops through its
// host is visible in `navigation_`.
class ZQCForceLoginViewControllerTest : public zqtest::LoginPageTest {
protected:
    ZQCForceLoginViewControllerTest() {
        host_->main = navigation_;
        ZQCForceLoginViewController::setHost(host_);
        // The visitor setting is shared between tests, so it is switched off both here and in the
        // destructor; a visitor test would otherwise decide how the next one starts.
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        // Stands in for the refresh of the liked forums: it counts the command and gives no
        // response.
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCForceLoginViewController::kLikedForumsRefreshCommand,
            [this](const std::shared_ptr<MXPRequestMessage>&) -> std::shared_ptr<MXPResponsedMessage> {
                ++likedForumsRefreshes_;
                return nullptr;
            });
        // Run synchronously, the task counts within the sender's own call, so no message is still
        // on its way when the count is read.
        task->isSynchronized = true;
        MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    }
    ~ZQCForceLoginViewControllerTest() override {
        // The task's handler holds `this`, so it has to be unregistered before the fixture is
        // destroyed.
        MXPMessageManager::sharedInstance()->unregisterTaskConfigByCmd(
            ZQCForceLoginViewController::kLikedForumsRefreshCommand);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        ZQCForceLoginViewController::setHost({});
    }

    // Null whenever another kind of page is on top, which is how the tests see that the forced
    // login page has closed.
    std::shared_ptr<ZQCForceLoginViewController> shownPage() const {
        return std::dynamic_pointer_cast<ZQCForceLoginViewController>(navigation_->topViewController());
    }
    // Goes through the public entry point and settles before it looks at the stack. The result is
    // null if the page did not end up on top.
    std::shared_ptr<ZQCForceLoginViewController> open(bool shareLogin = false) {
        ZQCForceLoginViewController::showForceLoginWithNavigationController(navigation_, false, shareLogin);
        settle();
        return shownPage();
    }
    // Compares whole record texts over everything logged so far. A check that a key is missing
    // therefore has to come before the press that logs it.
    static bool logged(const std::string& key) {
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            if (record.text == key)
                return true;
        }
        return false;
    }

    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    int likedForumsRefreshes_ = 0;
};

TEST_F(ZQCForceLoginViewControllerTest, OnePageIsPushedAndItHidesTheBarAndTheSideMenu) {
    // A missing navigation controller must be tolerated. The stack size checked below would also
    // show a page pushed by this call.
    ZQCForceLoginViewController::showForceLoginWithNavigationController(nullptr, false);
    auto page = open();
    ASSERT_TRUE(page);
    // A second call in a row pushes nothing.
    ZQCForceLoginViewController::showForceLoginWithNavigationController(navigation_, false);
    settle();
    // The window's root and one forced login page.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_TRUE(navigation_->isNavigationBarHidden());
    ASSERT_FALSE(host_->sideMenu.empty());
    EXPECT_FALSE(host_->sideMenu.back());
    EXPECT_FALSE(page->slideBackEnabled());
    EXPECT_EQ(page->loginButton()->currentTitle(), std::string(ZQCForceLoginViewController::kLoginTitle));
    EXPECT_EQ(page->registerButton()->currentTitle(), std::string(ZQCForceLoginViewController::kRegisterTitle));
    EXPECT_EQ(page->visitorButton()->currentTitle(), std::string(ZQCForceLoginViewController::kVisitorTitle));
}

TEST_F(ZQCForceLoginViewControllerTest, TheButtonsPresentThePassportPagesAndTheRegisterButtonIsCounted) {
    auto page = open();
    ASSERT_TRUE(page);
    page->onLoginButtonPressed();
    ASSERT_EQ(host_->presented.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCPAQILoginViewController>(host_->presented[0]));
    EXPECT_FALSE(logged("notlogin_2"));
    // The login page is dismissed first, so that the register page is presented from a page that
    // shows nothing else.
    page->dismissViewController(false);
    settle();
    page->onRegisterButtonPressed();
    // The host's list keeps the login page at index 0, so the register page is the second entry.
    ASSERT_EQ(host_->presented.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCPAQIRegisterViewController>(host_->presented[1]));
    EXPECT_TRUE(logged("notlogin_2"));
    page->dismissViewController(false);
    settle();
}

TEST_F(ZQCForceLoginViewControllerTest, TheVisitorPopsThePageOrTheWholeStack) {
    struct Case {
        const char* name;
        bool pageUnder;
        // The number of pages on the stack afterwards. It is 1 in both cases, but in the second
        // one a page between the root and the forced login page has to go too.
        size_t left;
    };
    const Case kCases[] = {
        {"alone over the root: only the page goes", false, 1},
        {"over a thread page: back to the root", true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The host and the counter live through both cases, so they are emptied here; the exact
        // counts below hold for one visit only.
        host_->tabs.clear();
        host_->left.clear();
        likedForumsRefreshes_ = 0;
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
        std::shared_ptr<ui::ViewController> under;
        if (c.pageUnder) {
            under = ui::ViewController::create();
            navigation_->pushViewController(under, false);
            settle();
        }
        auto page = open();
        ASSERT_TRUE(page);
        page->onVisitButtonPressed();
        settle();
        EXPECT_EQ(navigation_->viewControllers().size(), c.left);
        EXPECT_TRUE(ZQCAccountSettings::sharedSettings()->isVisitorMode());
        EXPECT_EQ(host_->tabs, std::vector<int>{ZQCForceLoginViewController::kFeaturedTab});
        EXPECT_EQ(likedForumsRefreshes_, 1);
        EXPECT_TRUE(logged("notlogin_1"));
        // Every page the visitor leaves is told first (a composer saves its draft).
        EXPECT_EQ(host_->left.size(), c.pageUnder ? 2u : 1u); // the window's root page counts
    }
}

TEST_F(ZQCForceLoginViewControllerTest, ALoginClosesThePageAndShowsTheIntroWhenItIsDue) {
    struct Case {
        const char* name;
        std::optional<std::string> marker;
        int introShown;
    };
    const Case kCases[] = {
        {"intro seen in this version", std::string(ZQCForceLoginViewController::kIntroVersion), 0},
        {"an older version's marker", std::string("6.7.0.0"), 1},
        {"no marker", std::nullopt, 1},
    };
    // A reference into the shared settings, so a config created here stays there. The marker is
    // saved before the loop and put back after it for the tests that follow.
    auto& config = ZQCSyncSettings::getInstance()->configInfo;
    if (!config)
        config = std::make_shared<ConfigData>();
    const auto kept = config->isFirstShowIntro;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        config->isFirstShowIntro = c.marker;
        host_->introShown = 0;
        auto page = open();
        ASSERT_TRUE(page);
        // An update that leaves nobody logged in keeps the page.
        base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
        // The update was posted with nobody logged in. A second passes to show that it did not
        // start a delayed close either.
        time_.advance(1);
        EXPECT_EQ(shownPage(), page);
        {
            // The login lasts for this block only, so the next case starts with nobody logged in
            // again.
            zqtest::TestLogin login("7100");
            // The clock moves in two steps to fix the order: just after the intro delay the intro
            // has been asked for, or not, while the page is still on top. Only after the pop delay
            // is the page gone and the navigation bar back.
            time_.advance(ZQCForceLoginViewController::kIntroDelay + 0.01);
            EXPECT_EQ(host_->introShown, c.introShown);
            EXPECT_EQ(shownPage(), page);
            time_.advance(ZQCForceLoginViewController::kPopOutDelay);
            EXPECT_FALSE(shownPage());
            EXPECT_FALSE(navigation_->isNavigationBarHidden());
        }
        settle();
    }
    config->isFirstShowIntro = kept;
}

TEST_F(ZQCForceLoginViewControllerTest, MemberPagesUnderThePageAreCleared) {
    auto root = navigation_->viewControllers().front();
    auto thread = ui::ViewController::create();
    navigation_->setViewControllers({root, thread}, false);
    auto page = open();
    ASSERT_TRUE(page);
    // Without a member page nothing changes.
    ZQCForceLoginViewController::afterForceLoginAppear();
    // Root, thread page and forced login page are all still there.
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);

    auto store = std::make_shared<ZQCMemberStoreViewController>();
    // The member page is put below the thread page, so clearing has to reach past the page
    // directly under the login page.
    navigation_->setViewControllers({root, store, thread, page}, false);
    settle();
    ZQCForceLoginViewController::afterForceLoginAppear();
    // Only the forced login page stays: the window's root is no tab bar here.
    ASSERT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_EQ(navigation_->viewControllers().front(), page);
}

TEST_F(ZQCForceLoginViewControllerTest, AFailedShareLoginBringsTheButtonsBackAndASuccessfulOneLeaves) {
    auto page = open(true);
    ASSERT_TRUE(page);
    // During a shared login the two ordinary buttons are hidden and a cancel button exists. A
    // failure reverses both; the cancel button is then removed, not merely hidden.
    EXPECT_TRUE(page->loginButton()->isHidden());
    EXPECT_TRUE(page->registerButton()->isHidden());
    ASSERT_TRUE(page->cancelShareLoginButton());
    EXPECT_EQ(page->cancelShareLoginButton()->currentTitle(), std::string(ZQCForceLoginViewController::kCancelTitle));
    page->zqcShareLoginFinishedWithSuccessState(false);
    EXPECT_FALSE(page->loginButton()->isHidden());
    EXPECT_FALSE(page->registerButton()->isHidden());
    EXPECT_FALSE(page->cancelShareLoginButton());
    // The same page is told of a success after the failure, so the failed attempt must not have
    // used it up.
    page->zqcShareLoginFinishedWithSuccessState(true);
    settle();
    EXPECT_FALSE(shownPage());
}

TEST(ZQCForceLoginViewController, TheIntroIsDueUnlessThisVersionShowedIt) {
    EXPECT_FALSE(ZQCForceLoginViewController::isIntroDue(std::string("6.8.0.1")));
    // A shortened version text counts as another version: the marker has to match in full.
    EXPECT_TRUE(ZQCForceLoginViewController::isIntroDue(std::string("6.8.0")));
    EXPECT_TRUE(ZQCForceLoginViewController::isIntroDue(std::nullopt));
}

} // namespace
