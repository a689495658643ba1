#pragma once

#include "app/request/ZQCMessageData.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

class ZQCBaseModel;

// The send side of the long connection as the request models see it. The
// long connection is not available in this build: every request model send
// goes straight to HTTP, and a command sent for a responder model is refused.
class ZQCMessageCenter : public MXPSingleton<ZQCMessageCenter> {
public:
    // Sends the model's request over the long connection, or has the model
    // send it over HTTP at once (answering false).
    bool sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                     const base::Value& otherInfo);
    // Sends a command whose answer goes to the responder model of `modelID`,
    // or to `sender` when that id has none. False when nothing was sent.
    bool sendMessage(int64_t cmd, int64_t modelID, const base::Value& input, const std::weak_ptr<void>& sender);
    // Detaches `responder` from its pending requests.
    void cancelMessages(const void* responder);

private:
    friend class MXPSingleton<ZQCMessageCenter>;
    ZQCMessageCenter() = default;
};
