/*
 * Holds the state of the sandbox's passport service and the helpers its route handlers share.
 * install fills the options and key texts, then registers the routes, which keep the service alive
 * through shared pointers. A request is read into a name-value list, checked for its signature,
 * and then handled under the one mutex that guards the accounts, tickets and codes. The public
 * methods take that mutex themselves, while helpers ending in Locked expect it to be held already.
 * Logins end in loginFieldsLocked, whose ticket later leads withAccount back to the account.
 */
#include "peer/passport/PassportService.h"

#include "peer/RequestParsing.h"
#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportRoutes.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"

namespace peer {

namespace {

// An unreadable file gives empty text instead of an error, so install carries on and the lack
// shows only when the certificate or key is used.
std::string readFixture(const std::string& folder, const char* name) {
    auto bytes = base::FileManager::readFile(folder + "/" + name);
    if (!bytes.ok())
        return {};
    return std::string(bytes.value().begin(), bytes.value().end());
}

// The Base64 body of a PEM text, its marker lines and line breaks left out.
std::string pemBody(const std::string& pem) {
    std::string body;
    size_t start = 0;
    while (start < pem.size()) {
        // The last line may lack a line break; then end is npos, the rest is taken and the loop
        // stops. "-----BEGIN X-----", "AB", "CD", "-----END X-----" on four lines give "ABCD".
        size_t end = pem.find('\n', start);
        std::string line = pem.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.starts_with("-----"))
            body += line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return body;
}

} // namespace

std::shared_ptr<PassportService> PassportService::install(Server& server, Options options,
                                                          const std::string& fixtureFolder) {
    std::shared_ptr<PassportService> service(new PassportService());
    // Options and key texts are set before the routes are installed, because handlers read some of
    // them without the lock. They must not change afterwards.
    service->options_ = std::move(options);
    // Kept as a plain pointer and used by addPageModule, so the server must still exist when that
    // is called.
    service->server_ = &server;
    service->loginCertPem_ = readFixture(fixtureFolder, kCertificateFixture);
    service->loginKeyPem_ = readFixture(fixtureFolder, kLoginKeyFixture);
    service->actionCertPem_ = readFixture(fixtureFolder, kActionCertificateFixture);
    service->actionKeyPem_ = readFixture(fixtureFolder, kActionKeyFixture);
    PassportRoutes::installAccounts(server, service);
    PassportRoutes::installDevice(server, service);
    PassportRoutes::installRegistration(server, service);
    PassportRoutes::installVoice(server, service);
    PassportRoutes::installPages(server, service);
    return service;
}

void PassportService::addAccount(PassportAccount account) {
    std::lock_guard lock(mutex_);
    // Replaces an account that has the same uid. std::move is only a cast here, so the uid is read
    // as the key before the assignment empties the account.
    accounts_[account.uid] = std::move(account);
}

// Hands out a copy made under the lock; later changes to the stored account do not show in it.
std::optional<PassportAccount> PassportService::account(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find(uid);
    if (found == accounts_.end())
        return std::nullopt;
    return found->second;
}

// Gives the same kind of ticket as a login, so withAccount accepts it. The uid is not checked
// here: a ticket for an unknown one is stored, but accountByTicketLocked finds no account for it.
std::string PassportService::issueTicket(const std::string& uid) {
    std::lock_guard lock(mutex_);
    std::string ticket = "NXUSS-" + uid + "-" + base::hexText(base::randomBytes(8));
    tickets_[ticket] = uid;
    return ticket;
}

std::optional<std::string> PassportService::uidOfTicket(const std::string& nxuss) const {
    std::lock_guard lock(mutex_);
    auto found = tickets_.find(nxuss);
    if (found == tickets_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> PassportService::dynamicPassword(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    auto found = dynamicPasswords_.find(mobile);
    if (found == dynamicPasswords_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> PassportService::verifyCode(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    auto found = verifyCodes_.find(mobile);
    if (found == verifyCodes_.end())
        return std::nullopt;
    return found->second;
}

// Makes the text count as arrived; smsgetlogin then looks for exactly this text.
void PassportService::receiveUpwardSms(const std::string& text) {
    std::lock_guard lock(mutex_);
    arrivedSms_.insert(text);
}

// Affects the plain registration route only. The forced one ignores the flag, so a client can
// still register with the token that the refusal carries.
void PassportService::refuseDeviceRegistrations(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseRegistrations_ = refuse;
}

// The map is keyed by token, hence the walk. A device that registered more than once has several
// tokens, and the first in the map's order is returned, which need not be the newest.
std::optional<std::string> PassportService::deviceToken(const std::string& deviceId) const {
    std::lock_guard lock(mutex_);
    for (const auto& [token, device] : deviceTokens_) {
        if (device == deviceId)
            return token;
    }
    return std::nullopt;
}

// Zero stands for "none recorded" as well as for a stored zero.
int64_t PassportService::luckNumber(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = luckNumbers_.find(uid);
    return found == luckNumbers_.end() ? 0 : found->second;
}

std::optional<std::string> PassportService::lastCredentials() const {
    std::lock_guard lock(mutex_);
    return lastCredentials_;
}

int PassportService::signatureRefusals() const {
    std::lock_guard lock(mutex_);
    return signatureRefusals_;
}

// The text is served as given; nothing here checks that it is JSON.
void PassportService::setConfiguration(std::string json) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(json);
}

// The path must begin with "/pages/", since that prefix leads requests to pages_. The returned id
// and reference are for the caller to place in a configuration; configuration_ itself is not
// changed here.
base::Value PassportService::addPageModule(const std::string& id, const std::string& path, const std::string& html,
                                           int version) {
    const std::string origin = server_->baseUrl();
    std::lock_guard lock(mutex_);
    pages_[path] = html;
    // The name depends on the id alone, so adding the same id again replaces its descriptor, while
    // a page under a different earlier path stays available.
    const std::string descriptorPath = "/static/apppaqi/modules/" + PassportCrypto::md5Hex(id) + ".json";
    auto descriptor = base::Dictionary::create(
        {{"download_url", origin + path}, {"hash", PassportCrypto::md5Hex(html)}, {"version", version}});
    descriptors_[descriptorPath] = base::Json::write(base::Value(descriptor)).value_or("{}");
    return base::Value(base::Dictionary::create({{"id", id}, {"ref", origin + descriptorPath}}));
}

void PassportService::setLatestVersion(std::string version) {
    std::lock_guard lock(mutex_);
    latestVersion_ = std::move(version);
}

void PassportService::setProxyResult(std::string xml) {
    std::lock_guard lock(mutex_);
    proxyResult_ = std::move(xml);
}

// Needs no lock, because the certificate text is written only during install.
std::string PassportService::loginCertificateBase64() const {
    return pemBody(loginCertPem_);
}

std::string PassportService::loginCertificateFingerprint() const {
    return PassportCrypto::certificateFingerprint(loginCertPem_);
}

std::string PassportService::actionCertificateBase64() const {
    return pemBody(actionCertPem_);
}

// Shared helpers of the routes.

NameValueList PassportRoutes::formOf(const Request& request) {
    // In a multipart form the file parts are left out, so they take no part in the signature check
    // either.
    if (!request.parts.empty()) {
        NameValueList plain;
        for (const auto& part : request.parts) {
            if (!part.fileName)
                plain.emplace_back(part.name, part.bytes);
        }
        return plain;
    }
    if (request.method == "GET")
        return request.queryItems;
    return parseFormEncoded(request.body);
}

std::optional<std::string> PassportRoutes::value(const NameValueList& form, std::string_view name) {
    std::optional<std::string> found;
    for (const auto& [key, text] : form) {
        // The search runs on after a match, so the last of several equal names wins: "a=1&a=2"
        // gives "2". A name with an empty value gives "", not nothing.
        if (key == name)
            found = text;
    }
    return found;
}

Response PassportRoutes::json(const base::Value& value) {
    return Response::jsonValue(value);
}

Response PassportRoutes::refusal(int64_t code, std::string_view message) {
    return json(base::Value(base::Dictionary::create({{"errno", code}, {"errmsg", std::string(message)}})));
}

// An empty result means success. The lock is released on return, so callers take it again for
// their own work and must not hold it when calling.
std::optional<Response> PassportRoutes::checkSignature(PassportService& service, const NameValueList& form) {
    std::lock_guard lock(service.mutex_);
    if (PassportCrypto::isSigned(form, service.options_.appKey))
        return std::nullopt;
    ++service.signatureRefusals_;
    return refusal(PassportService::kSignatureRefused, "通信错误");
}

Response PassportRoutes::withAccount(PassportService& service, const Request& request, const AccountHandler& handler) {
    auto form = formOf(request);
    if (auto refused = checkSignature(service, form))
        return *refused;
    std::lock_guard lock(service.mutex_);
    auto account = accountByTicketLocked(service, value(form, "nxuss").value_or(""));
    if (!account)
        return refusal(kNotOnline, "用户不在线");
    // The handler gets a copy of the account; to change the stored one it has to write to the
    // service's accounts_.
    return handler(form, *account);
}

Response PassportRoutes::withCredentials(PassportService& service, const Request& request,
                                         const CredentialsHandler& handler) {
    auto form = formOf(request);
    if (auto refused = checkSignature(service, form))
        return *refused;
    std::lock_guard lock(service.mutex_);
    auto credentials = credentialsLocked(service, form);
    // This refusal goes out in the clear, because the key for an enciphered answer is itself part
    // of the credentials.
    if (!credentials)
        return refusal(kBadParameter, "参数错误");
    return handler(form, *credentials, credentials->get("key").stringOr());
}

std::string PassportRoutes::newUidLocked(PassportService& service) {
    return std::to_string(++service.nextUid_);
}

std::shared_ptr<base::Dictionary> PassportRoutes::loginFieldsLocked(PassportService& service,
                                                                    const PassportAccount& account,
                                                                    std::string_view accountType) {
    // Each login adds a ticket and leaves earlier ones valid. The ticket leads back to the account
    // only if that is in accounts_, so new accounts are stored before this is called.
    std::string ticket = "NXUSS-" + account.uid + "-" + base::hexText(base::randomBytes(8));
    service.tickets_[ticket] = account.uid;
    return base::Dictionary::create({{"uid", account.uid},
                                     {"uname", account.uname},
                                     {"displayname", account.displayname},
                                     {"nxuss", ticket},
                                     {"ptoken", "PTOKEN-" + account.uid},
                                     {"stoken", "STOKEN-" + account.uid},
                                     {"accounttype", std::string(accountType)},
                                     {"ubi", "UBI-" + account.uid}});
}

std::optional<PassportAccount> PassportRoutes::accountByTicketLocked(PassportService& service,
                                                                     const std::string& nxuss) {
    auto ticket = service.tickets_.find(nxuss);
    if (ticket == service.tickets_.end())
        return std::nullopt;
    auto account = service.accounts_.find(ticket->second);
    if (account == service.accounts_.end())
        return std::nullopt;
    return account->second;
}

std::shared_ptr<base::Dictionary> PassportRoutes::credentialsLocked(PassportService& service,
                                                                    const NameValueList& form) {
    auto userinfo = value(form, "userinfo");
    // A missing "cert_id" compares unequal to "1" and is refused like a wrong one.
    if (!userinfo || value(form, "cert_id") != "1")
        return nullptr;
    auto text = PassportCrypto::decryptCredentials(service.loginKeyPem_, *userinfo);
    if (!text)
        return nullptr;
    // Recorded before parsing, so lastCredentials shows the deciphered text whatever the parser
    // makes of it.
    service.lastCredentials_ = *text;
    base::Value parsed = base::Json::parse(*text);
    return parsed.dictionary();
}

std::shared_ptr<base::Dictionary> PassportRoutes::sdk(std::string_view action, std::string_view text) {
    auto fields = base::Dictionary::create({{"action", std::string(action)}});
    // Only "url" changes the field's name: sdk("msg", "x") gives {"action":"msg","msg":"x"}.
    fields->set(action == "url" ? "url" : "msg", std::string(text));
    return fields;
}

Response PassportRoutes::enciphered(int64_t code, std::string_view message,
                                    const std::shared_ptr<base::Dictionary>& info, const std::string& key) {
    // Adds to the caller's own dictionary, so failures need a non-null one that is not shared. An
    // "sdk" entry the caller has set is kept.
    if (code != 0 && !info->contains("sdk"))
        info->set("sdk", base::Value(sdk("msg", message)));
    auto plain = base::Json::write(base::Value(info)).value_or("{}");
    // The error number stays outside the cipher, so a client can read the outcome without the key.
    auto answer = base::Dictionary::create({{"errno", code}, {"userinfo", PassportCrypto::encryptAnswer(plain, key)}});
    if (code != 0)
        answer->set("errmsg", std::string(message));
    return json(base::Value(answer));
}

} // namespace peer
