#pragma once

#include "paqi/model/PAQILoginModel.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>

class PAQIMainManager;

// The host's side of the passport: every login, failed login, user-name
// filling, registration, login through an outside service and logout the
// library reports. A notification without a login gives the host none.
class PAQIMainManagerDelegate {
public:
    virtual ~PAQIMainManagerDelegate() = default;
    virtual void paqiManagerDidLoginSucceed(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) = 0;
    virtual void paqiManagerDidLoginFail(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) = 0;
    virtual void paqiManagerDidFillUnameSucceed(PAQIMainManager& manager,
                                                const std::optional<PAQILoginModel>& model) = 0;
    virtual void paqiManagerDidRegistVerified(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) = 0;
    virtual void paqiManagerDidOauthLoginSucceed(PAQIMainManager& manager,
                                                 const std::optional<PAQILoginModel>& model) = 0;
    virtual void paqiManagerDidLogOut(PAQIMainManager& manager, const std::optional<PAQILoginModel>& model) = 0;

    // A login the maker's other applications shared was taken over; the
    // options hold "sourceAppName" (nothing without a name).
    virtual bool respondsToSilenceLoginSucceed() const { return false; }
    virtual void paqiManagerSilenceLoginSucceedWithOptions(PAQIMainManager& /*manager*/,
                                                           const std::shared_ptr<base::Dictionary>& /*options*/) {}
    // A native login is about to be reported.
    virtual bool respondsToBeforeLoginSucceed() const { return false; }
    virtual void paqiManagerBeforeLoginSucceed(PAQIMainManager& /*manager*/, const PAQILoginModel& /*model*/) {}
};
