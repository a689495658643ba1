#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// The conversion of one command's messages: a request dictionary to the
// bytes of the command's request message, and reply bytes to a result
// dictionary {"data": result item, "error": error record with "errorNum"
// and "errorMsg"}. A transform is made for one call and dropped after it.
class ZQCIDLTransform {
public:
    virtual ~ZQCIDLTransform() = default;

    // Nothing when the message cannot be built or serialised.
    virtual std::optional<base::Data> getProtoBufDataWithDic(const std::shared_ptr<base::Dictionary>& dic) = 0;
    // Nothing when the bytes do not parse.
    virtual std::shared_ptr<base::Dictionary> getMessageWithData(std::span<const uint8_t> data) = 0;
};
