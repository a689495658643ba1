// The account settings' two forum-API calls. They live here, above the
// request layer, which itself reads the account.

#include "app/account/ZQCAccountSettings.h"

#include "app/request/ZQCServerAPI.h"
#include "app/services/ZQCApnsPushManager.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace {

// Logout calls run to their end on their own: nothing waits for them.
std::vector<std::shared_ptr<ZQCServerAPI>>& pendingLogoutCalls() {
    static auto* calls = new std::vector<std::shared_ptr<ZQCServerAPI>>;
    return *calls;
}

} // namespace

void ZQCAccountSettings::fetchZQSWithUId(const std::optional<std::string>& uid,
                                         const std::optional<std::string>& nxuss) {
    const auto generation = ++tokenGeneration_;
    // Replacing the call object ends a fetch still running.
    tokenCall_.reset();
    if (!uid || uid->empty() || !nxuss || nxuss->empty()) {
        // Nothing to ask the service with: a failure, and nothing sent.
        base::NotificationCenter::defaultCenter().post(kFetchZqsInfoFailedNotification);
        return;
    }
    tokenCall_ = ZQCServerAPI::create();
    std::weak_ptr<ZQCAccountSettings> weak = sharedSettings();
    tokenCall_->accessAPI(kTokenPath, base::Dictionary::create({{"NXUSS", *nxuss}}),
                          [weak, generation, uid](MXPServerAPI& call) {
                              if (auto self = weak.lock())
                                  self->onZQSFetched(generation, uid, call.state(), call.parsedData());
                          });
}

void ZQCAccountSettings::serverLogout(const std::optional<std::string>& nxuss) {
    auto params = base::Dictionary::create({{"NXUSS_LOGOUT", nxuss.value_or("")}});
    if (const auto& token = ZQCApnsPushManager::sharedZQCApnsPushManager()->apnsToken(); token && !token->empty())
        params->set("token", *token);
    auto call = ZQCServerAPI::create();
    pendingLogoutCalls().push_back(call);
    call->accessAPI(kLogoutPath, params, [raw = call.get()](MXPServerAPI&) {
        // Released after its block has returned.
        base::DispatchQueue::main()->async([raw] {
            auto& calls = pendingLogoutCalls();
            calls.erase(
                std::remove_if(calls.begin(), calls.end(), [raw](const auto& each) { return each.get() == raw; }),
                calls.end());
        });
    });
}
