#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The gift sends recorded in the application database
// ("zq_gift_send_state"), keyed by their series id.
class ZQCGiftStateDBService {
public:
    // Send states.
    static constexpr int32_t kSending = 1;
    static constexpr int32_t kFailed = 2;

    // The rows still sending, of every account.
    static std::vector<std::shared_ptr<base::Dictionary>> findInSending();
    // Sets the state of the send (inserting a row for an unknown id); the
    // time is stamped now when asked. False for an empty id or a failed write.
    static bool updateState(const std::string& seriseId, int32_t status, bool isUpdateTime);
};
