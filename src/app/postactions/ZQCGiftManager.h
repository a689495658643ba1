#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <string>

// The gift list the gift screens show, and whether the server's is newer.
// Fetching it again waits for the gift switch, which is off. Main thread.
class ZQCGiftManager : public MXPSingleton<ZQCGiftManager> {
public:
    static constexpr const char* kCacheVersionKey = "giftCacheVersion";

    // True when the cached list's version is below `version`; a list that
    // is missing or has no version first counts as version "0".
    bool isNeedUpdateGift(const std::string& version);
    // Fetches the list again while the gift switch is on: it never is.
    void sendUpdateGiftMessage();

    // The cached list: its version and gifts.
    const std::shared_ptr<base::Dictionary>& giftCache() const { return giftCache_; }
    void setGiftCache(std::shared_ptr<base::Dictionary> cache) { giftCache_ = std::move(cache); }

private:
    friend class MXPSingleton<ZQCGiftManager>;
    ZQCGiftManager() = default;

    std::shared_ptr<base::Dictionary> giftCache_;
};
