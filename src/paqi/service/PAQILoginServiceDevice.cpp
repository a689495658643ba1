// Device login: the device registers, the service answers with a token and
// a login, and the token logs the device in later. These requests carry
// their own bodies, unsigned, and answer with "error_code".

#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/device/KeychainAssistant.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQIDeviceLoginMap.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/StringUtils.h"

namespace {

// Sends the device's identity to the service as a form and turns the reply into a stored login.
// loginWithDeviceId picks the path: a stored token goes to loginWithDeviceToken, no token to
// registerAndLoginByDevice, which may go on to forceRegisterByDeviceWithInfo. These three post
// through sendDeviceForm and end in deviceLoginSucceeded or in the caller's onError. The token
// lives in two stores, the keychain and the login share service, which are written and cleared
// together. Reply handlers hold the service weakly, so if it is destroyed before the reply,
// neither block is called.
constexpr int64_t kTokenInvalid = 102;
// Leads registerAndLoginByDevice to the forced registration when the manager allows it; otherwise
// it is reported like other error codes.
constexpr int64_t kRegistrationRefused = 104;

// An absent value becomes an empty field instead of dropping out: with no tpl the body still
// starts with "ptpl=&device_id=". Escaping keeps an & or = inside a value from splitting the form.
std::string encode(const std::optional<std::string>& text) {
    return PAQIStringAdditions::urlEncode(text.value_or(""));
}

// Gives null both for an absent body and for one that holds no JSON object, so callers need a
// single test. `trimmed` strips the surrounding white space before parsing.
std::shared_ptr<base::Dictionary> parseDeviceAnswer(const std::optional<std::string>& body, bool trimmed) {
    if (!body)
        return nullptr;
    auto value = PAQIJSONUtility::objectFromJSONString(trimmed ? base::trim(*body) : *body);
    return value.dictionary();
}

// The token login hands this over when the reply is lost or unreadable. The two registrations hand
// over null in that case, so an onError block must cope with both.
std::shared_ptr<base::Dictionary> networkFailure() {
    return base::Dictionary::create({{"error_code", 404}, {"error_msg", "网络请求失败"}});
}

// An answer that claims a login but lacks its uid, ticket or name.
std::shared_ptr<base::Dictionary> incompleteLogin() {
    return base::Dictionary::create({{"error_code", 500}, {"error_msg", "登录信息不完整"}});
}

// The result is optional; encode turns an absent one into an empty device_id field.
std::optional<std::string> encryptedDeviceId() {
    const auto& manager = PAQIMainManager::sharedManager();
    return PAQIUtils::encryptDeviceId(manager->imei(), manager->deviceIdEncryptKey());
}

} // namespace

// Posts a finished body and gives `reply` the answer's text, or nullopt when the transport failed.
// Values must be escaped by the caller beforehand. Without a timeout, 60 applies.
void PAQILoginService::sendDeviceForm(const std::string& url, std::string body, std::optional<double> timeout,
                                      DeviceReply reply) {
    auto request = PAQITransport::request(url, "POST", timeout.value_or(60));
    // The body is already a complete form, so it goes out raw and its content type has to be named
    // by hand.
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    request.rawContentType = "application/x-www-form-urlencoded";
    request.rawBody = base::Data(body.begin(), body.end());
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    PAQITransport::send(std::move(request), [weak, reply = std::move(reply)](base::Result<net::HttpResponse> result) {
        auto self = weak.lock();
        if (!self)
            return;
        // The result moves into the block so that it lives as long as the block does, even if
        // deliver runs it after this callback has returned.
        self->deliver([result = std::move(result), reply] {
            if (!result.ok())
                reply(std::nullopt);
            else
                reply(PAQITransport::bodyText(result.value()));
        });
    });
}

// Looks in the keychain first, if oldDeviceTokenEnabled permits, then in the share service. With
// the keychain switched off and "abc" in the share service, it logs in with "abc"; with both empty
// it registers. A refused token does not lead to a registration within the same call: the caller
// gets onError and has to call again.
void PAQILoginService::loginWithDeviceId(AnswerBlock onCompletion, AnswerBlock onError) {
    std::string token;
    if (PAQIMainManager::sharedManager()->oldDeviceTokenEnabled())
        token = KeychainAssistant::readDeviceToken();
    if (token.empty())
        token = PAQILoginShareService::sharedInstance()->readDeviceToken().value_or("");
    if (!token.empty())
        loginWithDeviceToken(token, std::move(onCompletion), std::move(onError));
    else
        registerAndLoginByDevice(std::move(onCompletion), std::move(onError));
}

// Common end of the token login and both registrations. The model is checked before anything is
// written, so an incomplete login leaves the stored token, the current login and the device map as
// they were.
void PAQILoginService::deviceLoginSucceeded(const std::shared_ptr<base::Dictionary>& answer, const std::string& token,
                                            AnswerBlock onCompletion, AnswerBlock onError) {
    auto model = PAQITOLoginModel::initWithDictionary(answer);
    if (!model || !model->isValid()) {
        PAQILoginService::answer(onError, incompleteLogin());
        return;
    }
    // A registration reply without device_token arrives here with an empty string, which must not
    // overwrite a stored token. The token login passes the token it used, so one found only in the
    // share service is copied to the keychain here.
    if (!token.empty()) {
        KeychainAssistant::writeDeviceToken(token);
        PAQILoginShareService::sharedInstance()->saveDeviceToken(token);
    }
    // Both records are updated before onCompletion is called, so a block that asks
    // modelFromDeviceLogin does so after this login was registered.
    PAQILoginShareService::sharedInstance()->updateCurrentLoginModel(*model);
    PAQIDeviceLoginMap::registerLoginModel(*model);
    PAQILoginService::answer(onCompletion, answer);
}

// The token sent is also the one passed on to deviceLoginSucceeded; no new one is looked for in
// the reply.
void PAQILoginService::loginWithDeviceToken(const std::string& deviceToken, AnswerBlock onCompletion,
                                            AnswerBlock onError) {
    const auto& manager = PAQIMainManager::sharedManager();
    std::string body = "ptpl=" + encode(manager->tpl()) + "&device_id=" + encode(encryptedDeviceId()) +
                       "&device_token=" + encode(deviceToken) + "&package_sign=" + encode(manager->packageSign());
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    sendDeviceForm(PAQIInterfaceFactory::factory()->deviceIdLoginUrl, std::move(body), std::nullopt,
                   [weak, deviceToken, onCompletion, onError](std::optional<std::string> reply) {
                       auto self = weak.lock();
                       if (!self)
                           return;
                       auto answer = parseDeviceAnswer(reply, true);
                       // No body, or one that does not parse: nothing says the
                       // login worked.
                       if (!answer) {
                           PAQILoginService::answer(onError, networkFailure());
                           return;
                       }
                       // The mere presence of error_code means failure here, whatever its number.
                       // The registrations compare its value with 0 instead.
                       if (answer->contains("error_code")) {
                           // Code 102 removes the token from both stores, so the next
                           // loginWithDeviceId does not offer it again. Other codes leave it in
                           // place for a later try.
                           if (PAQIDictionaryAddition::integerForKey(*answer, "error_code") == kTokenInvalid)
                               self->clearLoginDeviceToken();
                           PAQILoginService::answer(onError, answer);
                           return;
                       }
                       self->deviceLoginSucceeded(answer, deviceToken, onCompletion, onError);
                   });
}

// Asks for a token and a login in one reply. It sends device_info, which the token login does not,
// and waits for kDeviceRegistrationTimeout instead of the default.
void PAQILoginService::registerAndLoginByDevice(AnswerBlock onCompletion, AnswerBlock onError) {
    const auto& manager = PAQIMainManager::sharedManager();
    std::string body = "ptpl=" + encode(manager->tpl()) + "&device_id=" + encode(encryptedDeviceId()) +
                       "&package_sign=" + encode(manager->packageSign()) +
                       "&device_info=" + PAQIStringAdditions::urlEncode(PAQIUtils::deviceInfo());
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    sendDeviceForm(PAQIInterfaceFactory::factory()->deviceIdRegUrl, std::move(body), kDeviceRegistrationTimeout,
                   [weak, onCompletion, onError](std::optional<std::string> reply) {
                       auto self = weak.lock();
                       if (!self)
                           return;
                       auto answer = parseDeviceAnswer(reply, true);
                       if (!answer) {
                           PAQILoginService::answer(onError, nullptr);
                           return;
                       }
                       int64_t code = PAQIDictionaryAddition::integerForKey(*answer, "error_code");
                       if (code == kTokenInvalid)
                           self->clearLoginDeviceToken();
                       // Has to stand before the general non-zero test, which would report 104 as
                       // an error. The whole answer goes along because
                       // forceRegisterByDeviceWithInfo takes force_reg_token from it. With
                       // deviceIdLoginForceReg off, 104 falls through to onError.
                       if (code == kRegistrationRefused && PAQIMainManager::sharedManager()->deviceIdLoginForceReg()) {
                           self->forceRegisterByDeviceWithInfo(answer, onCompletion, onError);
                           return;
                       }
                       if (code != 0) {
                           PAQILoginService::answer(onError, answer);
                           return;
                       }
                       self->deviceLoginSucceeded(
                           answer, PAQIDictionaryAddition::stringForKey(*answer, "device_token").value_or(""),
                           onCompletion, onError);
                   });
}

// Last step of the chain: an error here goes to onError without another registration, so the
// attempts cannot loop. A null info, or one without force_reg_token, still posts, with that field
// empty.
void PAQILoginService::forceRegisterByDeviceWithInfo(const std::shared_ptr<base::Dictionary>& info,
                                                     AnswerBlock onCompletion, AnswerBlock onError) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The force token is the service's own value, sent back as it came; it
    // is still encoded here so that it can never add a field to the form.
    auto forceToken = info ? PAQIDictionaryAddition::stringForKey(*info, "force_reg_token") : std::nullopt;
    std::string body = "ptpl=" + encode(manager->tpl()) + "&device_id=" + encode(encryptedDeviceId()) +
                       "&force_reg_token=" + encode(forceToken) +
                       "&device_info=" + PAQIStringAdditions::urlEncode(PAQIUtils::deviceInfo());
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    sendDeviceForm(PAQIInterfaceFactory::factory()->deviceIdForceRegUrl, std::move(body), kDeviceRegistrationTimeout,
                   [weak, onCompletion, onError](std::optional<std::string> reply) {
                       auto self = weak.lock();
                       if (!self)
                           return;
                       auto answer = parseDeviceAnswer(reply, false);
                       if (!answer) {
                           PAQILoginService::answer(onError, nullptr);
                           return;
                       }
                       if (PAQIDictionaryAddition::integerForKey(*answer, "error_code") != 0) {
                           PAQILoginService::answer(onError, answer);
                           return;
                       }
                       self->deviceLoginSucceeded(
                           answer, PAQIDictionaryAddition::stringForKey(*answer, "device_token").value_or(""),
                           onCompletion, onError);
                   });
}

// Both stores are emptied together, because loginWithDeviceId falls back from one to the other and
// would find a token left in either.
void PAQILoginService::clearLoginDeviceToken() {
    KeychainAssistant::deleteDeviceToken();
    PAQILoginShareService::sharedInstance()->clearDeviceToken();
}

bool PAQILoginService::modelFromDeviceLogin(const PAQILoginModel& model) {
    return PAQIDeviceLoginMap::modelFromDeviceLogin(model);
}
