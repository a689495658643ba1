#include "app/postactions/ZQCGiftManager.h"

#include "platform/base/StringNumbers.h"

bool ZQCGiftManager::isNeedUpdateGift(const std::string& version) {
    if (!giftCache_)
        giftCache_ = base::Dictionary::create();
    const auto* cached = giftCache_->find(kCacheVersionKey);
    if (!cached || !cached->string())
        giftCache_->set(kCacheVersionKey, "0");
    return base::longLongValue(giftCache_->get(kCacheVersionKey).stringOr()) < base::longLongValue(version);
}

void ZQCGiftManager::sendUpdateGiftMessage() {
    // The gift switch is fixed off, so the list is never fetched again.
}
