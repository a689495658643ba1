// The account calls: the login interface (dynamic password, name and
// password, relogin by the action record), dynamic passwords, user names and
// user info, portraits and avatars, the WeChat mkey and QR-code logins.

#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportRoutes.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"

namespace peer {

namespace {

using Routes = PassportRoutes;

// A missing or non-text field reads as empty text, so the login steps can compare credentials
// without first testing that each one is there.
std::string credentialText(const base::Dictionary& fields, std::string_view key) {
    return fields.get(key).stringOr();
}

// The credential error of a login: the message in the enciphered part.
Response credentialError(int64_t code, std::string_view message, const std::string& key,
                         std::shared_ptr<base::Dictionary> extra = nullptr) {
    // Callers without extra fields pass nothing and get an empty dictionary here, so the
    // enciphered part is built the same way for both kinds of error.
    return Routes::enciphered(code, message, extra ? extra : base::Dictionary::create(), key);
}

// The counterpart of credentialError: code 0, no message, and the login fields enciphered under
// the key the client sent inside its credentials.
Response credentialSuccess(const std::shared_ptr<base::Dictionary>& fields, const std::string& key) {
    return Routes::enciphered(0, "", fields, key);
}

// The password the client saved: raw RSA of the password reversed by
// composed characters, as hexadecimal.
std::string reversedByCharacters(const std::string& password) {
    // The boundaries are UTF-16 offsets, and the loop walks the gaps between them from the last to
    // the first. For "abc" with boundaries 0, 1, 2, 3 it takes the pieces at 2, 1 and 0 and gives
    // "cba". A letter with its combining mark is one piece and stays in order, which a reversal by
    // bytes would break. Fewer than two boundaries give empty text.
    auto boundaries = base::composedCharacterBoundaries(password);
    std::string reversed;
    for (size_t i = boundaries.size(); i-- > 1;)
        reversed += base::substringUtf16(password, boundaries[i - 1], boundaries[i] - boundaries[i - 1]);
    return reversed;
}

// A form value the client encoded once more than the form does.
std::string decodedAgain(const std::string& value) {
    // Without a percent sign there is nothing left to decode, and the value goes back untouched.
    if (value.find('%') == std::string::npos)
        return value;
    // A value still reading "%2B1" after the form was decoded becomes "+1". If this second
    // decoding fails, the value is kept as it came.
    return base::Url::percentDecode(value).value_or(value);
}

} // namespace

// Holds no state of its own: accounts, dynamic passwords and captchas live in the service passed
// in. The route enters through login, which hands the request to one of the other three.
struct PassportAccountCalls {
    static Response login(PassportService& service, const Request& request);
    static Response dynamicPasswordLogin(PassportService& service, const base::Dictionary& credentials,
                                         const std::string& key);
    static Response nameLogin(PassportService& service, const NameValueList& form, const base::Dictionary& credentials,
                              const std::string& key);
    static Response relogin(PassportService& service, const NameValueList& form);
};

// The signature is checked before any field is acted on. After that "crypttype" and "isdpass"
// choose the kind of login, and exactly one of the three handlers makes the answer.
Response PassportAccountCalls::login(PassportService& service, const Request& request) {
    auto form = Routes::formOf(request);
    if (auto refused = Routes::checkSignature(service, form))
        return *refused;
    // Relogin carries its password directly in the form, not in the enciphered credentials, and
    // takes the service's mutex itself. It therefore has to branch off before the lock below.
    if (Routes::value(form, "crypttype") == "11")
        return relogin(service, form);
    // Held until the answer is built: dynamicPasswordLogin and nameLogin read and change the
    // service's maps and rely on this lock instead of taking their own.
    std::lock_guard lock(service.mutex_);
    auto credentials = Routes::credentialsLocked(service, form);
    // Without readable credentials there is no client key to encipher an answer with, so this
    // refusal goes out in plain form.
    if (!credentials)
        return Routes::refusal(Routes::kBadParameter, "参数错误");
    // The client's key for this exchange travels inside the credentials; the answers of both
    // handlers below are enciphered under it.
    const std::string key = credentialText(*credentials, "key");
    if (Routes::value(form, "isdpass") == "1")
        return dynamicPasswordLogin(service, *credentials, key);
    return nameLogin(service, form, *credentials, key);
}

// Called with the service's mutex held. The "username" credential is the mobile number here, and
// "password" the code last issued for it by "/v2/paqi/getdpass".
Response PassportAccountCalls::dynamicPasswordLogin(PassportService& service, const base::Dictionary& credentials,
                                                    const std::string& key) {
    const std::string mobile = credentialText(credentials, "username");
    auto code = service.dynamicPasswords_.find(mobile);
    // An unknown number and a wrong code get the same error. A wrong code leaves the stored one in
    // place, so the client may try again.
    if (code == service.dynamicPasswords_.end() || code->second != credentialText(credentials, "password"))
        return credentialError(Routes::kWrongDynamicPassword, "动态密码不存在或已过期", key);
    // Accounts are found by scanning, as the mobile number is a field of the account and not what
    // this loop's map is keyed by.
    for (const auto& [uid, account] : service.accounts_) {
        if (account.mobile == mobile) {
            // The code is used up only by a login that succeeds; a second login with it gets the
            // wrong-password error above.
            service.dynamicPasswords_.erase(code);
            return credentialSuccess(Routes::loginFieldsLocked(service, account, "1"), key);
        }
    }
    // Reached when a code is stored for a number that no account carries; the code is not used up.
    return credentialError(Routes::kNoSuchUser, "用户名不存在", key);
}

// Called with the service's mutex held, which also keeps the account pointers gathered below
// valid. The order of checks decides which error a client sees: account type, existence, captcha,
// password, additional step.
Response PassportAccountCalls::nameLogin(PassportService& service, const NameValueList& form,
                                         const base::Dictionary& credentials, const std::string& key) {
    const std::string name = credentialText(credentials, "username");
    const bool merge = Routes::value(form, "loginmerge") == "true";
    const auto isphone = Routes::value(form, "isphone");
    PassportAccount* byMobile = nullptr;
    PassportAccount* byName = nullptr;
    for (auto& [uid, account] : service.accounts_) {
        // The test for an empty number keeps accounts without a mobile from matching an empty
        // login name.
        if (!account.mobile.empty() && account.mobile == name)
            byMobile = &account;
        if (account.uname == name)
            byName = &account;
    }
    // If "100" is one account's mobile and another's user name, a client that sent "loginmerge" is
    // asked which it means. When both matches are the same account there is nothing to ask.
    if (merge && byMobile && byName && byMobile != byName)
        return credentialError(Routes::kConfirmAccountType, "请确认帐号类型", key);
    // "isphone" of "1" accepts only the mobile match and "0" only the name match. With any other
    // value or none, the name match wins and the mobile match is the fallback.
    PassportAccount* account = isphone == "1" ? byMobile : isphone == "0" ? byName : (byName ? byName : byMobile);
    if (!account)
        return credentialError(Routes::kNoSuchUser, "用户名不存在", key);
    if (account->needsCaptcha) {
        auto token = Routes::value(form, "vcodestr");
        // A request without "vcodestr" is treated like one with an unknown token: both end at the
        // fresh captcha below.
        auto answer = token ? service.captchas_.find(*token) : service.captchas_.end();
        if (answer == service.captchas_.end() || answer->second != Routes::value(form, "verifycode")) {
            // Six random bytes make a token of 12 hexadecimal digits. It is stored with its answer
            // before the error goes out, so the client's next try can be matched by the returned
            // "vcodestr".
            std::string fresh = base::hexText(base::randomBytes(6));
            service.captchas_[fresh] = "ABCD";
            return credentialError(Routes::kNeedCaptcha, "请输入验证码", key,
                                   base::Dictionary::create({{"needvcode", true}, {"vcodestr", fresh}}));
        }
        // Cleared before the password is compared: a right captcha followed by a wrong password
        // does not lead to another captcha on the next try.
        account->needsCaptcha = false;
    }
    if (account->password != credentialText(credentials, "password"))
        return credentialError(Routes::kWrongPassword, "登录密码错误", key);
    // Comes after the password check, so only a client that knows the password learns the address.
    // No login fields are handed out in this case.
    if (account->additionalActionUrl)
        return credentialError(
            Routes::kAdditionalStep, "", key,
            base::Dictionary::create({{"sdk", base::Value(Routes::sdk("url", *account->additionalActionUrl))}}));
    // The last argument tells how the account was found: "1" by mobile, "2" by name. An account
    // whose mobile and user name both match counts as "1".
    return credentialSuccess(Routes::loginFieldsLocked(service, *account, account == byMobile ? "1" : "2"), key);
}

// Checks the saved action record instead of a typed password. This request brings no client key,
// so success and refusals alike are plain answers.
Response PassportAccountCalls::relogin(PassportService& service, const NameValueList& form) {
    std::lock_guard lock(service.mutex_);
    const auto name = Routes::value(form, "username").value_or("");
    // The form holds the RSA block as hexadecimal. The raw decryption drops leading zero bytes,
    // which leaves text that can be compared directly with the reversed password.
    const auto saved = PassportCrypto::rsaDecryptRaw(
        service.actionKeyPem_, PassportCrypto::hexToBytes(Routes::value(form, "password").value_or("")));
    for (const auto& [uid, account] : service.accounts_) {
        if (account.uname != name && account.mobile != name)
            continue;
        // The saved password must match and the record must belong to this account: uid "7" needs
        // a "UBI" of "UBI-7". Both failures give the same refusal.
        if (!saved || *saved != reversedByCharacters(account.password) ||
            Routes::value(form, "UBI") != "UBI-" + account.uid)
            return Routes::refusal(Routes::kWrongPassword, "登录密码错误");
        // Unlike nameLogin, the kind of login is taken from the form's "isphone" and not from
        // which field matched.
        auto fields = Routes::loginFieldsLocked(service, account, Routes::value(form, "isphone") == "1" ? "1" : "2");
        fields->set("errno", 0);
        return Routes::json(base::Value(fields));
    }
    return Routes::refusal(Routes::kNoSuchUser, "用户名不存在");
}

// Each handler that needs the service captures the shared pointer, so the service lives at least
// as long as its routes.
void PassportRoutes::installAccounts(Server& server, const std::shared_ptr<PassportService>& service) {
    server.route("/v2/paqi/login",
                 [service](const Request& request) { return PassportAccountCalls::login(*service, request); });
    server.route("/v2/paqi/getdpass", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        const std::string mobile = decodedAgain(value(form, "username").value_or(""));
        std::lock_guard lock(service->mutex_);
        bool known = false;
        for (const auto& [uid, account] : service->accounts_)
            known = known || account.mobile == mobile;
        if (!known)
            return json(base::Value(base::Dictionary::create({{"errno", Routes::kNoSuchUser},
                                                              {"errmsg", "用户名不存在"},
                                                              {"sdk", base::Value(sdk("msg", "用户名不存在"))}})));
        // Six digits at all times: a draw of 0 gives 100000 and one of 899999 gives 999999. A new
        // request replaces the code stored before, so only the latest one logs in.
        service->dynamicPasswords_[mobile] = std::to_string(100000 + base::randomUniform(900000));
        return json(
            base::Value(base::Dictionary::create({{"errno", 0}, {"sdk", base::Value(sdk("msg", "动态密码已发送"))}})));
    });
    server.route("/v2/paqi/center/getuinfo", [service](const Request& request) {
        return withAccount(*service, request, [](const NameValueList&, const PassportAccount& account) {
            // "incomplete_user" is "1" while the account has no user name, which
            // "/v2/paqi/center/filluname" can then set.
            return json(
                base::Value(base::Dictionary::create({{"errno", 0},
                                                      {"userid", account.uid},
                                                      {"username", account.uname},
                                                      {"displayname", account.displayname},
                                                      {"incomplete_user", account.uname.empty() ? "1" : "0"}})));
        });
    });
    server.route("/v2/paqi/center/filluname", [service](const Request& request) {
        return withAccount(*service, request, [service](const NameValueList& form, const PassportAccount& account) {
            const std::string name = value(form, "username").value_or("");
            for (const auto& [uid, other] : service->accounts_) {
                // The account's own name is not a clash, so sending the same name twice is
                // accepted.
                if (other.uname == name && uid != account.uid)
                    return refusal(Routes::kNameTaken, "补填用户名已被占用");
            }
            // The handler gets its account as const, so the change is made through the service's
            // map under the same uid.
            service->accounts_[account.uid].uname = name;
            return json(base::Value(base::Dictionary::create({{"errno", Routes::kFilledName},
                                                              {"uid", account.uid},
                                                              {"nxuss", value(form, "nxuss").value_or("")},
                                                              {"uname", name},
                                                              {"ptoken", "PTOKEN-" + account.uid}})));
        });
    });
    // One handler for reading and setting the portrait; the end of the path tells them apart.
    auto portrait = [service](const Request& request) {
        return withAccount(
            *service, request, [service, &request](const NameValueList&, const PassportAccount& account) {
                if (request.path.ends_with("setportrait") && !request.part("file"))
                    return refusal(kBadParameter, "参数错误");
                // Both paths answer with an address made from the uid, as "/pic/portrait-7.png"
                // for uid "7". An uploaded file is required but not kept here.
                return json(base::Value(base::Dictionary::create(
                    {{"errno", 0},
                     {"portrait", service->server_->baseUrl() + "/pic/portrait-" + account.uid + ".png"}})));
            });
    };
    server.route("/v2/paqi/center/getportrait", portrait);
    server.route("/v2/paqi/center/setportrait", portrait);
    auto avatars = [service](const Request& request) {
        auto form = formOf(request);
        // Avatar calls go unsigned, as the service takes them.
        if (value(form, "sig"))
            return refusal(kBadParameter, "参数错误");
        std::lock_guard lock(service->mutex_);
        // The ticket is looked up under the lock taken just above, as the name of the helper asks.
        if (!accountByTicketLocked(*service, value(form, "nxuss").value_or("")))
            return refusal(Routes::kNotOnline, "用户不在线");
        // Only the hot list gets entries, numbered 1 to 3; the history and the setting of a hot
        // item answer with an empty list.
        auto list = base::Array::create();
        if (request.path.ends_with("hotitemlist")) {
            for (int number = 1; number <= 3; ++number)
                list->add(base::Value(base::Dictionary::create({{"serie", "hot"}, {"num", number}})));
        }
        return json(base::Value(base::Dictionary::create({{"errno", 0}, {"list", list}})));
    };
    server.route("/sys/history", avatars);
    server.route("/sys/portrait/hotitemlist", avatars);
    server.route("/sys/sethotitem", avatars);
    // Reads the URL's query, not a signed form. The mkey is the first 12 hexadecimal digits of the
    // query's MD5, so the same query gives the same mkey.
    server.route("/kestrel/account/startlogin", [](const Request& request) {
        if (value(request.queryItems, "type") != "42" || !value(request.queryItems, "app_key"))
            return refusal(kBadParameter, "参数错误");
        return json(base::Value(base::Dictionary::create(
            {{"errno", 0}, {"mkey", "MKEY-" + PassportCrypto::md5Hex(request.query).substr(0, 12)}})));
    });
    // Echoes "cmd" from the form and "lp" from the URL's query; beyond the signature check it
    // reads no account.
    server.route("/v2/paqi/qrlogin", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        return json(base::Value(base::Dictionary::create({{"errno", 0},
                                                          {"cmd", value(form, "cmd").value_or("")},
                                                          {"lp", value(request.queryItems, "lp").value_or("")}})));
    });
}

} // namespace peer
