#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// The protobuf side of a command call: request dictionaries to message
// bytes and reply bytes to result dictionaries, through the command's
// transform (ZQCIDLTransformFactory).
class ZQCMsgDecodeAndEncode {
public:
    // The serialised request message of {"data": request dictionary};
    // nothing when the command has no transform or the message cannot be
    // built.
    static std::optional<base::Data> encodeMsg(const std::shared_ptr<base::Dictionary>& dic, int32_t requestCMD);
    // {"data": result item, "error": error record}; nothing when the command
    // has no transform or the bytes do not parse.
    static std::shared_ptr<base::Dictionary> decodeDataWith(std::span<const uint8_t> data, int32_t requestCMD);

    ZQCMsgDecodeAndEncode() = delete;
};
