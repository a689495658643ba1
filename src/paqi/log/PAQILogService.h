#pragma once

#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
}

// A few passport events as one statistics pixel each ("/v.gif" with the
// event in the query), sent one after another on the log queue; answers and
// failures are ignored. No ticket is ever part of an event.
class PAQILogService : public base::Singleton<PAQILogService> {
public:
    static constexpr double kTimeout = 60;
    static constexpr const char* kNames[] = {"pv_login", "num_login_va", "pv_slogin", "num_slogin_va",
                                             "pv_reg",   "num_reg_va",   "pv_qreg",   "num_qreg_va"};
    static constexpr const char* kSituations[] = {
        "/v2/paqi/login",        "/v2/paqi/login",        "/v2/paqi/getdpass",  "/v2/paqi/getdpass",
        "/v2/paqi/applyregcode", "/v2/paqi/applyregcode", "/v2/paqi/reg/quick", "/v2/paqi/reg/quick"};

    void silentLoginLog();
    // Items 0 to 7; others send nothing.
    void enhancedLogForItem(int item);
    void sendLogoutLog();
    static std::string queryFromDictionary(const base::Dictionary& params);
    static std::string uuid();

    // The parameters of each event (built where the operations build them).
    static std::shared_ptr<base::Dictionary> silentLoginParams();
    static std::shared_ptr<base::Dictionary> enhancedParams(int item);
    static std::shared_ptr<base::Dictionary> logoutParams();

private:
    friend class base::Singleton<PAQILogService>;
    PAQILogService();
    static void send(const std::shared_ptr<base::Dictionary>& params);

    std::shared_ptr<base::DispatchQueue> logQueue_;
};
