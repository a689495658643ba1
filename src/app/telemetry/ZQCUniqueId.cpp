/*
 * Counts log ids up under a lock and writes each new one to a file-only cache before returning it,
 * which lets the next launch go on from there.
 */
#include "app/telemetry/ZQCUniqueId.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

ZQCUniqueId::ZQCUniqueId() {
    load();
}

ZQCUniqueId::~ZQCUniqueId() = default;

void ZQCUniqueId::load() {
    cache_ = std::make_unique<MXPCache>(kNameSpace, kMXPCacheFileOnly);
    const auto stored = cache_->objectForKey(kKey);
    mId_ = stored.isString() ? base::integerValue(*stored.string()) : 0;
}

int32_t ZQCUniqueId::getId() {
    std::lock_guard guard(lock_);
    // With nothing stored, 0 becomes 1,000,000 and the first id handed out is 1,000,001.
    if (mId_ <= kFirstId - 1)
        mId_ = kFirstId;
    ++mId_;
    if (mId_ > kLastId)
        mId_ = kFirstId;
    cache_->setObj(base::Value(base::format("%d", mId_)), kKey);
    return mId_;
}

void ZQCUniqueId::resetForTesting() {
    std::lock_guard guard(lock_);
    load();
}
