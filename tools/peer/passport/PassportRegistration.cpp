// Registration: verify codes by SMS, registration by mobile number, quick
// registration with its captcha pictures, and the upward SMS a user sends,
// asked for in both of the service's signature styles. The SMS itself comes
// through the sandbox's text-message gateway, standing in for the carrier.

#include "peer/SampleMedia.h"
#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportRoutes.h"

#include "platform/base/Random.h"

namespace peer {

namespace {

// The register-at-once body: "appid=..&sms=..&tpl=..&sig=..", signed over its
// encoded text as sent.
bool signedAsRegisterAtOnce(const std::string& body, const std::string& appKey) {
    // The last "&sig=" splits the body, so the signature has to be the final parameter: everything
    // after the marker's five characters is compared. For "appid=1&sms=hi&sig=D", D must be the
    // MD5 of "appid=1&sms=hi&sign_key=" followed by the key. An empty application key matches
    // nothing.
    size_t at = body.rfind("&sig=");
    return at != std::string::npos && !appKey.empty() &&
           body.substr(at + 5) == PassportCrypto::md5Hex(body.substr(0, at) + "&sign_key=" + appKey);
}

} // namespace

// The handlers hold the service by shared pointer, which keeps it alive as long as they exist.
// checkSignature takes the service's lock itself, so it is called before a handler locks. The
// lambdas given to withCredentials run with the lock already held and must not take it again.
void PassportRoutes::installRegistration(Server& server, const std::shared_ptr<PassportService>& service) {
    server.route("/v2/paqi/applyregcode", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        auto mobile = value(form, "phonenum").value_or("");
        std::lock_guard lock(service->mutex_);
        // A repeated request replaces the number's earlier code, so only the latest one registers.
        // No text goes out from here; PassportService::verifyCode is the way to read the code.
        service->verifyCodes_[mobile] = std::to_string(100000 + base::randomUniform(900000));
        return json(base::Value(base::Dictionary::create({{"errno", 0}})));
    });
    server.route("/v2/paqi/phoneregverify", [service](const Request& request) {
        return withCredentials(
            *service, request,
            [service](const NameValueList& form, const base::Dictionary& credentials, const std::string& key) {
                const std::string mobile = credentials.get("phonenum").stringOr();
                auto code = service->verifyCodes_.find(mobile);
                // A form without "smscode" gives an empty optional, which equals no stored code.
                // This refusal and the next leave the code in place, so the user can try again
                // with it.
                if (code == service->verifyCodes_.end() || code->second != value(form, "smscode"))
                    return enciphered(kWrongSmsCode, "短信验证码输入错误", base::Dictionary::create(), key);
                const bool noPassword = value(form, "nopsw") == "1";
                if (!noPassword && !credentials.contains("passwd"))
                    return enciphered(kBadParameter, "密码为空", base::Dictionary::create(), key);
                PassportAccount account;
                account.uid = newUidLocked(*service);
                account.mobile = mobile;
                // Masks the middle of the number: 13800001111 becomes 138****1111. With four
                // characters or fewer the tail is left out, so 1234 becomes 123****.
                account.displayname =
                    mobile.substr(0, 3) + "****" + (mobile.size() > 4 ? mobile.substr(mobile.size() - 4) : "");
                account.password = credentials.get("passwd").stringOr();
                service->accounts_[account.uid] = account;
                // The code is spent once the account exists, so it cannot register a second one.
                // The iterator still holds because verifyCodes_ has not changed since the lookup.
                service->verifyCodes_.erase(code);
                return enciphered(0, "", loginFieldsLocked(*service, account, "1"), key);
            });
    });
    server.route("/v2/paqi/reg/quick", [service](const Request& request) {
        return withCredentials(
            *service, request,
            [service](const NameValueList&, const base::Dictionary& credentials, const std::string& key) {
                const std::string name = credentials.get("username").stringOr();
                // Accounts are keyed by uid, so a name is found by walking the map. One lock
                // covers this search and the insertion below, so two requests cannot both take the
                // same name.
                for (const auto& [uid, account] : service->accounts_) {
                    if (account.uname == name) {
                        auto suggestions = base::Array::create({name + "_1", name + "_2"});
                        return enciphered(kNameTaken, "用户名已被占用",
                                          base::Dictionary::create({{"suggnames", suggestions}}), key);
                    }
                }
                PassportAccount account;
                account.uid = newUidLocked(*service);
                account.uname = name;
                account.displayname = name;
                account.password = credentials.get("loginpass").stringOr();
                service->accounts_[account.uid] = account;
                return enciphered(0, "", loginFieldsLocked(*service, account, "2"), key);
            });
    });
    server.route("/cgi-bin/genimage", [service](const Request& request) {
        std::lock_guard lock(service->mutex_);
        // The raw query string as a whole is the captcha's key, so it must match exactly.
        if (!service->captchas_.count(request.query))
            return Response::notFound();
        return Response::binary(SampleMedia::png(60, 24, static_cast<uint32_t>(request.query.size())), "image/png");
    });
    // The carrier's side: a text sent to the service's number arrives.
    server.route("/sandbox/sms", [service](const Request& request) {
        auto form = formOf(request);
        const auto to = value(form, "to");
        const auto text = value(form, "text");
        const std::string& number = service->options_.smsNumber;
        // Empty texts are turned away because smsgetlogin looks up "" when its form has no "sms".
        // The tests for presence come first, since the later ones read through the optionals.
        if (request.method != "POST" || !to || !text || text->empty() || number.empty() || *to != number)
            return Response::json(R"({"errno": 1, "errmsg": "no such number"})", 400);
        // Locks inside, so this handler must not hold the lock here.
        service->receiveUpwardSms(*text);
        return json(base::Value(base::Dictionary::create({{"errno", 0}})));
    });
    server.route("/v2/paqi/smsgetlogin", [service](const Request& request) {
        auto form = formOf(request);
        // Checked against the raw body because this style signs the encoded text in the order
        // sent, which the parsed form no longer shows. The style also decides the shape of the
        // "not arrived" answer below.
        const bool atOnce = signedAsRegisterAtOnce(request.body, service->options_.appKey);
        if (!atOnce) {
            if (auto refused = checkSignature(*service, form))
                return *refused;
        }
        const std::string sms = value(form, "sms").value_or("");
        std::lock_guard lock(service->mutex_);
        if (!service->arrivedSms_.count(sms)) {
            if (atOnce)
                return refusal(kSmsNotArrived, "短信不存在");
            return json(base::Value(base::Dictionary::create({{"errno", kSmsNotArrivedEnhanced},
                                                              {"errmsg", "短信未到达"},
                                                              {"sdk", base::Value(sdk("msg", "短信未到达"))}})));
        }
        // The first login with a text creates an empty entry here and fills it with a new uid;
        // later ones find that uid and get the same account with a fresh ticket. The reference
        // stays good while accounts_ grows, as that is another map.
        auto& uid = service->smsAccounts_[sms];
        if (uid.empty()) {
            PassportAccount account;
            account.uid = newUidLocked(*service);
            account.displayname = "短信用户" + account.uid;
            service->accounts_[account.uid] = account;
            uid = account.uid;
        }
        auto fields = loginFieldsLocked(*service, service->accounts_[uid], "1");
        fields->set("errno", 0);
        return json(base::Value(fields));
    });
}

} // namespace peer
