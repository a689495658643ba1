#pragma once

#include "app/request/ZQCBaseModel.h"
#include "app/telemetry/ZQCSendLogSender.h"

#include <functional>
#include <memory>

// Sends batches of real-time advert records ("/c/s/logtogether", 303101)
// over the long connection first and HTTP after; the answer carries only an
// error block. One send at a time.
class ZQCSendLogModel final : public ZQCBaseModel, public ZQCSendLogSender {
public:
    // Gives the advert log service a model of its own.
    static void install();

    bool sendLogWithAds(const std::shared_ptr<base::Array>& ads, std::function<void(bool success)> done) override;
};
