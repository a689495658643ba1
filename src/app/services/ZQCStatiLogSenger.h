#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <functional>
#include <vector>

class ZQCServerAPI;
struct ZQCMessageData;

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

    // Records a page view of entering a chat for the next upload; nothing
    // without parameters or with an empty key, and a key once only.
    void sendEnterGroupPV(const std::shared_ptr<base::Dictionary>& params, const std::string& pvKey);
    const std::vector<std::shared_ptr<base::Dictionary>>& enterGroupPVs() const { return enterGroupPVs_; }

    // Tells the service that an official forum's message reached the user:
    // the log command 104001 over the long connection; nothing for an empty id.
    static constexpr int64_t kLogStatCommand = 104001;
    void sendOfficalForumArriveLogWithUserID(const std::string& userId);
    // The log's answer carries nothing to read.
    void handleMessage(const std::shared_ptr<ZQCMessageData>&) {}

    // Calls still waiting for their answer.
    size_t pendingCount() const { return calls_.size(); }
    void resetForTesting() {
        calls_.clear();
        enterGroupPVs_.clear();
        enterGroupPVKeys_.clear();
    }

private:
    friend class MXPSingleton<ZQCStatiLogSenger>;
    ZQCStatiLogSenger() = default;

    // Sends `params` to `path`; `ended` runs when the call ends, whatever
    // its outcome.
    void post(const char* path, std::shared_ptr<base::Dictionary> params, std::function<void()> ended);
    void forget(const ZQCServerAPI* call);

    // Each call lives until its answer.
    std::vector<std::shared_ptr<ZQCServerAPI>> calls_;
    std::vector<std::shared_ptr<base::Dictionary>> enterGroupPVs_;
    std::set<std::string> enterGroupPVKeys_;
};
