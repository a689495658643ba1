#pragma once

#include "paqi/common/PAQIAnswerQueue.h"
#include "paqi/enhanced/PAQILoginManagerDelegate.h"
#include "paqi/model/PAQILoginModel.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"
#include "platform/net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

// The passport's native login: forms posted to the service's interfaces,
// credentials enciphered with the login certificate (settings), answers
// whose private part comes back under the process's AES key, a failed
// attempt tried again up to three times (the online service on its other
// addresses), and the login action record a later silent relogin replays.
//
// Operations run one after another from the main loop; their results
// arrive there. The name and password of an operation are kept only until
// it ends: a record never pairs a uid with credentials of another login.
class PAQILoginManager final : public base::SharedRoot, private base::Singleton<PAQILoginManager> {
public:
    using ModelBlock = std::function<void(PAQILoginModel model)>;
    using ErrorBlock = std::function<void(base::Error error)>;
    using AnswerBlock = std::function<void(std::shared_ptr<base::Dictionary> answer)>;
    using DataBlock = std::function<void(base::Data body)>;
    using CaptchaBlock = std::function<void(std::shared_ptr<const ui::Image> image)>;
    using VoidBlock = std::function<void()>;

    static constexpr int64_t kInputError = -701;
    static constexpr int64_t kEncryptionError = -702;
    static constexpr int64_t kServerError = -704;
    static constexpr int64_t kNoErrno = -700;
    static constexpr const char* kServerErrorText = "服务器异常，请重试";
    static constexpr const char* kEncryptionErrorText = "服务异常，请重试";
    static constexpr const char* kNetworkErrorText = "网络异常，请检查网络后重试";
    static constexpr int kMaxRetries = 3;
    static constexpr double kTimeout = 15;
    static constexpr double kPollDelay = 0.4;

    static const std::shared_ptr<PAQILoginManager>& sharedManager() {
        return base::Singleton<PAQILoginManager>::sharedInstance();
    }
    using base::Singleton<PAQILoginManager>::resetForTesting;

    std::shared_ptr<PAQILoginManagerDelegate> loginDelegate() const { return loginDelegate_.lock(); }
    void setLoginDelegate(std::weak_ptr<PAQILoginManagerDelegate> delegate) { loginDelegate_ = std::move(delegate); }
    const VoidBlock& switchToNativeInterfaceForLoginBlock() const { return switchToNativeInterfaceForLoginBlock_; }
    void setSwitchToNativeInterfaceForLoginBlock(VoidBlock block) {
        switchToNativeInterfaceForLoginBlock_ = std::move(block);
    }
    // 0 not known, 1 a mobile number, 2 not a mobile number.
    int accountType() const { return accountType_; }
    void setAccountType(int type) { accountType_ = type; }
    bool enableNoPwdRegister() const { return enableNoPwdRegister_; }
    void setEnableNoPwdRegister(bool enable) { enableNoPwdRegister_ = enable; }
    const std::optional<std::string>& captchaStr() const { return captchaStr_; }
    void setCaptchaStr(std::optional<std::string> token) { captchaStr_ = std::move(token); }
    unsigned retriedTimes() const { return retriedTimes_; }
    void setRetriedTimes(unsigned times) { retriedTimes_ = times; }
    bool shouldResetAccountType() const { return shouldResetAccountType_; }
    void setShouldResetAccountType(bool reset) { shouldResetAccountType_ = reset; }
    const std::vector<std::string>& ipArray() const { return ipArray_; }
    void setIpArray(std::vector<std::string> addresses) { ipArray_ = std::move(addresses); }
    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> name) { username_ = std::move(name); }
    bool hasPassword() const { return password_.has_value(); }
    void setPassword(std::optional<std::string> password) { password_ = std::move(password); }
    bool additionHandleForSMSLogin() const { return additionHandleForSMSLogin_; }
    void setAdditionHandleForSMSLogin(bool handle) { additionHandleForSMSLogin_ = handle; }
    double upwardRegisterTimeout() const { return upwardRegisterTimeout_; }
    const std::optional<std::string>& upwardRegisterSMS() const { return upwardRegisterSMS_; }

    // Drops the answers that arrived but were not handled yet.
    void cancenlAllRequest();
    // Answers that arrived and wait for their turn.
    size_t waitingAnswerCount() const { return waitingAnswers_.size(); }
    // Keeps the login action record of a login whose name and password this
    // manager holds (every completed login by name keeps one); then forgets
    // them.
    void saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info);

    // Transport.
    void postWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                           AnswerBlock success, ErrorBlock failure);
    void getWithInterface(const std::string& interface, const std::shared_ptr<base::Dictionary>& params,
                          DataBlock success, ErrorBlock failure);
    // The address an attempt connects to while retrying: the retry's index
    // in ipArray (the first past the end); nothing on the first attempt.
    std::optional<std::string> connectAddressForURL(const std::string& url) const;
    static std::string genSig(const base::Dictionary& params);
    void addBaseParamsWith(base::Dictionary& params, const std::string& interface);
    // The deciphered private part of an answer.
    std::shared_ptr<base::Dictionary> parseUserInfo(const std::shared_ptr<base::Dictionary>& answer);
    static std::optional<std::string> trim4JSON(std::string_view text);
    // Completes a login from a deciphered answer: false when it is not
    // complete (uid, ticket, display name).
    bool handleLoginSucceedInfo(const std::shared_ptr<base::Dictionary>& info, const ModelBlock& success,
                                bool keepsActionRecord = true);
    bool handleLoginSucceedInfoForDelegate(const std::shared_ptr<base::Dictionary>& info);
    // Counts a failed attempt: true when the failure was reported (the
    // fourth), false when the caller is to try again.
    bool handleLoginFailure(const ErrorBlock& failure, const std::optional<base::Error>& error);
    bool handleLoginFailureForDelegateWithError(const std::optional<base::Error>& error);
    void resetLoginAdditionParams();
    // The error an error answer stands for.
    static base::Error errorOfAnswer(int64_t code, const std::shared_ptr<base::Dictionary>& sdkSource);
    static std::string generateUUID();
    // The "msg" of an answer's "sdk" object, or `fallback` without one.
    static std::string answerMessage(const std::shared_ptr<base::Dictionary>& answer, const char* fallback);
    // A flag of a deciphered answer ("needvcode").
    static bool answerFlag(const std::shared_ptr<base::Dictionary>& info, const char* key);
    static int64_t errnoOf(const std::shared_ptr<base::Dictionary>& answer);
    // The credentials with the process key under "key", enciphered with the
    // login certificate; nothing when they cannot be.
    std::optional<std::string> encryptCredentials(const std::shared_ptr<base::Dictionary>& credentials);

    // Login by name and password.
    void loginWithUsername(const std::string& username, const std::string& password, const std::string& captcha);
    void reloginWithUsername(const std::string& username, const std::string& password, ModelBlock success,
                             ErrorBlock failure);
    void getCaptchaForLogin();
    std::shared_ptr<base::Dictionary> configureLoginParamsWithUsername(const std::string& username,
                                                                       const std::string& password,
                                                                       const std::string& captcha);

    // Login by mobile number and dynamic password.
    void getDpassWithMobile(const std::string& mobile, AnswerBlock success, ErrorBlock failure);
    void loginWithMobile(const std::string& mobile, const std::string& dpass, ModelBlock success, ErrorBlock failure);

    // Registration.
    void getVerifyCodeForRegisterWithMobile(const std::string& mobile, AnswerBlock success, ErrorBlock failure);
    void registerWithMobile(const std::string& mobile, const std::string& password, const std::string& verifyCode,
                            ModelBlock success, ErrorBlock failure);
    void quickRegisterWithUsername(const std::string& username, const std::string& password, const std::string& captcha,
                                   CaptchaBlock needCaptcha, ModelBlock success, ErrorBlock failure);
    void getCaptchaForQuickUser(CaptchaBlock needCaptcha);
    std::string getUpwardSMSContentForRegister();
    // Polls until the SMS registered its account, the service refuses three
    // times, or the time-out passes, whatever the service answers.
    void registerBySendSMS(const std::string& sms, double timeout, ModelBlock success, ErrorBlock failure);
    void registerBySendSMS(const std::string& sms, ModelBlock success, ErrorBlock failure);
    void startCheckUpwardRegister();

private:
    friend class base::Singleton<PAQILoginManager>;
    static std::shared_ptr<PAQILoginManager> makeSharedInstance();
    PAQILoginManager();

    void deliver(std::function<void()> delivery);
    // Sends a request; `handle` gets its reply on a later turn of the main
    // loop, unless the answers were cancelled first.
    void send(net::HttpRequest request, std::function<void(const base::Result<net::HttpResponse>& reply)> handle);
    // A transport failure counts as a failed attempt: `again` runs the
    // operation once more until the fourth, which `failure` hears of.
    ErrorBlock retrying(ErrorBlock failure, VoidBlock again);
    // The answer of a login form in the block form: a complete login
    // succeeds, an incomplete one counts as a failed attempt, a refusal ends
    // the operation with the service's error.
    AnswerBlock loginAnswer(ModelBlock success, ErrorBlock failure, VoidBlock again, bool keepsActionRecord);
    // Asks the service to send a code by SMS; success hears
    // {"errCode": "0", "errMsg": the service's message or `sentText`}.
    void requestCode(const std::string& url, const std::shared_ptr<base::Dictionary>& params, const char* sentText,
                     VoidBlock again, AnswerBlock success, ErrorBlock failure);
    void fetchCaptcha(std::function<void(std::shared_ptr<const ui::Image>)> deliver);
    void onUpwardFailure(const base::Error& error);
    // Forgets the credentials of an operation that ended without a login.
    void forgetCredentials();
    static base::Error inputError(const char* text);

    std::weak_ptr<PAQILoginManagerDelegate> loginDelegate_;
    VoidBlock switchToNativeInterfaceForLoginBlock_;
    int accountType_ = 0;
    bool enableNoPwdRegister_ = false;
    std::optional<std::string> captchaStr_;
    unsigned retriedTimes_ = 0;
    bool shouldResetAccountType_ = false;
    std::vector<std::string> ipArray_;
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    double startCheckingDate_ = 0;
    double upwardRegisterTimeout_ = 0;
    std::optional<std::string> upwardRegisterSMS_;
    ModelBlock upwardRegisterSucceedBlock_;
    ErrorBlock upwardRegisterFailedBlock_;
    bool additionHandleForSMSLogin_ = false;
    PAQIAnswerQueue waitingAnswers_;
};
