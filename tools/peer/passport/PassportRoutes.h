#pragma once

#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/passport/PassportService.h"

#include "platform/base/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace peer {

class Server;

// The handlers of the passport service, by area; each runs on the server's
// thread and takes the service's lock itself.
struct PassportRoutes {
    // The service's error numbers the sandbox answers with.
    static constexpr int64_t kNoSuchUser = 2;
    static constexpr int64_t kWrongDynamicPassword = 3;
    static constexpr int64_t kWrongPassword = 4;
    static constexpr int64_t kAdditionalStep = 5;
    static constexpr int64_t kSmsNotArrived = 2;
    static constexpr int64_t kSmsNotArrivedEnhanced = 7;
    static constexpr int64_t kConfirmAccountType = 18;
    static constexpr int64_t kNeedCaptcha = 257;
    static constexpr int64_t kWrongSmsCode = 130003;
    static constexpr int64_t kNameTaken = 160111;
    static constexpr int64_t kNotOnline = 160103;
    static constexpr int64_t kFilledName = 110000;
    static constexpr int64_t kBadParameter = 1605001;
    static constexpr int64_t kTokenInvalid = 102;
    static constexpr int64_t kRegistrationRefused = 104;

    static void installAccounts(Server& server, const std::shared_ptr<PassportService>& service);
    static void installDevice(Server& server, const std::shared_ptr<PassportService>& service);
    static void installRegistration(Server& server, const std::shared_ptr<PassportService>& service);
    static void installVoice(Server& server, const std::shared_ptr<PassportService>& service);
    static void installPages(Server& server, const std::shared_ptr<PassportService>& service);

    // The parameters of a form post (the plain parts of a multipart one), or
    // of a GET's query. The service reads a form whatever its content type
    // says, as it does for the clients that write "charset" without ";".
    static NameValueList formOf(const Request& request);
    static std::optional<std::string> value(const NameValueList& form, std::string_view name);
    static Response json(const base::Value& value);
    static Response refusal(int64_t code, std::string_view message);
    // Nothing when the form is signed correctly; else the refusal.
    static std::optional<Response> checkSignature(PassportService& service, const NameValueList& form);

    // A signed form from a logged-in account (its "nxuss"): the handler runs
    // under the service's lock; otherwise the refusal.
    using AccountHandler = std::function<Response(const NameValueList& form, const PassportAccount& account)>;
    static Response withAccount(PassportService& service, const Request& request, const AccountHandler& handler);
    // A signed form whose credentials decipher (certificate 1): the handler
    // runs under the service's lock with them and the key the answer goes
    // under; otherwise the refusal.
    using CredentialsHandler =
        std::function<Response(const NameValueList& form, const base::Dictionary& credentials, const std::string& key)>;
    static Response withCredentials(PassportService& service, const Request& request,
                                    const CredentialsHandler& handler);

    // The account's public fields with a fresh ticket (lock held).
    static std::shared_ptr<base::Dictionary> loginFieldsLocked(PassportService& service, const PassportAccount& account,
                                                               std::string_view accountType);
    static std::string newUidLocked(PassportService& service);
    static std::optional<PassportAccount> accountByTicketLocked(PassportService& service, const std::string& nxuss);
    // The credentials of a login form as a dictionary; nothing when they do
    // not decipher.
    static std::shared_ptr<base::Dictionary> credentialsLocked(PassportService& service, const NameValueList& form);
    static std::shared_ptr<base::Dictionary> sdk(std::string_view action, std::string_view text);
    // An answer whose private part is enciphered with the login's key.
    static Response enciphered(int64_t code, std::string_view message, const std::shared_ptr<base::Dictionary>& info,
                               const std::string& key);
};

} // namespace peer
