/*
 * Puts the passport's login, registration, QQ and confirmation pages on a navigation stack and
 * checks which pages remain after each move. A test usually builds the stack with presentStack,
 * triggers a page by a direct call or a posted notification, and calls settle() before reading the
 * stack. Web loads stay open until the test ends them through loader_ with answer or fail, so
 * states during a load can be checked too. The progress HUD and the login parameters are reached
 * through static accessors, so what one step leaves there is visible to the next. The address,
 * file name and error text helpers are tested without a stack.
 */
#include "app/login/LoginPageTestSupport.h"

#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/login/ZQCPAQIPageNavigation.h"
#include "app/login/ZQCPAQIQQLoginViewController.h"
#include "app/login/ZQCPAQIRegisterViewController.h"
#include "app/login/ZQCThirdLoginConfirmViewController.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/plugins/PAQIRegisterPlugin.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using zqtest::LoginPageTest;

// Lists the page types from the root to the top, so one comparison checks both the number of pages
// and their order. The typeid operand is the dereferenced page, which gives the page's real class
// rather than the base class the stack stores.
std::vector<const std::type_info*> kinds(const ui::NavigationController& navigation) {
    std::vector<const std::type_info*> found;
    for (const auto& page : navigation.viewControllers())
        found.push_back(&typeid(*page));
    return found;
}

class ZQCPAQIPagesTest : public LoginPageTest {
protected:
    // Gives null when the top page is of another class, so a non-null result also proves which
    // page is on top.
    template <class T> std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(stack_->topViewController());
    }
};

TEST(ZQCPAQIPageNavigation, RegistrationAddressGetsTheTemplateInItsQuery) {
    struct Case {
        const char* name;
        std::string url;
        std::string expected;
    };
    // The parameter belongs at the end of the query and before any fragment: "reg?a=1#top" becomes
    // "reg?a=1&tpl=zq#top". It is left out only where the query itself already has a tpl, whose
    // value then stays as it was.
    const Case cases[] = {
        {"no query", "https://p.example.com/reg", "https://p.example.com/reg?tpl=zq"},
        {"a query and a fragment", "https://p.example.com/reg?a=1#top", "https://p.example.com/reg?a=1&tpl=zq#top"},
        {"an empty query", "https://p.example.com/reg?", "https://p.example.com/reg?tpl=zq"},
        {"a template already", "https://p.example.com/reg?a=1&tpl=other", "https://p.example.com/reg?a=1&tpl=other"},
        // Text replacement would put the template into the path here.
        {"the query's text also in the path", "https://p.example.com/x=1/reg?x=1",
         "https://p.example.com/x=1/reg?x=1&tpl=zq"},
        {"tpl= only in the path", "https://p.example.com/tpl=old/reg", "https://p.example.com/tpl=old/reg?tpl=zq"},
        {"tpl= only in the fragment", "https://p.example.com/reg#tpl=x", "https://p.example.com/reg?tpl=zq#tpl=x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCPAQIPageNavigation::registrationUrl(c.url, std::string("zq")), c.expected);
    }
    // The template is percent-encoded when it is added, so the space in "a b" arrives as %20 and
    // cannot break the address.
    EXPECT_EQ(ZQCPAQIPageNavigation::registrationUrl("https://p.example.com/reg", std::string("a b")),
              "https://p.example.com/reg?tpl=a%20b");
}

TEST(ZQCPAQIPageNavigation, OnlyAPlainHostNamesTheBackupFile) {
    struct Case {
        const char* host;
        bool named;
    };
    // The refused hosts could not serve as a single file name: an empty one names nothing, "." and
    // ".." name directories, and a slash of either kind would add a path level.
    const Case cases[] = {
        {"passport.example.com", true}, {"", false}, {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(ZQCPAQIPageNavigation::hostFileName(c.host).has_value(), c.named);
    }
}

TEST_F(ZQCPAQIPagesTest, PagesLoadThePassportsAddressesWithTheirPlugins) {
    presentStack({ZQCPAQILoginViewController::create()});
    auto login = top<ZQCPAQILoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(loader_->urls().back(), PAQIMainManager::sharedManager()->mainLoginUrl());
    // Finish, SMS registration, QQ, and the view's own login plugin.
    EXPECT_EQ(login->mainWebView()->plugins().size(), 4u);
    // The register plugin has to work on the very web view the page shows, so this compares the
    // objects themselves.
    EXPECT_EQ(login->registerPlugin()->mainWebView(), login->mainWebView());

    login->goToRegister();
    settle();
    auto registration = top<ZQCPAQIRegisterViewController>();
    ASSERT_TRUE(registration);
    // The expected address comes from the same helper the case table above covers, built on the
    // registration address that the manager gives.
    const auto expected =
        ZQCPAQIPageNavigation::registrationUrl(PAQIMainManager::sharedManager()->mainRegistUrl(), std::string("zq"));
    EXPECT_EQ(loader_->urls().back(), expected);
    // The comparison above would still pass if the helper dropped the template, so its presence is
    // checked separately.
    EXPECT_NE(expected.find("tpl=zq"), std::string::npos);
    // Finish and the view's own login plugin.
    EXPECT_EQ(registration->mainWebView()->plugins().size(), 2u);
}

TEST_F(ZQCPAQIPagesTest, SwitchingPopsBackToThePageOfTheOtherKindOrPushesOne) {
    presentStack({ZQCPAQILoginViewController::create()});
    top<ZQCPAQILoginViewController>()->goToRegister();
    settle();
    // The registration page was pushed above the login page, which stays below as the target for
    // the way back.
    EXPECT_EQ(kinds(*stack_), (std::vector<const std::type_info*>{&typeid(ZQCPAQILoginViewController),
                                                                  &typeid(ZQCPAQIRegisterViewController)}));
    // Back to the login page below instead of a third page.
    top<ZQCPAQIRegisterViewController>()->goToLogin();
    settle();
    EXPECT_EQ(kinds(*stack_), (std::vector<const std::type_info*>{&typeid(ZQCPAQILoginViewController)}));

    // The same trip from the other end: with registration as the root, goToLogin finds no login
    // page and pushes one, and goToRegister then pops back to the root, which leaves one page.
    presentStack({ZQCPAQIRegisterViewController::create()});
    top<ZQCPAQIRegisterViewController>()->goToLogin();
    settle();
    top<ZQCPAQILoginViewController>()->goToRegister();
    settle();
    EXPECT_EQ(kinds(*stack_), (std::vector<const std::type_info*>{&typeid(ZQCPAQIRegisterViewController)}));
}

TEST_F(ZQCPAQIPagesTest, BackDismissesALonePageAndPopsOtherwise) {
    // The last page given is the top one, so the login page lies over the registration page. The
    // first back pops it and leaves one page; the second finds a lone page and takes the whole
    // stack away.
    presentStack({ZQCPAQIRegisterViewController::create(), ZQCPAQILoginViewController::create()});
    top<ZQCPAQILoginViewController>()->onBackButtonClicked();
    settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(stackShown());
    top<ZQCPAQIRegisterViewController>()->onBackButtonClicked();
    settle();
    EXPECT_FALSE(stackShown());
}

TEST_F(ZQCPAQIPagesTest, ACompleteLoginClosesTheStackThroughItsTopPageOnly) {
    auto login = ZQCPAQILoginViewController::create();
    auto registration = ZQCPAQIRegisterViewController::create();
    presentStack({login, registration});
    // The login page is covered by the registration page, so its request is refused with false and
    // the stack stays. Several pages of one stack can therefore react to the same notification
    // while a single one closes it.
    EXPECT_FALSE(ZQCPAQIPageNavigation::closeLoginStack(*login));
    EXPECT_TRUE(stackShown());
    base::NotificationCenter::defaultCenter().post(ZQCLoginNotifications::kHandlePAQIModelSuccess);
    settle();
    EXPECT_FALSE(stackShown());
}

TEST_F(ZQCPAQIPagesTest, ANewSocialUserGoesToTheConfirmationPage) {
    auto& center = base::NotificationCenter::defaultCenter();
    PAQILoginModel social;
    social.uid = "3001";
    social.oauthType = "15";
    auto login = ZQCPAQILoginViewController::create();
    presentStack({login});

    // Only a passport login counts.
    center.post(ZQCLoginNotifications::kThirdLogin, std::make_shared<std::string>("3001"));
    // The object just posted holds the same uid but is a string and not a PAQILoginModel, so no
    // page may be pushed for it.
    settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);

    // The QQ page on top gives way to the confirmation page; the login page
    // under it does nothing.
    auto qq = ZQCPAQIQQLoginViewController::pushQQLoginViewController(stack_);
    settle();
    // Each post gets its own copy of the model, so the second post below does not depend on what a
    // page did with the first.
    center.post(ZQCLoginNotifications::kThirdLogin, std::make_shared<PAQILoginModel>(social));
    settle();
    // Two pages mean that the QQ page was replaced and not covered. A login page that also reacted
    // would add another confirmation page.
    EXPECT_EQ(kinds(*stack_), (std::vector<const std::type_info*>{&typeid(ZQCPAQILoginViewController),
                                                                  &typeid(ZQCThirdLoginConfirmViewController)}));
    EXPECT_EQ(top<ZQCThirdLoginConfirmViewController>()->loginModel().uid, "3001");

    // The login page on top pushes one itself.
    stack_->popToRootViewController(false);
    // The pop leaves the login page alone on the stack, and it has to be the top page before the
    // next post for it to react.
    settle();
    center.post(ZQCLoginNotifications::kThirdLogin, std::make_shared<PAQILoginModel>(social));
    settle();
    EXPECT_EQ(kinds(*stack_), (std::vector<const std::type_info*>{&typeid(ZQCPAQILoginViewController),
                                                                  &typeid(ZQCThirdLoginConfirmViewController)}));
}

TEST_F(ZQCPAQIPagesTest, TheQQPageShowsTheErrorHintUntilItsPageLoads) {
    presentStack({ZQCPAQILoginViewController::create()});
    auto qq = ZQCPAQIQQLoginViewController::pushQQLoginViewController(stack_);
    settle();
    EXPECT_EQ(loader_->urls().back(), PAQIMainManager::sharedManager()->qqLoginUrl());
    // The load is still open at this point, so the spinner must be showing.
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    loader_->fail(-1009);
    settle();
    EXPECT_TRUE(qq->mainWebView()->isHidden());
    ASSERT_TRUE(qq->emotionPromptView());
    EXPECT_FALSE(qq->emotionPromptView()->isHidden());
    // Only the end of the spinner is required here; whether the HUD is hidden or shows something
    // else is left open.
    EXPECT_NE(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);

    // The hint's button starts the load again, which gives the loader a new request to answer.
    // Success then swaps the two views back: web view shown, hint hidden.
    qq->handleHintButtonClicked();
    settle();
    loader_->answer("<html><body>QQ</body></html>");
    settle();
    EXPECT_FALSE(qq->mainWebView()->isHidden());
    EXPECT_TRUE(qq->emotionPromptView()->isHidden());
}

TEST_F(ZQCPAQIPagesTest, AnEmptyWeChatCodeShowsOnlyItsError) {
    presentStack({ZQCPAQILoginViewController::create()});
    auto login = top<ZQCPAQILoginViewController>();
    login->onWeiXinResponse("");
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPAQILoginViewController::kWeiXinCodeErrorText);
    // No bind web view may be created for an empty code, since there is nothing to send with it.
    EXPECT_FALSE(login->weixinWebView());
}

TEST_F(ZQCPAQIPagesTest, TheWeChatBindPageSpinnerWaitsOnlyForALoadUnderWay) {
    presentStack({ZQCPAQILoginViewController::create()});
    auto login = top<ZQCPAQILoginViewController>();
    // Without the passport's WeChat values no bind page can load: the error
    // shows at once and no spinner is left waiting.
    login->onWeiXinResponse("code-1");
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPAQILoginViewController::kWeiXinFailedText);

    // This instance is shared by the whole process, so the values set here are cleared again at
    // the end of the test; otherwise later tests would start with them.
    const auto& params = PAQILoginParamManager::sharedInstance();
    params->setMkey(std::string("mkey-1"));
    params->setWxAppId(std::string("wx-app"));
    // However the load ends, the spinner goes with it.
    struct Case {
        const char* name;
        std::function<void(zqtest::PendingWebLoader&)> end;
        ZQCProgressHUD::Kind after;
    };
    const Case kCases[] = {
        {"loaded", [](zqtest::PendingWebLoader& l) { l.answer("<html></html>"); }, ZQCProgressHUD::Kind::Hidden},
        {"failed", [](zqtest::PendingWebLoader& l) { l.fail(-1009); }, ZQCProgressHUD::Kind::Error},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both passes use the same login page, so the second also shows that a new response starts
        // a new load after an earlier one has ended.
        login->onWeiXinResponse("code-1");
        ASSERT_TRUE(login->weixinWebView());
        // The bind page works out of sight.
        EXPECT_FALSE(login->weixinWebView()->superview());
        EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
        settle();
        c.end(*loader_);
        // Before an error toast's own time runs out.
        time_.advance(0.1);
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.after);
        // The text is compared in the failed case alone, because after a successful load the HUD
        // is hidden.
        if (c.after == ZQCProgressHUD::Kind::Error) {
            EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPAQILoginViewController::kWeiXinFailedText);
        }
    }
    params->setMkey(std::nullopt);
    params->setWxAppId(std::nullopt);
}

TEST(ZQCPAQILoginViewController, FillErrorsHaveTheirTexts) {
    struct Case {
        int64_t number;
        const char* text;
    };
    // The last two numbers have no text of their own and fall back to the one for 160110, the
    // wrong format.
    const Case cases[] = {{160111, "用户名已被占用，请重新再试"}, {160110, "用户名格式错误，请重新再试"},
                          {160100, "用户名为空，请重新再试"},     {160105, "用户名不可用，请重新再试"},
                          {1, "用户名格式错误，请重新再试"},      {0, "用户名格式错误，请重新再试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The texts are C strings, so STREQ is needed to compare characters; EXPECT_EQ would
        // compare the pointers.
        EXPECT_STREQ(ZQCPAQILoginViewController::fillNameErrorText(c.number), c.text);
    }
}

} // namespace
