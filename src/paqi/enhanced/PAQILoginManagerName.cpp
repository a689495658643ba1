// Login by account name (a user name or a mobile number) and password: the
// delegate form with captchas, the account-type question and further steps,
// and the block form a relogin uses.

#include "paqi/enhanced/PAQILoginManager.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"

#include "mxp/core/MXPLog.h"

namespace {

// The code at which loginWithUsername asks the delegate for the account type instead of reporting
// a failure.
constexpr int64_t kConfirmAccountType = 18;

} // namespace

// Builds the request for the delegate form and the block form alike. The name and password travel
// only inside the encrypted userinfo; the other fields are plain. Returns null when the encryption
// gives nothing, so a caller has to check before posting.
std::shared_ptr<base::Dictionary> PAQILoginManager::configureLoginParamsWithUsername(const std::string& username,
                                                                                     const std::string& password,
                                                                                     const std::string& captcha) {
    const std::string url = PAQIInterfaceFactory::factory()->reloginUrl;
    auto userinfo = encryptCredentials(
        base::Dictionary::create({{"login_type", "3"}, {"username", username}, {"password", password}}));
    if (!userinfo)
        return nullptr;
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("crypttype", "6");
    params->set("cert_id", "1");
    // A typed captcha means something only together with the vcodestr of the picture it answers,
    // so the two are sent as a pair or not at all. A relogin passes an empty captcha and so sends
    // neither.
    if (!captcha.empty() && captchaStr_ && !captchaStr_->empty()) {
        params->set("verifycode", captcha);
        params->set("vcodestr", *captchaStr_);
    }
    // The account type decides one field: 1 sends isphone=1, 2 sends isphone=0, and 0 sends
    // loginmerge=true. With another value neither field is sent.
    if (accountType_ == 1)
        params->set("isphone", "1");
    else if (accountType_ == 2)
        params->set("isphone", "0");
    else if (accountType_ == 0)
        params->set("loginmerge", "true");
    if (PAQIMainManager::sharedManager()->quickUserLogin())
        params->set("quick_user", "1");
    params->set("userinfo", *userinfo);
    return params;
}

// Every outcome goes to the login delegate, so without one the request is not started. The
// delegate is held weakly and looked up again when the answer comes.
void PAQILoginManager::loginWithUsername(const std::string& username, const std::string& password,
                                         const std::string& captcha) {
    auto delegate = loginDelegate_.lock();
    if (!delegate) {
        MXP_WARNING(-1, "the delegate-form login needs a login delegate");
        return;
    }
    // Bad input also drops the credentials remembered from an earlier attempt. With both texts
    // empty, the user name is the one reported.
    if (username.empty() || password.empty()) {
        forgetCredentials();
        delegate->paqiLoginManagerDidLoginFailed(inputError(username.empty() ? "请输入帐号" : "请输入密码"));
        return;
    }
    username_ = username;
    password_ = password;
    auto params = configureLoginParamsWithUsername(username, password, captcha);
    if (!params) {
        forgetCredentials();
        delegate->paqiLoginManagerDidLoginFailed(base::Error(kEncryptionErrorText, kEncryptionError));
        return;
    }
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    // Repeats the whole login with the same arguments. The parameters are built and encrypted
    // anew, from the captcha string and account type in force at that moment.
    auto again = [weak, username, password, captcha] {
        if (auto self = weak.lock())
            self->loginWithUsername(username, password, captcha);
    };
    postWithInterface(
        PAQIInterfaceFactory::factory()->reloginUrl, params,
        [weak, again](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            auto info = self->parseUserInfo(answer);
            int64_t code = errnoOf(answer);
            if (code == 0) {
                // Code 0 alone is not enough: the login must also be accepted by the handler. If
                // it is not, the failure handler decides, and its false result means one more try.
                if (self->handleLoginSucceedInfoForDelegate(info))
                    self->resetLoginAdditionParams();
                else if (!self->handleLoginFailureForDelegateWithError(std::nullopt))
                    again();
                return;
            }
            auto delegate = self->loginDelegate_.lock();
            // The new captcha string is stored before the picture is fetched. The failure itself
            // is still reported further down, so the delegate can get both a captcha and an error.
            if (answerFlag(info, "needvcode")) {
                self->captchaStr_ = PAQIDictionaryAddition::stringForKey(info, "vcodestr");
                self->getCaptchaForLogin();
            }
            self->forgetCredentials();
            // Returns before resetLoginAdditionParams, so what that call resets stays in place for
            // the login that follows the user's choice.
            if (code == kConfirmAccountType) {
                if (delegate)
                    delegate->paqiLoginManagerNeedConfirmAccountTypeForLogin();
                return;
            }
            self->resetLoginAdditionParams();
            if (!delegate)
                return;
            auto sdk = info ? info->get("sdk") : base::Value();
            auto fields = sdk.dictionary();
            // An action of "url" sends the user on to a page instead of failing. A missing address
            // reaches the delegate as an empty string.
            if (fields && PAQIDictionaryAddition::stringForKey(*fields, "action") == "url")
                delegate->paqiLoginManagerNeedAdditionalActionForLogin(
                    PAQIDictionaryAddition::stringForKey(*fields, "url").value_or(""));
            else
                delegate->paqiLoginManagerDidLoginFailed(errorOfAnswer(code, info));
        },
        [weak, again](base::Error error) {
            auto self = weak.lock();
            if (self && !self->handleLoginFailureForDelegateWithError(error))
                again();
        });
}

void PAQILoginManager::getCaptchaForLogin() {
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    fetchCaptcha([weak](std::shared_ptr<const ui::Image> image) {
        auto self = weak.lock();
        if (!self)
            return;
        // The delegate is looked up when the picture arrives, so one that went away during the
        // fetch is not called.
        if (auto delegate = self->loginDelegate_.lock())
            delegate->paqiLoginManagerNeedCaptchaForLogin(image);
    });
}

// Sends the same request as loginWithUsername, but the outcome goes to the blocks, through
// loginAnswer and retrying. There is no captcha or account-type question here; an account type
// already set is still sent.
void PAQILoginManager::reloginWithUsername(const std::string& username, const std::string& password, ModelBlock success,
                                           ErrorBlock failure) {
    if (username.empty() || password.empty()) {
        forgetCredentials();
        if (failure)
            failure(inputError(username.empty() ? "请输入帐号" : "请输入密码"));
        return;
    }
    username_ = username;
    password_ = password;
    auto params = configureLoginParamsWithUsername(username, password, "");
    if (!params) {
        forgetCredentials();
        if (failure)
            failure(base::Error(kEncryptionErrorText, kEncryptionError));
        return;
    }
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, username, password, success, failure] {
        if (auto self = weak.lock())
            self->reloginWithUsername(username, password, success, failure);
    };
    postWithInterface(PAQIInterfaceFactory::factory()->reloginUrl, params, loginAnswer(success, failure, again, true),
                      retrying(failure, again));
}
