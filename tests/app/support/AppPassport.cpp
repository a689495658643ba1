/*
 * Connects the passport library to a passport service installed on a test's peer, and makes login
 * models that service has issued tickets for. The library is configured through process-wide
 * settings, managers and a shared keychain, so two of these objects must not be alive at once.
 */
#include "app/support/AppPassport.h"

#include "peer/ForumApi.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/share/PAQILoginShareService.h"

namespace zqtest {

namespace {

// These four go both to the service's options and to the library's settings; sharing the constants
// keeps the two ends in agreement.
constexpr const char* kPassportAppKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kPassportDeviceIdKey = "device-key-123456!";
constexpr const char* kPassportPackageSign = "54321";
constexpr const char* kPassportVoiceKey = "voicekey12345678";

void resetPassportLibrary() {
    PAQIMainManager::resetForTesting();
    PAQILoginShareService::resetForTesting();
    PAQIInterfaceFactory::resetForTesting();
    PAQIHTTPService::releaseInstance();
}

} // namespace

AppPassport::AppPassport(peer::Server& server, const std::filesystem::path& keychainFolder) {
    // Comes first because the manager's values set at the end of this constructor would be lost in
    // a later reset.
    resetPassportLibrary();
    peer::PassportService::Options options{kPassportAppKey, kPassportDeviceIdKey, kPassportPackageSign,
                                           kPassportVoiceKey, ""};
    passport_ = peer::PassportService::install(server, options, peer::ForumApi::bundledFixtureFolder());
    services::KeychainOptions keychain;
    keychain.folder = keychainFolder;
    keychain_ = std::make_shared<services::Keychain>(keychain);
    services::Keychain::setShared(keychain_);
    client_ = std::make_shared<net::HttpClient>();
    PAQISettings::setHttpClient(client_);
    // The certificates and the fingerprint are read from the installed service, so this has to
    // follow install().
    PAQISettings::setCurrent(base::Value(base::Dictionary::create({
        {"passportServer", server.baseUrl()},
        {"passportAppKey", kPassportAppKey},
        {"passportDeviceIdKey", kPassportDeviceIdKey},
        {"passportPackageSign", kPassportPackageSign},
        {"passportVoiceKey", kPassportVoiceKey},
        {"passportLoginCert", passport_->loginCertificateBase64()},
        {"passportActionCert", passport_->actionCertificateBase64()},
        {"passportCertFingerprint", passport_->loginCertificateFingerprint()},
        {"passportCookieDomain", ".127.0.0.1"},
    })));
    PAQISettings::setApplication({"com.zequa.hd", "6.8.0.1", ""});
    const auto& manager = PAQIMainManager::sharedManager();
    manager->setAppid("1");
    manager->setTpl("zq");
    manager->setAppName("zequa");
    manager->setImei("IMEI-0001");
}

AppPassport::~AppPassport() {
    // The members are released only after this body, so the global settings are cleared while the
    // client and the keychain still exist.
    resetPassportLibrary();
    PAQISettings::resetForTesting();
    services::Keychain::setShared(nullptr);
}

PAQILoginModel AppPassport::loggedIn(const std::string& uid, const std::string& uname) {
    // An account is added once per uid; a later call with another uname changes the returned model
    // but not the account. For uid "7" without a name the display name is "用户7" and the password
    // "secret-7".
    if (!passport_->account(uid)) {
        peer::PassportAccount account;
        account.uid = uid;
        account.uname = uname;
        account.displayname = uname.empty() ? "用户" + uid : uname;
        account.password = "secret-" + uid;
        passport_->addAccount(account);
    }
    PAQILoginModel model;
    model.uid = uid;
    model.uname = uname;
    model.displayname = uname.empty() ? "用户" + uid : uname;
    // The ticket comes from the service, after the account is sure to exist; the ptoken below is
    // only built from the uid.
    model.nxuss = passport_->issueTicket(uid);
    model.ptoken = "PTOKEN-" + uid;
    return model;
}

} // namespace zqtest
