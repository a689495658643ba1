#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>

// Sends a batch of real-time advert records ("/c/s/logtogether"). The
// request layer, above this area, provides it; the start-up root installs it
// into ZQCSendLogService.
class ZQCSendLogSender {
public:
    virtual ~ZQCSendLogSender() = default;
    // Starts sending `ads` (dictionaries of text) and answers true, or answers
    // false when a send is still under way and this one is skipped. `done`
    // hears once, on the main loop, whether a started send succeeded.
    virtual bool sendLogWithAds(const std::shared_ptr<base::Array>& ads, std::function<void(bool success)> done) = 0;
};
