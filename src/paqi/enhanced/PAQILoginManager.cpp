/*
 * Holds the steps that the login operations share: building and posting signed forms, reading
 * enciphered answers, counting failed attempts and completing a login. A form goes through
 * postWithInterface to send, and its reply waits in waitingAnswers_ before it reaches a block made
 * by loginAnswer or requestCode. Transport failures reach the block of retrying instead, which
 * runs the operation again. retriedTimes_ ties these together: it counts the failures and also
 * picks the address of the next attempt, so a count left over would carry into the next operation.
 * username_ and password_ have to last until saveLoginActionInfo has used them.
 */
#include "paqi/enhanced/PAQILoginManager.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/PAQIDeviceInfoHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/service/PAQISignedForm.h"
#include "paqi/share/PAQILoginShareService.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Random.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"
#include "platform/ui/image/ImageDecoder.h"

namespace {

using PAQIDictionaryAddition::filled;

// A URL that does not parse gives the empty path, so addBaseParamsWith still gets to ask for its
// "di" value.
std::string pathOf(const std::string& url) {
    auto parsed = base::Url::parse(url);
    return parsed ? parsed->path() : std::string();
}

// The characters of `text` last to first, each composed sequence (an emoji
// with its modifier) kept whole.
std::string reversedByComposedSequences(const std::string& text) {
    auto boundaries = base::composedCharacterBoundaries(text);
    std::string reversed;
    // Each piece runs from one boundary to the next, so the loop ends at index 1. With boundaries
    // 0, 1 and 3, the piece at 1 of length 2 comes first, then the piece at 0 of length 1. Fewer
    // than two boundaries give the empty text.
    for (size_t i = boundaries.size(); i-- > 1;)
        reversed += base::substringUtf16(text, boundaries[i - 1], boundaries[i] - boundaries[i - 1]);
    return reversed;
}

} // namespace

std::shared_ptr<PAQILoginManager> PAQILoginManager::makeSharedInstance() {
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<PAQILoginManager>(new PAQILoginManager());
}

PAQILoginManager::PAQILoginManager() {
    // In any other environment the list starts empty, and until setIpArray fills it
    // connectAddressForURL gives nothing, even on a retry.
    if (PAQIMainManager::sharedManager()->environmentType() == 1)
        ipArray_ = PAQISettings::serverAddresses();
}

base::Error PAQILoginManager::inputError(const char* text) {
    return base::Error(text, kInputError);
}

int64_t PAQILoginManager::errnoOf(const std::shared_ptr<base::Dictionary>& answer) {
    // An answer without "errno" must not read as 0, which the callers take for success.
    return PAQIDictionaryAddition::integerForKey(answer, "errno", kNoErrno);
}

std::string PAQILoginManager::generateUUID() {
    std::string uuid = base::randomUuidString();
    std::erase(uuid, '-');
    return uuid;
}

std::string PAQILoginManager::answerMessage(const std::shared_ptr<base::Dictionary>& answer, const char* fallback) {
    auto sdk = answer ? answer->get("sdk") : base::Value();
    auto fields = sdk.dictionary();
    auto message = fields ? PAQIDictionaryAddition::stringForKey(*fields, "msg") : std::nullopt;
    return message && !message->empty() ? *message : fallback;
}

bool PAQILoginManager::answerFlag(const std::shared_ptr<base::Dictionary>& info, const char* key) {
    if (!info)
        return false;
    // Text counts as set only when it is exactly "true" or "1"; "TRUE" reads as false. Other kinds
    // of value go by boolValue.
    auto value = info->get(key);
    if (const auto* text = value.string())
        return *text == "true" || *text == "1";
    return value.boolValue();
}

std::string PAQILoginManager::genSig(const base::Dictionary& params) {
    return PAQISignedForm::genSig(params);
}

std::optional<std::string> PAQILoginManager::trim4JSON(std::string_view text) {
    return PAQILoginService::trim4JSON(text);
}

void PAQILoginManager::resetLoginAdditionParams() {
    retriedTimes_ = 0;
    // The host's choice of account type lasts for one operation only and has to be set again for
    // the next.
    accountType_ = 0;
}

void PAQILoginManager::forgetCredentials() {
    username_.reset();
    password_.reset();
}

void PAQILoginManager::deliver(std::function<void()> delivery) {
    waitingAnswers_.deliver(std::move(delivery));
}

void PAQILoginManager::cancenlAllRequest() {
    // This empties the queue but stops no request. The blocks of a dropped answer hear neither
    // success nor failure.
    waitingAnswers_.clear();
}

// Transport.

std::optional<std::string> PAQILoginManager::connectAddressForURL(const std::string& url) const {
    auto parsed = base::Url::parse(url);
    if (retriedTimes_ == 0 || ipArray_.empty() || !parsed || parsed->host().empty())
        return std::nullopt;
    // Retries count from 1 and the list from 0. With two addresses, retries 1, 2 and 3 use indexes
    // 0, 1 and 0.
    size_t index = retriedTimes_ >= 1 && retriedTimes_ <= ipArray_.size() ? retriedTimes_ - 1 : 0;
    return ipArray_[index];
}

void PAQILoginManager::addBaseParamsWith(base::Dictionary& params, const std::string& interface) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The host's configuration is missing: the service will refuse the form.
    const auto appid = manager->appid();
    if (!appid || appid->empty())
        MXP_WARNING(-1, "paqi appid未配置");
    const auto tpl = manager->tpl();
    if (!tpl || tpl->empty())
        MXP_WARNING(-1, "paqi tpl未配置");
    params.set("appid", appid);
    params.set("tpl", tpl);
    params.set("di", PAQIDeviceInfoHelper::generateSystemInfoWithInterface(pathOf(interface)).value_or(""));
    // The identifier of the share service comes first; the MD5 of this library's own UID stands in
    // only when there is none.
    auto clientid = PAQILoginShareService::sharedInstance()->PAQIUDID();
    if (!clientid)
        clientid = PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue());
    params.set("clientid", *clientid);
    params.set("sdk_version", "3");
}

std::optional<std::string> PAQILoginManager::encryptCredentials(const std::shared_ptr<base::Dictionary>& credentials) {
    // This writes into the caller's dictionary, which must not be null. The service needs the key
    // to encipher the "userinfo" of its answer, which parseUserInfo then deciphers.
    credentials->set("key", PAQIEncryptionHelper::sharedInstance()->getAESKey());
    auto userinfo = PAQIEncryptionHelper::sharedInstance()->encryptParamInfoCert(
        credentials, PAQISettings::string(PAQISettings::kLoginCertKey));
    if (!userinfo || userinfo->empty())
        return std::nullopt;
    return userinfo;
}

void PAQILoginManager::postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                                         AnswerBlock success, ErrorBlock failure) {
    auto appkey = PAQIMainManager::sharedManager()->appkey();
    auto signed_ = PAQISignedForm::sign(params ? *params : base::Dictionary(), appkey);
    // Without a signature nothing is sent and failure runs before this method returns, not on a
    // later turn. When failure comes from retrying, the attempts therefore follow one another
    // inside the same call until the fourth ends them.
    if (!signed_) {
        MXP_WARNING(-1, "paqi appkey未配置");
        if (failure)
            failure(base::Error(kServerErrorText, kServerError));
        return;
    }
    auto request = PAQITransport::request(interface, "POST", kTimeout);
    // Looked up anew for each attempt, because retriedTimes_ has moved on since the last one.
    request.connectAddress = connectAddressForURL(interface);
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    request.rawContentType = PAQILoginService::kContentType;
    request.rawBody = PAQILoginService::encodeDictionary(*signed_);
    send(std::move(request),
         [success = std::move(success), failure = std::move(failure)](const base::Result<net::HttpResponse>& reply) {
             if (!reply.ok()) {
                 if (failure)
                     failure(base::Error(kNetworkErrorText, reply.error().code()));
                 return;
             }
             // Any reply that arrives goes to success, even one that carries an error of the
             // service; the block has to judge "errno" itself.
             auto body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
             if (success)
                 success(body.dictionary());
         });
}

void PAQILoginManager::send(net::HttpRequest request,
                            std::function<void(const base::Result<net::HttpResponse>& reply)> handle) {
    // The request must not keep the manager alive. If the manager is gone when the reply comes,
    // the reply is dropped and no block runs.
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    PAQITransport::send(std::move(request), [weak, handle = std::move(handle)](base::Result<net::HttpResponse> reply) {
        if (auto self = weak.lock())
            self->deliver([reply = std::move(reply), handle] { handle(reply); });
    });
}

void PAQILoginManager::getWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                                        DataBlock success, ErrorBlock failure) {
    std::string url = interface;
    // An interface that already has a query is extended with "&": "/a?x=1" with y=2 becomes
    // "/a?x=1&y=2", while "/a" becomes "/a?y=2".
    if (params && !params->empty())
        url += (url.find('?') == std::string::npos ? "?" : "&") + PAQISignedForm::formText(*params);
    auto request = PAQITransport::request(url, "GET", kTimeout);
    request.connectAddress = connectAddressForURL(url);
    send(std::move(request),
         [success = std::move(success), failure = std::move(failure)](const base::Result<net::HttpResponse>& reply) {
             // An empty body counts as a network failure too, with code 0 since the transport has
             // no error to give.
             if (!reply.ok() || reply.value().body.empty()) {
                 if (failure)
                     failure(base::Error(kNetworkErrorText, reply.ok() ? 0 : reply.error().code()));
                 return;
             }
             if (success)
                 success(reply.value().body);
         });
}

std::shared_ptr<base::Dictionary> PAQILoginManager::parseUserInfo(const std::shared_ptr<base::Dictionary>& answer) {
    // Null comes back when the field is absent, cannot be deciphered or holds no JSON object.
    // Callers have to expect it: errorOfAnswer then falls back to the general server error.
    auto userinfo = PAQIDictionaryAddition::stringForKey(answer, "userinfo");
    if (!userinfo)
        return nullptr;
    auto clear = PAQIEncryptionHelper::sharedInstance()->AES128Decrypt(*userinfo);
    auto trimmed = clear ? trim4JSON(*clear) : std::nullopt;
    if (!trimmed)
        return nullptr;
    auto parsed = PAQIJSONUtility::objectFromJSONString(*trimmed);
    return parsed.dictionary();
}

base::Error PAQILoginManager::errorOfAnswer(int64_t code, const std::shared_ptr<base::Dictionary>& sdkSource) {
    auto sdk = sdkSource ? sdkSource->get("sdk") : base::Value();
    auto fields = sdk.dictionary();
    // The service's own code and text reach the host only when "action" is "msg". For code 5 with
    // that action and "msg" "busy" the error is "busy" with 5; with another action it is
    // kServerErrorText with -704, and the 5 is lost.
    if (fields && PAQIDictionaryAddition::stringForKey(*fields, "action") == "msg") {
        auto message = PAQIDictionaryAddition::stringForKey(*fields, "msg");
        return base::Error(message.value_or(kServerErrorText), code);
    }
    return base::Error(kServerErrorText, kServerError);
}

// Completing logins and counting failures.

bool PAQILoginManager::handleLoginFailure(const ErrorBlock& failure, const std::optional<base::Error>& error) {
    // The value before the increment is compared: the first three failures see 0, 1 and 2 and ask
    // for another attempt, the fourth sees 3 and is reported.
    unsigned counted = retriedTimes_++;
    if (counted != kMaxRetries)
        return false;
    // The state is cleared before failure runs, so that a block which starts a new login at once
    // finds a zero count and its new credentials are not wiped afterwards.
    resetLoginAdditionParams();
    forgetCredentials();
    if (failure)
        failure(error.value_or(base::Error(kServerErrorText, kServerError)));
    return true;
}

bool PAQILoginManager::handleLoginFailureForDelegateWithError(const std::optional<base::Error>& error) {
    // Counts on the same retriedTimes_ as handleLoginFailure, so the two must not serve different
    // operations at the same time.
    unsigned counted = retriedTimes_++;
    if (counted != kMaxRetries)
        return false;
    resetLoginAdditionParams();
    forgetCredentials();
    if (auto delegate = loginDelegate_.lock())
        delegate->paqiLoginManagerDidLoginFailed(error.value_or(base::Error(kServerErrorText, kServerError)));
    return true;
}

namespace {

// The login model of a deciphered answer with the host's application name.
std::optional<PAQILoginModel> completeModel(const std::shared_ptr<base::Dictionary>& info) {
    auto model = PAQILoginModel::initWithDictionary(info);
    if (!model || !model->isComplete())
        return std::nullopt;
    // The host's name replaces the one in the answer only when it is not empty.
    auto appName = PAQIMainManager::sharedManager()->appName();
    if (filled(appName))
        model->app = appName;
    return model;
}

void announce(const PAQILoginModel& model) {
    const auto& manager = PAQIMainManager::sharedManager();
    // Logins of quick users take the unshared way through the login service; other logins go
    // through the main manager.
    if (manager->quickUserLogin() || manager->quickUserSignUp())
        manager->loginService()->unsharedLoginWithLoginModel(model);
    else
        manager->loginWithLoginModel(model);
}

std::shared_ptr<base::Dictionary> actionInfoOf(const std::shared_ptr<base::Dictionary>& info) {
    // "logintype" stands in for an empty or absent "accounttype" and is stored under the latter
    // name. If a value is still lacking, null tells the caller to keep no record.
    auto accounttype = PAQIDictionaryAddition::stringForKey(info, "accounttype");
    if (!filled(accounttype))
        accounttype = PAQIDictionaryAddition::stringForKey(info, "logintype");
    auto ubi = PAQIDictionaryAddition::stringForKey(info, "ubi");
    auto uid = PAQIDictionaryAddition::stringForKey(info, "uid");
    if (!filled(accounttype) || !filled(ubi) || !filled(uid))
        return nullptr;
    return base::Dictionary::create({{"accounttype", *accounttype}, {"ubi", *ubi}, {"uid", *uid}});
}

} // namespace

bool PAQILoginManager::handleLoginSucceedInfo(const std::shared_ptr<base::Dictionary>& info, const ModelBlock& success,
                                              bool keepsActionRecord) {
    // An incomplete answer returns before anything is changed, so the credentials and the SMS flag
    // are still there for the next attempt.
    auto model = completeModel(info);
    if (!model)
        return false;
    // The host hears of the login before it is announced, and the flag is cleared so that this
    // happens for one login only.
    if (additionHandleForSMSLogin_) {
        const auto& manager = PAQIMainManager::sharedManager();
        auto delegate = manager->delegate();
        if (delegate && delegate->respondsToBeforeLoginSucceed())
            delegate->paqiManagerBeforeLoginSucceed(*manager, *model);
        additionHandleForSMSLogin_ = false;
    }
    // This has to come before forgetCredentials, since the record is built from username_ and
    // password_.
    if (keepsActionRecord) {
        if (auto action = actionInfoOf(info))
            saveLoginActionInfo(action);
    }
    forgetCredentials();
    announce(*model);
    if (success)
        success(*model);
    return true;
}

bool PAQILoginManager::handleLoginSucceedInfoForDelegate(const std::shared_ptr<base::Dictionary>& info) {
    auto model = completeModel(info);
    if (!model)
        return false;
    // Here the record is always tried, and the retry count is left for the caller to reset.
    if (auto action = actionInfoOf(info))
        saveLoginActionInfo(action);
    forgetCredentials();
    announce(*model);
    if (auto delegate = loginDelegate_.lock())
        delegate->paqiLoginManagerDidLoginSucceed(*model);
    return true;
}

void PAQILoginManager::saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info) {
    if (!info || !filled(username_) || !filled(password_))
        return;
    // The method is public and may be given any dictionary; the record below dereferences these
    // three values without a further check.
    for (const char* key : {"accounttype", "ubi", "uid"}) {
        if (!filled(PAQIDictionaryAddition::stringForKey(*info, key)))
            return;
    }
    // The password is stored reversed and then enciphered, under the action certificate and not
    // the login one. Reversing by composed sequences keeps an emoji with its modifier intact,
    // where reversing single units would break it.
    auto password = PAQIEncryptionHelper::sharedInstance()->encryptStringCert(
        reversedByComposedSequences(*password_), PAQISettings::string(PAQISettings::kActionCertKey));
    if (filled(password)) {
        auto record =
            base::Dictionary::create({{"accounttype", *PAQIDictionaryAddition::stringForKey(*info, "accounttype")},
                                      {"ubi", *PAQIDictionaryAddition::stringForKey(*info, "ubi")},
                                      {"uid", *PAQIDictionaryAddition::stringForKey(*info, "uid")},
                                      {"account", *username_},
                                      {"password", *password}});
        PAQILoginShareService::sharedInstance()->saveLoginActionInfo(record);
    }
    // Reached even when enciphering failed and no record was saved. The early returns above leave
    // the credentials in place.
    forgetCredentials();
}

// The shapes the operations share.

PAQILoginManager::ErrorBlock PAQILoginManager::retrying(ErrorBlock failure, VoidBlock again) {
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    return [weak, failure = std::move(failure), again = std::move(again)](base::Error error) {
        auto self = weak.lock();
        // handleLoginFailure must run exactly once for each failure because it counts. Once it has
        // reported the error itself, again must not run.
        if (self && !self->handleLoginFailure(failure, error))
            again();
    };
}

PAQILoginManager::AnswerBlock PAQILoginManager::loginAnswer(ModelBlock success, ErrorBlock failure, VoidBlock again,
                                                            bool keepsActionRecord) {
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    return [weak, success = std::move(success), failure = std::move(failure), again = std::move(again),
            keepsActionRecord](std::shared_ptr<base::Dictionary> answer) {
        auto self = weak.lock();
        if (!self)
            return;
        // Deciphered before the code is checked, because a refusal carries its message in the
        // private part as well.
        auto info = self->parseUserInfo(answer);
        int64_t code = errnoOf(answer);
        if (code == 0) {
            // The count is reset only after the success block has run. An answer with code 0 but
            // no complete login is treated like a lost connection and tried again.
            if (self->handleLoginSucceedInfo(info, success, keepsActionRecord))
                self->resetLoginAdditionParams();
            else if (!self->handleLoginFailure(failure, std::nullopt))
                again();
            return;
        }
        // A refusal is final: another attempt would send the same credentials, so it ends the
        // operation whatever the count.
        self->resetLoginAdditionParams();
        self->forgetCredentials();
        if (failure)
            failure(errorOfAnswer(code, info));
    };
}

// `sentText` is captured as a bare pointer and read when the answer arrives, so it must be a
// literal or other text that outlives the request.
void PAQILoginManager::requestCode(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                                   const char* sentText, VoidBlock again, AnswerBlock success, ErrorBlock failure) {
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    postWithInterface(
        url, params,
        [weak, sentText, success, failure](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            int64_t code = errnoOf(answer);
            // Any answer, even a refusal, ends the operation; only transport failures are counted
            // and repeated.
            self->resetLoginAdditionParams();
            if (code == 0) {
                if (success)
                    success(base::Dictionary::create({{"errCode", "0"}, {"errMsg", answerMessage(answer, sentText)}}));
            } else if (failure) {
                failure(errorOfAnswer(code, answer));
            }
        },
        retrying(failure, std::move(again)));
}

// Captcha pictures: the picture of the token the service gave, tried four
// times at most (the misses count on the operation's retries).

void PAQILoginManager::fetchCaptcha(std::function<void(std::shared_ptr<const ui::Image>)> deliverImage) {
    // Without a token there is nothing to ask for, and the null picture is delivered before this
    // method returns.
    if (!filled(captchaStr_)) {
        deliverImage(nullptr);
        return;
    }
    std::string url = PAQIInterfaceFactory::factory()->getCaptchaUrl + PAQIStringAdditions::urlEncode(*captchaStr_);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    // Serves both a failed request and a body that does not decode as a picture.
    auto missed = [weak, deliverImage] {
        auto self = weak.lock();
        if (!self)
            return;
        // The count may already be above zero: starting from 2, the first miss asks again and the
        // second delivers null. Only the count is reset then, while the account type and
        // credentials stay for the login that the picture belongs to.
        unsigned counted = self->retriedTimes_++;
        if (counted == kMaxRetries) {
            self->retriedTimes_ = 0;
            deliverImage(nullptr);
            return;
        }
        // The token is read again from captchaStr_, so a newer one set in the meantime is used.
        self->fetchCaptcha(deliverImage);
    };
    getWithInterface(
        url, nullptr,
        [weak, deliverImage, missed](base::Data body) {
            auto self = weak.lock();
            if (!self)
                return;
            auto image = ui::ImageDecoder::decode(body);
            if (!image) {
                missed();
                return;
            }
            self->retriedTimes_ = 0;
            deliverImage(image);
        },
        [missed](base::Error) { missed(); });
}
