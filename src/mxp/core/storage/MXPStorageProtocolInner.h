#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// A persistent engine of the key-value storage: it keeps the byte blocks it
// is given under their keys and knows nothing of what they hold. A missing
// key reads as nothing, without an error.
class MXPStorageProtocolInner {
public:
    virtual ~MXPStorageProtocolInner() = default;

    virtual bool existObjectForKey(const std::string& key) = 0;
    virtual base::Result<std::optional<base::Data>> loadObjectForKey(const std::string& key) = 0;
    // The block split in two: its first head.size() bytes into `head`, the
    // rest returned. Nothing when the key holds nothing or a block shorter
    // than the head. Engines that can read the two parts to their places
    // without a copy do; this one copies.
    virtual base::Result<std::optional<base::Data>> loadObjectAfterHead(const std::string& key,
                                                                        std::span<uint8_t> head) {
        BASE_TRY_ASSIGN(auto bytes, loadObjectForKey(key));
        if (!bytes || bytes->size() < head.size())
            return std::optional<base::Data>();
        std::copy(bytes->begin(), bytes->begin() + static_cast<ptrdiff_t>(head.size()), head.begin());
        bytes->erase(bytes->begin(), bytes->begin() + static_cast<ptrdiff_t>(head.size()));
        return bytes;
    }
    virtual base::Status saveObject(std::span<const uint8_t> bytes, const std::string& key) = 0;
    // Removing a key that holds nothing succeeds.
    virtual base::Status removeObjectForKey(const std::string& key) = 0;
};
