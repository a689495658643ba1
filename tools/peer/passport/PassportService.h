#pragma once

#include "peer/Request.h"
#include "peer/Response.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace peer {

class Server;

// One account of the sandbox passport.
struct PassportAccount {
    std::string uid;
    std::string uname;
    std::string displayname;
    std::string password;
    std::string mobile;
    // The next name-and-password login asks for a captcha first.
    bool needsCaptcha = false;
    // The next name-and-password login asks for a step in a web page.
    std::optional<std::string> additionalActionUrl;
};

// The passport's account service as the real one checks it: every signed
// form carries "sig" over its sorted parameters and the application key;
// credentials arrive RSA-enciphered with the login certificate and answers
// go back under the AES key they name; a relogin's password is raw RSA under
// the action certificate; device ids decipher under the shared device key.
// What fails a check is refused with the service's errors.
//
// The certificates and keys are test keys made for the sandbox with the
// openssl command line (fixtures/passport), never the service's.
class PassportService {
public:
    static constexpr int64_t kSignatureRefused = 100001;
    static constexpr const char* kCertificateFixture = "passport/login-cert.pem";
    static constexpr const char* kLoginKeyFixture = "passport/login-key.pem";
    static constexpr const char* kActionCertificateFixture = "passport/action-cert.pem";
    static constexpr const char* kActionKeyFixture = "passport/action-key.pem";

    struct Options {
        std::string appKey;
        std::string deviceIdKey;
        std::string packageSign;
        std::string voiceKey;
        // The number upward registration texts are sent to: the gateway
        // ("/sandbox/sms") delivers only texts addressed to it.
        std::string smsNumber;
    };

    // Routes the service on `server`; its keys come from the fixture folder
    // (read at install, so the server need not run yet).
    static std::shared_ptr<PassportService> install(Server& server, Options options, const std::string& fixtureFolder);

    // Accounts, tickets and what the sandbox "sent" by SMS.
    void addAccount(PassportAccount account);
    std::optional<PassportAccount> account(const std::string& uid) const;
    // Logs the account in as the service would: a fresh ticket.
    std::string issueTicket(const std::string& uid);
    std::optional<std::string> uidOfTicket(const std::string& nxuss) const;
    std::optional<std::string> dynamicPassword(const std::string& mobile) const;
    std::optional<std::string> verifyCode(const std::string& mobile) const;
    // The user sent the upward registration SMS (as the gateway
    // "/sandbox/sms" does for a text sent to the service's number).
    void receiveUpwardSms(const std::string& text);
    void refuseDeviceRegistrations(bool refuse);
    std::optional<std::string> deviceToken(const std::string& deviceId) const;
    int64_t luckNumber(const std::string& uid) const;
    // The credentials the service read from the last login form, as JSON.
    std::optional<std::string> lastCredentials() const;
    // Signed calls refused so far.
    int signatureRefusals() const;

    // The page side: the configuration document, page modules, the newest
    // library version and the enhanced login's proxy result.
    void setConfiguration(std::string json);
    // Serves a page module under `path`, with its descriptor; the returned
    // module entry is what a configuration document lists.
    base::Value addPageModule(const std::string& id, const std::string& path, const std::string& html, int version);
    void setLatestVersion(std::string version);
    void setProxyResult(std::string xml);

    // What the client's settings need: the login certificate as PEM, its
    // Base64 DER and fingerprint, and the action certificate's Base64 DER.
    const std::string& loginCertificatePem() const { return loginCertPem_; }
    std::string loginCertificateBase64() const;
    std::string loginCertificateFingerprint() const;
    std::string actionCertificateBase64() const;

private:
    friend struct PassportRoutes;
    friend struct PassportAccountCalls;
    PassportService() = default;

    mutable std::mutex mutex_;
    Options options_;
    Server* server_ = nullptr;
    std::string loginCertPem_;
    std::string loginKeyPem_;
    std::string actionCertPem_;
    std::string actionKeyPem_;
    std::map<std::string, PassportAccount> accounts_;
    std::map<std::string, std::string> tickets_;
    std::map<std::string, std::string> dynamicPasswords_;
    std::map<std::string, std::string> verifyCodes_;
    std::set<std::string> arrivedSms_;
    std::map<std::string, std::string> smsAccounts_;
    std::map<std::string, std::string> deviceTokens_;
    std::map<std::string, std::string> deviceAccounts_;
    std::map<std::string, int64_t> luckNumbers_;
    std::map<std::string, std::string> captchas_;
    bool refuseRegistrations_ = false;
    std::optional<std::string> lastCredentials_;
    int signatureRefusals_ = 0;
    std::string configuration_ = "{}";
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::string> descriptors_;
    std::string latestVersion_;
    std::string proxyResult_;
    int64_t nextUid_ = 900000;
};

} // namespace peer
