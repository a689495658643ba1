/*
 * Builds the surroundings of the passport tests: a clean library, a local server with a passport
 * service on it, a temporary keychain and an HTTP client. Set-up follows the dependencies: the
 * settings need the running server's address and the service's certificates, and the manager is
 * configured last because that starts requests. Helpers add accounts, build login models without a
 * login request and read back the forms the server received. The page tests add a web view with a
 * scripted engine and take it down before the base fixture.
 */
#include "paqi/support/PassportFixture.h"

#include "peer/ForumApi.h"
#include "peer/RequestParsing.h"

#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/log/PAQILogService.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/plugins/PAQIHudHelper.h"
#include "paqi/plugins/PAQITextMessageComposer.h"
#include "paqi/plugins/PAQIWeiXinApi.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/web/WebLoaderHttp.h"

#include "support/MainLoopWait.h"

namespace paqitest {

std::string Answers::firstError() const {
    // The error block records whatever it is given, so an entry can itself be null; that reads the
    // same as having no entry.
    if (errors.empty() || !errors[0])
        return "(no error)";
    return base::Json::write(base::Value(errors[0])).value_or("(unwritable)");
}

// Singletons are dropped before the defaults and cookies are emptied, so a value that one of them
// stores while it is reset does not survive.
void resetPassportState() {
    PAQIMainManager::resetForTesting();
    PAQILoginShareService::resetForTesting();
    PAQIInterfaceFactory::resetForTesting();
    PAQIHTTPService::releaseInstance();
    PAQILoginManager::resetForTesting();
    PAQIEncryptionHelper::resetForTesting();
    PAQILoginParamManager::resetForTesting();
    PAQICacheService::resetForTesting();
    PAQILogService::resetForTesting();
    PaqiUIDManager::resetForTesting();
    PAQIHudHelper::resetForTesting();
    PAQIWeiXinApi::setShared(nullptr);
    PAQITextMessageComposer::setShared(nullptr);
    auto& defaults = base::UserDefaults::standard();
    for (const auto& key : defaults.dictionaryRepresentation()->keys())
        defaults.removeObject(key);
    net::CookieStore::shared().clear();
}

void PassportTest::SetUp() {
    // Must precede the reset, which removes the keys of whichever defaults are the standard ones
    // at that moment.
    base::UserDefaults::openStandard((home_.home().library() / "Preferences").string());
    resetPassportState();
    // These are the same constants that settings() gives to the library; change them on both sides
    // or the two ends no longer agree.
    peer::PassportService::Options options{kAppKey, kDeviceIdKey, kPackageSign, kVoiceKey, kSmsNumber};
    passport_ = peer::PassportService::install(server_, options, peer::ForumApi::bundledFixtureFolder());
    // A failed start ends SetUp here; gtest then skips the test body but still calls TearDown.
    ASSERT_TRUE(server_.start().ok());
    services::KeychainOptions keychain;
    keychain.folder = home_.home().library() / "Keychain";
    // Both groups begin with the value of kTeam, "TEAM000001", which settings() passes on as the
    // team id.
    keychain.applicationGroup = kOwnGroup;
    keychain.sharedGroups = {kSharedGroup};
    keychain_ = std::make_shared<services::Keychain>(keychain);
    services::Keychain::setShared(keychain_);
    client_ = std::make_shared<net::HttpClient>();
    // The client and the settings go in before the manager is touched, because the requests its
    // setters start depend on both.
    PAQISettings::setHttpClient(client_);
    installSettings(settings());
    PAQISettings::setApplication({"com.zequa.hd", "6.8.0.1", ""});
    const auto& manager = PAQIMainManager::sharedManager();
    manager->setAppid("1");
    manager->setTpl("zq");
    manager->setEnvironmentType(1);
    manager->setAppName("zequa");
    manager->setImei("IMEI-0001");
    // The remote configuration the template and environment start.
    time_.runUntilIdle();
}

void PassportTest::TearDown() {
    server_.stop();
    // The library goes first, so that what is still under way after a failed
    // expectation finds nobody to hand its answer to.
    resetPassportState();
    // Runs the tasks left over from the test; the second reset then drops whatever state they
    // created or stored while they ran.
    time_.runUntilIdle();
    resetPassportState();
    // Settings and keychain stay in place until here, so that leftover work run above still finds
    // them.
    PAQISettings::resetForTesting();
    services::Keychain::setShared(nullptr);
}

bool PassportTest::waitFor(const std::function<bool()>& done) {
    return zqtest::runUntil(done, true);
}

void PassportTest::settle() {
    // The condition never holds, so this runs for the whole 300 ms; running out of time is the
    // expected end and the result is ignored.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    time_.runUntilIdle();
}

// Call it only after passport_ is installed and the server has started, since it reads the address
// and certificates from them. Each call builds a new dictionary, so a test's changes take effect
// through installSettings().
std::shared_ptr<base::Dictionary> PassportTest::settings() const {
    return base::Dictionary::create({{"passportServer", server_.baseUrl()},
                                     {"passportAppKey", kAppKey},
                                     {"passportDeviceIdKey", kDeviceIdKey},
                                     {"passportPackageSign", kPackageSign},
                                     {"passportDeviceInfoKey", kDeviceInfoKey},
                                     {"passportVoiceKey", kVoiceKey},
                                     {"passportShareKey", kShareKey},
                                     {"passportShareIv", kShareIv},
                                     {"passportTeamId", kTeam},
                                     {"passportLoginCert", passport_->loginCertificateBase64()},
                                     {"passportActionCert", passport_->actionCertificateBase64()},
                                     {"passportCertFingerprint", passport_->loginCertificateFingerprint()},
                                     {"passportSmsNumber", kSmsNumber},
                                     {"passportCookieDomain", ".127.0.0.1"},
                                     {"mobileHomeUrl", "https://m.example.com/"}});
}

void PassportTest::installSettings(const std::shared_ptr<base::Dictionary>& settings) {
    PAQISettings::setCurrent(base::Value(settings));
}

peer::PassportAccount PassportTest::addAccount(const std::string& uid, const std::string& uname,
                                               const std::string& password, const std::string& mobile) {
    peer::PassportAccount account;
    account.uid = uid;
    account.uname = uname;
    // An account without a user name still gets a display name: uid "42" becomes "用户42".
    account.displayname = uname.empty() ? "用户" + uid : uname;
    account.password = password;
    account.mobile = mobile;
    passport_->addAccount(account);
    return account;
}

// Asks the service directly for the ticket, so no login request shows up on the server. The other
// two tokens are only derived from the uid, "7" giving "PTOKEN-7" and "STOKEN-7". An unknown uid
// leaves both names empty.
PAQILoginModel PassportTest::loggedIn(const std::string& uid) {
    auto account = passport_->account(uid);
    PAQILoginModel model;
    model.uid = uid;
    model.uname = account ? account->uname : "";
    model.displayname = account ? account->displayname : "";
    model.nxuss = passport_->issueTicket(uid);
    model.ptoken = "PTOKEN-" + uid;
    model.stoken = "STOKEN-" + uid;
    model.app = "zequa";
    return model;
}

PAQITOLoginModel PassportTest::transferLogin(const std::string& uid) {
    return PAQIUtils::transferLoginModelFromAPIModel(loggedIn(uid));
}

// An empty list can mean that no request came or that the last one had no fields.
peer::NameValueList PassportTest::lastForm(const std::string& path) const {
    auto requests = server_.requestsTo(path);
    if (requests.empty())
        return {};
    const auto& request = requests.back();
    // Multipart comes first, since its body is not form-encoded. Parts with a file name are left
    // out, so only plain fields are returned.
    if (!request.parts.empty()) {
        peer::NameValueList plain;
        for (const auto& part : request.parts) {
            if (!part.fileName)
                plain.emplace_back(part.name, part.bytes);
        }
        return plain;
    }
    return request.method == "GET" ? request.queryItems : peer::parseFormEncoded(request.body);
}

// The loop runs to the end, so the last of a repeated name wins: "a=1&a=2" gives "2". A field that
// is present but empty gives an empty string, a missing one nullopt.
std::optional<std::string> PassportTest::lastValue(const std::string& path, const std::string& name) const {
    std::optional<std::string> found;
    for (const auto& [key, value] : lastForm(path)) {
        if (key == name)
            found = value;
    }
    return found;
}

void PassportPageTest::SetUp() {
    // Comes first because prepare() needs client_.
    PassportTest::SetUp();
    engine_ = std::make_shared<ui::ScriptedPageEngine>();
    view_ = PAQIWebView::create(ui::Rect{0, 0, 320, 480});
    prepare(*view_);
}

void PassportPageTest::prepare(PAQIWebView& view) {
    view.webView()->setPageEngine(engine_);
    ui::HttpWebLoader::Options options;
    // The loader gets a bare pointer, so client_ must outlive each view prepared here.
    options.client = client_.get();
    options.allowsPlainHttp = true;
    view.webView()->setLoader(std::make_shared<ui::HttpWebLoader>(options));
}

void PassportPageTest::TearDown() {
    // The check allows for a test that has already dropped the view itself.
    if (view_)
        view_->clean();
    view_.reset();
    engine_.reset();
    PassportTest::TearDown();
}

std::string PassportPageTest::pageUrl(const std::string& path) const {
    return server_.baseUrl() + path;
}

// The assertions leave only this function; a caller that must stop as well has to check for a
// fatal failure.
void PassportPageTest::showPage(const std::string& url, const std::string& html) {
    view_->webView()->loadHTMLString(html, url);
    ASSERT_TRUE(waitForLoad());
    ASSERT_EQ(view_->webView()->page().url, url);
}

void PassportPageTest::navigate(const std::string& url) {
    view_->webView()->navigateFromPage(ui::WebRequest{url, {}});
}

// Also true when no load has begun, so call it after the step that starts one.
bool PassportPageTest::waitForLoad() {
    return waitFor([this] { return !view_->webView()->isLoading(); });
}

// Keeps the order of evaluation; an empty prefix matches every script.
std::vector<std::string> PassportPageTest::scripts(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& script : engine_->evaluatedScripts()) {
        if (script.starts_with(prefix))
            found.push_back(script);
    }
    return found;
}

} // namespace paqitest
