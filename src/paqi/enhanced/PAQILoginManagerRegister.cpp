// Registration: by mobile number with a verify code, quick registration with
// a user name, and by an upward SMS the user sends, polled until the service
// has it. Each logs the new account in at once.

#include "paqi/enhanced/PAQILoginManager.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"

namespace {

constexpr const char* kVerifyCodeSent = "激活码发送成功";
constexpr const char* kQuickSignUpOff = "未开启快推用户注册，请参考[PAQIMainManager sharedManager].quickUserSignUp属性";
constexpr const char* kSmsNotReceived = "没有收到你的短信，请重试";
// The key under which quickRegisterWithUsername hands over the suggested user names in the error's
// userInfo.
constexpr const char* kRecoverySuggestionKey = "NSLocalizedRecoverySuggestion";
// onUpwardFailure treats this code as a reason to go on polling and not as a refusal.
constexpr int64_t kSmsNotYetReceived = 7;

// True when the answer's sdk part has the action "msg". A null source or a missing sdk dictionary
// gives false, so after a true result the source is known not to be null.
bool hasMessageAction(const std::shared_ptr<base::Dictionary>& source) {
    auto sdk = source ? source->get("sdk") : base::Value();
    auto fields = sdk.dictionary();
    return fields && PAQIDictionaryAddition::stringForKey(*fields, "action") == "msg";
}

double now() {
    // Uptime and not calendar time, because the polling measures an elapsed span that a change of
    // the device's clock must not stretch or cut short.
    return base::Clock::current().uptime();
}

} // namespace

// Needs only the number; requestCode posts it and reports the outcome. No credentials are stored
// at this step.
void PAQILoginManager::getVerifyCodeForRegisterWithMobile(const std::string& mobile, AnswerBlock success,
                                                          ErrorBlock failure) {
    if (mobile.empty()) {
        if (failure)
            failure(inputError("请输入手机号"));
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->applyRegCodeUrl;
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("phonenum", mobile);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, mobile, success, failure] {
        if (auto self = weak.lock())
            self->getVerifyCodeForRegisterWithMobile(mobile, success, failure);
    };
    requestCode(url, params, kVerifyCodeSent, again, success, failure);
}

// The last step of the mobile registration, with the code that getVerifyCodeForRegisterWithMobile
// asked for. The answer is handled as a login, through loginAnswer.
void PAQILoginManager::registerWithMobile(const std::string& mobile, const std::string& password,
                                          const std::string& verifyCode, ModelBlock success, ErrorBlock failure) {
    // The first missing item is the one reported, in the order number, password, code. With
    // enableNoPwdRegister_ on, an empty password passes, so a number with neither password nor
    // code is told about the code.
    const char* missing = mobile.empty()                              ? "请输入手机号"
                          : password.empty() && !enableNoPwdRegister_ ? "请输入密码"
                          : verifyCode.empty()                        ? "请输入激活码"
                                                                      : nullptr;
    if (missing) {
        forgetCredentials();
        if (failure)
            failure(inputError(missing));
        return;
    }
    // The mobile number serves as the remembered user name of the new account.
    username_ = mobile;
    password_ = password;
    const std::string url = PAQIInterfaceFactory::factory()->phoneRegVerifyUrl;
    auto credentials = base::Dictionary::create({{"login_type", "3"}, {"phonenum", mobile}});
    // Without a password the encrypted part carries the number alone, and nopsw=1 below says so in
    // the plain part. The two tests of enableNoPwdRegister_ have to agree.
    if (!enableNoPwdRegister_)
        credentials->set("passwd", password);
    auto userinfo = encryptCredentials(credentials);
    if (!userinfo) {
        forgetCredentials();
        if (failure)
            failure(base::Error(kEncryptionErrorText, kEncryptionError));
        return;
    }
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("smscode", verifyCode);
    params->set("crypttype", "6");
    params->set("cert_id", "1");
    if (enableNoPwdRegister_)
        params->set("nopsw", "1");
    params->set("userinfo", *userinfo);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, mobile, password, verifyCode, success, failure] {
        if (auto self = weak.lock())
            self->registerWithMobile(mobile, password, verifyCode, success, failure);
    };
    postWithInterface(url, params, loginAnswer(success, failure, again, true), retrying(failure, again));
}

// Unlike the mobile form it handles the answer itself, because a refusal may bring a captcha to
// show or a list of user names to suggest.
void PAQILoginManager::quickRegisterWithUsername(const std::string& username, const std::string& password,
                                                 const std::string& captcha, CaptchaBlock needCaptcha,
                                                 ModelBlock success, ErrorBlock failure) {
    // The host must have turned this on in the main manager. The refusal comes before the
    // credentials are touched, so remembered ones stay as they were.
    if (!PAQIMainManager::sharedManager()->quickUserSignUp()) {
        MXP_WARNING(-1, "%@", std::string(kQuickSignUpOff));
        if (failure)
            failure(inputError(kQuickSignUpOff));
        return;
    }
    if (username.empty() || password.empty()) {
        forgetCredentials();
        if (failure)
            failure(inputError(username.empty() ? "请输入用户名" : "请输入密码"));
        return;
    }
    username_ = username;
    password_ = password;
    const std::string url = PAQIInterfaceFactory::factory()->regQuickUrl;
    auto userinfo = encryptCredentials(
        base::Dictionary::create({{"login_type", "3"}, {"username", username}, {"loginpass", password}}));
    if (!userinfo) {
        forgetCredentials();
        if (failure)
            failure(base::Error(kEncryptionErrorText, kEncryptionError));
        return;
    }
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    // The captcha goes out only with the string of the picture it belongs to, which an earlier
    // refusal left in captchaStr_.
    if (!captcha.empty() && captchaStr_ && !captchaStr_->empty()) {
        params->set("verifycode", captcha);
        params->set("vcodestr", *captchaStr_);
    }
    params->set("crypttype", "6");
    params->set("cert_id", "1");
    params->set("userinfo", *userinfo);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, username, password, captcha, needCaptcha, success, failure] {
        if (auto self = weak.lock())
            self->quickRegisterWithUsername(username, password, captcha, needCaptcha, success, failure);
    };
    postWithInterface(
        url, params,
        [weak, again, needCaptcha, success, failure](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            auto info = self->parseUserInfo(answer);
            int64_t code = errnoOf(answer);
            if (code == 0) {
                // A code of 0 whose login is not accepted goes to the failure handler without an
                // error; when that returns false, the registration is sent again.
                if (self->handleLoginSucceedInfo(info, success))
                    self->resetLoginAdditionParams();
                else if (!self->handleLoginFailure(failure, std::nullopt))
                    again();
                return;
            }
            // The string is stored first, then the picture is fetched for it. The failure block is
            // called as well, so the caller gets the refusal and, later, the picture.
            if (answerFlag(info, "needvcode")) {
                self->captchaStr_ = PAQIDictionaryAddition::stringForKey(info, "vcodestr");
                self->getCaptchaForQuickUser(needCaptcha);
            }
            self->resetLoginAdditionParams();
            self->forgetCredentials();
            if (!failure)
                return;
            // Only an answer marked "msg" has its own error passed on; the rest become the general
            // server error. The test also covers a null info, which the lines below rely on.
            if (!hasMessageAction(info)) {
                failure(base::Error(kServerErrorText, kServerError));
                return;
            }
            std::shared_ptr<base::Dictionary> userInfo;
            auto names = info->get("suggnames");
            // Suggestions are attached only when they come as an array; otherwise the error's
            // userInfo stays null.
            if (names.isArray())
                userInfo = base::Dictionary::create({{kRecoverySuggestionKey, names}});
            base::Error refused = errorOfAnswer(code, info);
            // Rebuilds the error with the same domain and code, only to add the suggestions.
            failure(base::Error(refused.domain(), refused.code(), userInfo));
        },
        retrying(failure, again));
}

// Without a block to receive the picture nothing is fetched. The callback does not use the
// manager, so it needs no weak pointer.
void PAQILoginManager::getCaptchaForQuickUser(CaptchaBlock needCaptcha) {
    if (!needCaptcha)
        return;
    fetchCaptcha([needCaptcha](std::shared_ptr<const ui::Image> image) { needCaptcha(image); });
}

// Gives a UUID, a hyphen, the current time and a fixed ending. Each call makes a different text,
// so the caller must keep the one the user sends and pass that same text to registerBySendSMS.
std::string PAQILoginManager::getUpwardSMSContentForRegister() {
    return generateUUID() + "-" + base::Value(base::Clock::current().unixTime()).description() + ",发送即可注册";
}

// Starts the polling. Its state lives in members, so there is one polling at a time: a second call
// replaces the text, the time-out and the blocks of the first. A time-out of 0 is accepted and
// still sends one request.
void PAQILoginManager::registerBySendSMS(const std::string& sms, double timeout, ModelBlock success,
                                         ErrorBlock failure) {
    if (sms.empty() || timeout < 0) {
        if (failure)
            failure(inputError(sms.empty() ? "短信内容不能为空" : "超时时间不能小于0"));
        return;
    }
    // The time-out counts from here and not from each request, so slow answers use it up too.
    startCheckingDate_ = now();
    upwardRegisterSMS_ = sms;
    upwardRegisterTimeout_ = timeout;
    upwardRegisterSucceedBlock_ = std::move(success);
    upwardRegisterFailedBlock_ = std::move(failure);
    startCheckUpwardRegister();
}

// One round of the polling, run at the start and again after each delay. The blocks are read from
// the members when the answer arrives, not captured at the start.
void PAQILoginManager::startCheckUpwardRegister() {
    if (!upwardRegisterSMS_)
        return;
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    registerBySendSMS(
        *upwardRegisterSMS_,
        [weak](PAQILoginModel model) {
            auto self = weak.lock();
            if (self && self->upwardRegisterSucceedBlock_)
                self->upwardRegisterSucceedBlock_(std::move(model));
        },
        [weak](base::Error error) {
            if (auto self = weak.lock())
                self->onUpwardFailure(error);
        });
}

// Decides after each failed round whether to wait and ask again or to give up. With a time-out of
// 60, a "not yet" after 59 seconds leads to another round, and one after 61 seconds ends the
// polling.
void PAQILoginManager::onUpwardFailure(const base::Error& error) {
    // Whatever the service answers, the polling ends at its time-out.
    const bool timedOut = now() - startCheckingDate_ > upwardRegisterTimeout_;
    // "Not yet" is the expected answer while the message is on its way, so the retry limit does
    // not apply to it.
    const bool notYet = error.code() == kSmsNotYetReceived;
    if (timedOut || (!notYet && retriedTimes_ == kMaxRetries)) {
        resetLoginAdditionParams();
        // At the time-out a "not yet" becomes a text the user can act on; other errors pass
        // through unchanged.
        if (upwardRegisterFailedBlock_)
            upwardRegisterFailedBlock_(notYet ? base::Error(kSmsNotReceived, kSmsNotYetReceived) : error);
        return;
    }
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    // Waits between rounds without blocking. The weak pointer lets the polling end by itself once
    // the manager is gone.
    base::RunLoop::main().performAfter(kPollDelay, [weak] {
        if (auto self = weak.lock())
            self->startCheckUpwardRegister();
    });
}

// Asks the service once whether the SMS has arrived. Waiting and repeating are left to the timed
// form, which passes onUpwardFailure in as the failure block.
void PAQILoginManager::registerBySendSMS(const std::string& sms, ModelBlock success, ErrorBlock failure) {
    if (sms.empty()) {
        if (failure)
            failure(inputError("短信内容不能为空"));
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->smsGetLoginUrl;
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("sms", sms);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, sms, success, failure] {
        if (auto self = weak.lock())
            self->registerBySendSMS(sms, success, failure);
    };
    postWithInterface(
        url, params,
        [weak, again, success, failure](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            int64_t code = errnoOf(answer);
            if (code == 0) {
                // The login is read from the answer itself, without parseUserInfo as in the quick
                // registration.
                if (self->handleLoginSucceedInfo(answer, success, false))
                    self->resetLoginAdditionParams();
                else if (!self->handleLoginFailure(failure, std::nullopt))
                    again();
                return;
            }
            if (hasMessageAction(answer)) {
                self->resetLoginAdditionParams();
            } else {
                // The count must be raised before the failure block runs, because onUpwardFailure
                // compares it with the limit.
                ++self->retriedTimes_;
            }
            if (failure)
                failure(errorOfAnswer(code, answer));
        },
        [weak, failure](base::Error error) {
            auto self = weak.lock();
            if (!self)
                return;
            // A transport error is counted here and not repeated at once; the next round comes
            // only after the polling delay.
            ++self->retriedTimes_;
            if (failure)
                failure(error);
        });
}
