#pragma once

#include "app/request/ZQCMessageChannel.h"
#include "app/request/ZQCMessageData.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

class ZQCBaseModel;

// The send side of the long connection. The long connection is not
// available in this build: every request model send goes straight to HTTP,
// and a command sent for a responder model is refused.
class ZQCMessageCenter : public MXPSingleton<ZQCMessageCenter>, public ZQCMessageChannel {
public:
    // Makes the centre the request models' long connection.
    static void install();

    bool sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                     const base::Value& otherInfo) override;
    // Sends a command whose answer goes to the responder model of `modelID`,
    // or to `sender` when that id has none. False when nothing was sent.
    bool sendMessage(int64_t cmd, int64_t modelID, const base::Value& input, const std::weak_ptr<void>& sender);
    void cancelMessages(const void* responder) override;

private:
    friend class MXPSingleton<ZQCMessageCenter>;
    ZQCMessageCenter() = default;
};
