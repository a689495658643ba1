#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// Whether a forum request model's command may use the long connection, from
// the synchronised transport settings and the per-command failure table
// "zqc_shortCon_to_longCon" of the application database. Main thread.
class ZQCTransportChoice {
public:
    struct Choice {
        bool useSocket = false;
        std::shared_ptr<base::Dictionary> logDict;
        // Seconds, at least 1.
        int64_t timeOut = 0;
    };

    // `otherInfo` may carry the log dictionary and a time-out under the
    // message centre's keys.
    static Choice choose(int32_t cmd, const base::Value& otherInfo);
    // A socket failure (-1 or -2) of the command; an answer that reached its
    // model. Both leave a command the black list names as text alone.
    static void countFailure(int32_t cmd);
    static void resetFailures(int32_t cmd);

    ZQCTransportChoice() = delete;
};
