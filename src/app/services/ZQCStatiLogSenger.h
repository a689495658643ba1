#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <functional>
#include <vector>

class ZQCServerAPI;

// The older statistics sender: a few statistics sent straight to the forum
// API, one call each, as some screens still do. Page views ("/c/s/pv") carry
// the framework's request statistics when it has any; the arrival of a push
// message is confirmed with "/c/m/check". Answers are not read. Main thread
// only.
class ZQCStatiLogSenger : public MXPSingleton<ZQCStatiLogSenger> {
public:
    static constexpr const char* kPageViewPath = "c/s/pv";
    static constexpr const char* kMessageCheckPath = "c/m/check";

    // One page view with the caller's parameters (texts); nothing without any.
    void sendLogStr(const std::shared_ptr<base::Dictionary>& params);
    // Confirms that the push message `messageId` arrived; nothing for an
    // empty id.
    void sendCMCheck(const std::string& messageId);

    // Calls still waiting for their answer.
    size_t pendingCount() const { return calls_.size(); }
    void resetForTesting() { calls_.clear(); }

private:
    friend class MXPSingleton<ZQCStatiLogSenger>;
    ZQCStatiLogSenger() = default;

    // Sends `params` to `path`; `ended` runs when the call ends, whatever
    // its outcome.
    void post(const char* path, std::shared_ptr<base::Dictionary> params, std::function<void()> ended);
    void forget(const ZQCServerAPI* call);

    // Each call lives until its answer.
    std::vector<std::shared_ptr<ZQCServerAPI>> calls_;
};
