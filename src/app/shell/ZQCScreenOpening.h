#pragma once

#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>

// Opening screens from the shell: a screen command on the message bus, and
// the log line for a screen this program does not have yet (nothing opens
// in its place).
namespace ZQCScreenOpening {

inline void send(int64_t cmd, const std::shared_ptr<base::Object>& config) {
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(cmd, base::Value(config)));
}

inline std::shared_ptr<MXPResponsedMessage> run(int64_t cmd, const std::shared_ptr<base::Object>& config) {
    return MXPMessageManager::sharedInstance()->runTask(
        std::make_shared<MXPCustomRequestMessage>(cmd, base::Value(config)));
}

inline void logNotBuilt(const char* what) {
    MXP_INFO("%s: not built yet; nothing opens", what);
}

} // namespace ZQCScreenOpening
