#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>

// Fetches the statistics switches ("/c/s/logsync"). The request layer, above
// this area, provides it; the start-up root installs it into
// ZQCNewStatisticLogService.
class ZQCStatisticSwitchSource {
public:
    virtual ~ZQCStatisticSwitchSource() = default;
    // `done` hears once, on the main loop, the reply's dictionary, or
    // nothing when the fetch failed.
    virtual void fetchSwitches(std::function<void(std::shared_ptr<base::Dictionary> reply)> done) = 0;
};
