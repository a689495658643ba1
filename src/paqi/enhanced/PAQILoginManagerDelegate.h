#pragma once

#include "paqi/model/PAQILoginModel.h"

#include "platform/base/Error.h"

#include <memory>
#include <string>

namespace ui {
class Image;
}

// Hears the native login of PAQILoginManager and the logins the passport's
// web pages make.
class PAQILoginManagerDelegate {
public:
    virtual ~PAQILoginManagerDelegate() = default;
    virtual void paqiLoginManagerDidLoginSucceed(const PAQILoginModel& /*model*/) {}
    virtual void paqiLoginManagerDidLoginFailed(const base::Error& /*error*/) {}
    // Nothing when no picture could be had.
    virtual void paqiLoginManagerNeedCaptchaForLogin(const std::shared_ptr<const ui::Image>& /*image*/) {}
    // The name reads as a mobile number and as a user name: the host asks
    // which it is and logs in again with accountType set.
    virtual void paqiLoginManagerNeedConfirmAccountTypeForLogin() {}
    virtual void paqiLoginManagerNeedAdditionalActionForLogin(const std::string& /*url*/) {}
};
