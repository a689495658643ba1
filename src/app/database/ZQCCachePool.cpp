/*
 * Holds pictures in maps by key and decides which ones to drop when the picture pool grows too
 * large. Each store records a time and each lookup adds to a read count; drainCachePool() weighs
 * the two against limits that tighten with every pass. ZQCMemoryCache sends each call to one of
 * its two pools by type. There is no locking here, so callers must keep concurrent use apart.
 */
#include "app/database/ZQCCachePool.h"

#include "platform/base/Clock.h"

namespace {

constexpr unsigned kImagePool = 0;
constexpr unsigned kNetImagePool = 1;
// The age limit of pass r is 300 - 60 r seconds; from pass 5 on, none.
constexpr double kFirstAgeLimit = 300;
constexpr double kAgeStep = 60;

} // namespace

void ZQCCachePool::setObject(const Object& object, const std::string& key) {
    double now = base::Clock::current().unixTime();
    // The check comes before the store, so the new picture cannot be drained by its own arrival.
    // With 100 entries a store makes 101; the next one finds 101, drains to 20 or fewer, then adds
    // its own.
    if (type_ == kImagePool && objects_.size() > kDrainAbove)
        drainCachePool();
    if (object && (type_ == kImagePool || type_ == kNetImagePool))
        objects_[key] = object;
    dates_[key] = now;
}

ZQCCachePool::Object ZQCCachePool::objectForKey(const std::string& key) {
    // Misses count as well, so a key asked for before it was stored starts with those reads in its
    // favour.
    ++hits_[key];
    auto found = objects_.find(key);
    return found == objects_.end() ? nullptr : found->second;
}

void ZQCCachePool::removeObjectForKey(const std::string& key) {
    // The three maps are cleared together; a count left behind would shield the key from draining
    // if it were stored again.
    objects_.erase(key);
    hits_.erase(key);
    dates_.erase(key);
}

void ZQCCachePool::removeObjectForKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        removeObjectForKey(key);
}

void ZQCCachePool::drainCachePool() {
    if (type_ == kNetImagePool) {
        clearCachePool();
        return;
    }
    if (type_ != kImagePool)
        return;
    double now = base::Clock::current().unixTime();
    // Every stored key takes part (one never read counts as read zero times),
    // and by pass r every key read at most r + 1 times goes: the passes end.
    for (int pass = 0; objects_.size() > kDrainTo; ++pass) {
        // A key read 4 times and stored 200 s ago stays at limits 300 and 240, then goes in pass
        // 2, where the limit is 180. Stored 10 s ago, it goes in pass 3, where up to 4 reads are
        // too few.
        double ageLimit = kFirstAgeLimit - kAgeStep * pass;
        // Keys are collected first because erasing from the map inside the loop would invalidate
        // its iterator. A pass removes every match, so it can end well below 20, even at zero.
        std::vector<std::string> drained;
        for (const auto& [key, object] : objects_) {
            auto hit = hits_.find(key);
            int32_t reads = hit == hits_.end() ? 0 : hit->second;
            auto date = dates_.find(key);
            double stored = date == dates_.end() ? 0 : date->second;
            if (reads <= pass + 1 || (ageLimit >= 1 && now - stored > ageLimit))
                drained.push_back(key);
        }
        removeObjectForKeys(drained);
    }
}

void ZQCCachePool::clearCachePool() {
    objects_.clear();
    hits_.clear();
    dates_.clear();
}

void ZQCCachePool::clearAllCachePools() {
    clearCachePool();
}

// A type other than 0 or 1 is dropped without notice, and a lookup with it gives null.
void ZQCMemoryCache::setObject(const ZQCCachePool::Object& object, const std::string& key, unsigned type) {
    if (type == kImagePool)
        imageCachePool_.setObject(object, key);
    else if (type == kNetImagePool)
        netImageCachePool_.setObject(object, key);
}

ZQCCachePool::Object ZQCMemoryCache::objectForKey(const std::string& key, unsigned type) {
    if (type == kImagePool)
        return imageCachePool_.objectForKey(key);
    if (type == kNetImagePool)
        return netImageCachePool_.objectForKey(key);
    return nullptr;
}

void ZQCMemoryCache::removeObjectForKey(const std::string& key, unsigned type) {
    if (type == kImagePool)
        imageCachePool_.removeObjectForKey(key);
    else if (type == kNetImagePool)
        netImageCachePool_.removeObjectForKey(key);
}

void ZQCMemoryCache::removeAllObjects() {
    imageCachePool_.clearAllCachePools();
    netImageCachePool_.clearAllCachePools();
}

void ZQCMemoryCache::removeAllObjectsWithCacheType(unsigned) {
    imageCachePool_.clearCachePool();
}
