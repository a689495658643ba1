/*
 * Passes a login found in a page through the verifier and tells the application the verdict, by
 * notification and through the login manager's delegate, both for acceptance and refusal.
 */
#include "paqi/bridge/PAQIPageLogin.h"

#include "paqi/common/PAQINotifications.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/service/PAQILoginVerifier.h"

#include "platform/base/NotificationCenter.h"

namespace PAQIPageLogin {

namespace {

constexpr const char* kRefusedText = "登录信息校验失败";
constexpr int64_t kRefusedCode = 500;

} // namespace

const char* notificationName() {
    const auto& manager = PAQIMainManager::sharedManager();
    return manager->quickUserLogin() || manager->quickUserSignUp() ? kUnsharedLoginSucceedNotification
                                                                   : kLoginSucceedNotification;
}

void report(const PAQITOLoginModel& model, const char* name, std::function<void()> accepted) {
    // The callback holds its own copies of the model and of accepted, so it may run after report
    // has returned. The name is kept as a bare pointer and must outlive the check, as a string
    // constant does.
    PAQILoginVerifier::verify(model, [model, name, accepted = std::move(accepted)](bool ok) {
        // Looked up when the verdict arrives, so the delegate set at that moment is the one told.
        auto delegate = PAQILoginManager::sharedManager()->loginDelegate();
        if (!ok) {
            if (delegate)
                delegate->paqiLoginManagerDidLoginFailed(base::Error(kRefusedText, kRefusedCode));
            base::NotificationCenter::defaultCenter().post(kLoginFailNotification);
            return;
        }
        base::NotificationCenter::defaultCenter().post(name, std::make_shared<PAQITOLoginModel>(model));
        if (accepted)
            accepted();
        if (auto login = PAQILoginModel::initWithDictionary(model.toDictionary()); delegate && login)
            delegate->paqiLoginManagerDidLoginSucceed(*login);
    });
}

} // namespace PAQIPageLogin
