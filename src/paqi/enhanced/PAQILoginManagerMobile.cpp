// Login by mobile number and the dynamic password the service sends by SMS.
// This login keeps no name and password and saves no login action record.

#include "paqi/enhanced/PAQILoginManager.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/manager/PAQIInterfaceFactory.h"

namespace {

constexpr const char* kDynamicPasswordSent = "动态密码发送成功";

} // namespace

void PAQILoginManager::getDpassWithMobile(const std::string& mobile, AnswerBlock success, ErrorBlock failure) {
    // Refused before anything is sent; the retry count is not touched.
    if (mobile.empty()) {
        if (failure)
            failure(inputError("请输入手机号"));
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->dynamicPassUrl;
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("username", mobile);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    // Holds copies of the arguments, since it may run long after the caller has returned, and a
    // weak reference so that a waiting retry does not keep the manager alive. Each retry builds
    // the form from the start.
    auto again = [weak, mobile, success, failure] {
        if (auto self = weak.lock())
            self->getDpassWithMobile(mobile, success, failure);
    };
    requestCode(url, params, kDynamicPasswordSent, again, success, failure);
}

void PAQILoginManager::loginWithMobile(const std::string& mobile, const std::string& dpass, ModelBlock success,
                                       ErrorBlock failure) {
    if (mobile.empty() || dpass.empty()) {
        if (failure)
            failure(inputError(mobile.empty() ? "请输入手机号" : "请输入动态密码"));
        return;
    }
    // Makes handleLoginSucceedInfo call the host's delegate before the login is announced.
    additionHandleForSMSLogin_ = true;
    // A dynamic-password login must never pair this uid with the name and
    // password another login left behind.
    forgetCredentials();
    const std::string url = PAQIInterfaceFactory::factory()->reloginUrl;
    auto params = base::Dictionary::create();
    addBaseParamsWith(*params, url);
    params->set("isphone", "1");
    params->set("isdpass", "1");
    auto credentials = base::Dictionary::create({{"login_type", "3"}, {"username", mobile}, {"password", dpass}});
    // The number and dynamic password travel only inside this enciphered field. A failure here
    // ends the operation at once and is not counted as an attempt.
    auto userinfo = encryptCredentials(credentials);
    if (!userinfo) {
        if (failure)
            failure(base::Error(kEncryptionErrorText, kEncryptionError));
        return;
    }
    params->set("crypttype", "6");
    params->set("cert_id", "1");
    params->set("userinfo", *userinfo);
    std::weak_ptr<PAQILoginManager> weak = base::weakFrom(*this);
    auto again = [weak, mobile, dpass, success, failure] {
        if (auto self = weak.lock())
            self->loginWithMobile(mobile, dpass, success, failure);
    };
    // Incomplete answers and transport failures share one count: two of each end the login. The
    // false keeps handleLoginSucceedInfo from saving an action record.
    postWithInterface(url, params, loginAnswer(success, failure, again, false), retrying(failure, again));
}
