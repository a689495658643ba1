#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

class ZQCBaseModel;

// The long connection as the request models see it. The IM transport
// installs its message centre at start-up; without one every long-connection
// load goes over HTTP at once. Main thread only.
class ZQCMessageChannel {
public:
    virtual ~ZQCMessageChannel() = default;

    // Sends the model's request over the long connection, or has the model
    // send it over HTTP at once (answering false).
    virtual bool sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                             const base::Value& otherInfo) = 0;
    // Detaches `responder` from its pending requests.
    virtual void cancelMessages(const void* responder) = 0;

    static void install(std::shared_ptr<ZQCMessageChannel> channel);
    // The installed channel, or the one that sends everything over HTTP.
    static ZQCMessageChannel& current();
};
