#include "app/models/UserModelFixture.h"

#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCPAQILoginViewController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCPassportHost.h"
#include "app/shell/ZQCSideMenuManager.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/database/ZQCSecretStore.h"
#include "app/support/IntroMarker.h"

#include "paqi/bridge/PAQIMainWebView.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/share/PAQILoginShareService.h"
#include "peer/ForumApi.h"
#include "peer/passport/PassportService.h"

#include "platform/base/Base64.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/services/Keychain.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "platform/ui/web/WebLoaderHttp.h"

#include "support/SecretTraces.h"
#include "support/TestValues.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Test values of the passport's settings; none is a real key.
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kDeviceIdKey = "device-key-123456!";
constexpr const char* kPackageSign = "54321";
constexpr const char* kVoiceKey = "voicekey12345678";

// The whole application tree in a shown window, the forum API and the
// sandbox passport on one peer, the passport's pages loaded over it.
class LoginRoadTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        base::UserDefaults::openStandard((home_.home().library() / "Preferences").string());
        resetPassportLibrary();
        peer::PassportService::Options options{kAppKey, kDeviceIdKey, kPackageSign, kVoiceKey, ""};
        passport_ = peer::PassportService::install(server_, options, peer::ForumApi::bundledFixtureFolder());
        services::KeychainOptions keychain;
        keychain.folder = home_.home().library() / "Keychain";
        keychain_ = std::make_shared<services::Keychain>(keychain);
        services::Keychain::setShared(keychain_);
        PAQISettings::setHttpClient(client_);
        PAQISettings::setCurrent(
            base::Value(base::Dictionary::create({{"passportServer", server_.baseUrl()},
                                                  {"passportAppKey", kAppKey},
                                                  {"passportDeviceIdKey", kDeviceIdKey},
                                                  {"passportPackageSign", kPackageSign},
                                                  {"passportVoiceKey", kVoiceKey},
                                                  {"passportLoginCert", passport_->loginCertificateBase64()},
                                                  {"passportActionCert", passport_->actionCertificateBase64()},
                                                  {"passportCertFingerprint", passport_->loginCertificateFingerprint()},
                                                  {"passportCookieDomain", ".127.0.0.1"}})));
        ui::HttpWebLoader::Options pages;
        pages.client = client_.get();
        pages.allowsPlainHttp = true;
        ui::WebLoader::setShared(std::make_shared<ui::HttpWebLoader>(pages));

        logout();
        // A later start of a visitor: nothing covers the tab bar.
        zqtest::setIntroShown(true);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        sideMenu_ = ZQCSideMenuManager::createApplicationTree();
        window_->setRootViewController(sideMenu_);
        window_->makeKeyAndVisible();
        tabBar_ = sideMenu_->tabBarController();
        ZQCPassportHost::install(tabBar_);
        time_.runUntilIdle();
    }
    void TearDown() override {
        time_.advance(ZQCNavigationController::kWatchdogDelay + 1);
        tabBar_.reset();
        sideMenu_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ui::AlertViewBase::resetForTesting();
        ui::WebLoader::setShared(nullptr);
        server_.stop();
        resetPassportLibrary();
        PAQISettings::resetForTesting();
        services::Keychain::setShared(nullptr);
        net::CookieStore::shared().clear();
        logout();
        UserModelFixture::TearDown();
    }

    // The library's services keep the settings they were made with: an
    // earlier test's passport must not answer this test's logins.
    static void resetPassportLibrary() {
        PAQIMainManager::resetForTesting();
        PAQILoginShareService::resetForTesting();
        PAQIInterfaceFactory::resetForTesting();
        PAQIHTTPService::releaseInstance();
    }

    void tapButton(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button && button->window());
        const auto frame = button->convertRectToView(button->bounds(), nullptr);
        touches_.tap({frame.midX(), frame.midY()});
        time_.runUntilIdle();
    }

    std::shared_ptr<ZQCForceLoginViewController> forcedLoginPage() const {
        return std::dynamic_pointer_cast<ZQCForceLoginViewController>(
            sideMenu_->navigationController()->topViewController());
    }
    std::shared_ptr<ZQCPAQILoginViewController> loginPage() const {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(
            sideMenu_->navigationController()->presentedViewController());
        if (!presented) {
            auto top = sideMenu_->navigationController()->topViewController();
            presented =
                std::dynamic_pointer_cast<ui::NavigationController>(top ? top->presentedViewController() : nullptr);
        }
        return presented ? std::dynamic_pointer_cast<ZQCPAQILoginViewController>(presented->topViewController())
                         : nullptr;
    }

    // What the passport's login page sends its plugin once the user logged in.
    // `extra`: further fields of the result, as a page that logged in with
    // a password sends them.
    std::string pageLogsIn(PAQIMainWebView& view, const std::string& uid, const std::string& uname,
                           const std::string& extra = "") {
        const auto ticket = passport_->issueTicket(uid);
        const auto result = "<client><data><res><uid>" + uid + "</uid><uname>" + uname + "</uname><nxuss>" + ticket +
                            "</nxuss><displayname>" + uname + "</displayname><ptoken>P-" + uid + "</ptoken>" + extra +
                            "</res></data></client>";
        const auto params =
            base::Json::write(base::Value(base::Dictionary::create({{"result", result}}))).value_or("{}");
        view.webView()->navigateFromPage(ui::WebRequest{"paqi://loginSucceed/" + params + "/1", {}});
        return ticket;
    }

    zqtest::VirtualTime time_;
    std::shared_ptr<peer::PassportService> passport_;
    std::shared_ptr<services::Keychain> keychain_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ZQCSideMenuManager> sideMenu_;
    std::shared_ptr<ZQCTabBarController> tabBar_;
    ui::TouchInjector touches_;
};

TEST_F(LoginRoadTest, AVisitorLogsInThroughThePassportPagesSeesTheNameLogsOutAndBrowsesAsAVisitor) {
    peer::PassportAccount account;
    account.uid = "9400";
    account.uname = "tia";
    account.displayname = "tia";
    account.password = "secret";
    passport_->addAccount(account);
    replyJson("/c/s/zqs", R"({"error_code": "0", "zqs": "anti-9400"})");
    replyJson("/c/s/logout", R"({"error_code": "0"})");
    const auto& settings = ZQCAccountSettings::sharedSettings();
    const auto& main = sideMenu_->navigationController();

    // A visitor logs in from the tab bar's login button.
    settings->setVisitorMode(true);
    tabBar_->layoutNavigationBarButtons();
    time_.runUntilIdle();
    tapButton(tabBar_->loginButton());
    auto page = loginPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return !page->mainWebView()->webView()->isLoading(); }, true));
    EXPECT_TRUE(page->mainWebView()->showsPassportPage());
    // The page has come up before anyone can log in on it.
    time_.advance(1);

    pageLogsIn(*page->mainWebView(), "9400", "tia");
    ASSERT_TRUE(runUntil([&] { return settings->getUserZQS() == "anti-9400"; }));
    EXPECT_EQ(settings->getUserName(), "tia");
    EXPECT_FALSE(settings->isVisitorMode());
    // The login stack closed once the token was there.
    ASSERT_TRUE(runUntil([&] { return !loginPage(); }));
    EXPECT_EQ(main->topViewController(), tabBar_);

    // The user logs out (as the account pages do), and the forced login
    // page the account settings ask for offers the visitor's way.
    settings->logout(std::string("9400"));
    EXPECT_FALSE(ZQCAccountSettings::checkLogin());
    EXPECT_FALSE(settings->getUserName());
    settings->showLogin();
    ASSERT_TRUE(runUntil([&] { return forcedLoginPage() != nullptr; }));
    time_.advance(1);
    tapButton(forcedLoginPage()->visitorButton());
    EXPECT_TRUE(settings->isVisitorMode());
    EXPECT_FALSE(forcedLoginPage());
    EXPECT_EQ(main->topViewController(), tabBar_);
    EXPECT_EQ(tabBar_->selectedIndex(), ZQCForceLoginViewController::kFeaturedTab);
}

// A copy of the app home taken while signed in (a backup, another program
// reading the folder) holds no ticket, pass token, password or key in any
// form: the keychain's items, the extension's ticket and the key of the
// database's sealed columns among them, are sealed under a key that stays
// outside the home.
TEST_F(LoginRoadTest, ACopyOfTheHomeTakenWhileSignedInHoldsNoTicketPasswordOrKey) {
    peer::PassportAccount account;
    account.uid = "9401";
    account.uname = "uma";
    account.displayname = "uma";
    account.password = "pass-word-of-uma-0123456789";
    passport_->addAccount(account);
    replyJson("/c/s/zqs", R"({"error_code": "0", "zqs": "anti-forgery-token-of-uma-0123456789"})");
    const auto& settings = ZQCAccountSettings::sharedSettings();
    settings->setVisitorMode(true);
    tabBar_->layoutNavigationBarButtons();
    time_.runUntilIdle();
    tapButton(tabBar_->loginButton());
    auto page = loginPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return !page->mainWebView()->webView()->isLoading(); }, true));
    const auto ticket = pageLogsIn(*page->mainWebView(), "9401", "uma",
                                   "<account>uma</account><accounttype>1</accounttype><password>" + account.password +
                                       "</password><ubi>ubi-of-uma-0123456789</ubi>");
    ASSERT_TRUE(runUntil([&] { return settings->getUserZQS() == "anti-forgery-token-of-uma-0123456789"; }));
    ASSERT_EQ(settings->getUserNXUSS(), ticket);
    time_.runUntilIdle();
    // Everything signing in leaves behind is written: the extension's
    // ticket, the login row, the passport's relogin record.
    const auto extension = ZQCSecretStore::load(ZQCAccountSettings::kSharedTicketAccount);
    ASSERT_EQ(extension->lookup(ZQCAccountSettings::kSharedTicketKey).stringOr(), ticket);
    const auto credentialKey = base::base64Decode(ZQCSecretStore::load("ZQCCredentialKey")->lookup("key").stringOr());
    ASSERT_EQ(credentialKey.size(), 32u);
    ASSERT_TRUE(ZQCDBService::sharedInstance()->sync());
    // The test's keychain keeps its key where a default one does.
    const auto keyFolder = services::KeychainKey::folderFor({});
    ASSERT_TRUE(keyFolder.ok());
    const auto keychainKey =
        base::FileManager::readFile(keyFolder.value() / services::KeychainKey::kFileName).ensureOk();

    zqtest::TempFolder copy("zequa-home-copy");
    ASSERT_TRUE(base::FileManager::copy(home_.root(), copy.path() / "home").ok());
    struct Secret {
        const char* name;
        base::Data bytes;
    } const secrets[] = {
        {"ticket", base::Data(ticket.begin(), ticket.end())},
        {"password", zqtest::bytes(account.password)},
        {"relogin token", zqtest::bytes("ubi-of-uma-0123456789")},
        {"anti-forgery token", zqtest::bytes("anti-forgery-token-of-uma-0123456789")},
        {"database key", credentialKey},
        {"keychain key", keychainKey},
    };
    for (const auto& secret : secrets) {
        SCOPED_TRACE(secret.name);
        EXPECT_EQ(zqtest::tracesUnder(copy.path(), secret.bytes), std::vector<std::string>{});
    }
}

} // namespace
