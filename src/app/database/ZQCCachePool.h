#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

// Objects (pictures) in memory by key, with the time of each store and the
// number of reads of each key. The picture pool (type 0) drains itself when
// a store finds more than 100 entries: keys read rarely and stored long ago
// go first, pass by pass, until at most 20 remain. The network picture pool
// (type 1) is unbounded and drains by emptying.
class ZQCCachePool {
public:
    using Object = std::shared_ptr<const ui::Image>;
    static constexpr size_t kDrainAbove = 100;
    static constexpr size_t kDrainTo = 20;

    explicit ZQCCachePool(unsigned type) : type_(type) {}

    unsigned cachePooltype() const { return type_; }
    void setObject(const Object& object, const std::string& key);
    // Counts a read, stored or not.
    Object objectForKey(const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKeys(const std::vector<std::string>& keys);
    void drainCachePool();
    void clearCachePool();
    void clearAllCachePools();
    size_t count() const { return objects_.size(); }

private:
    unsigned type_;
    std::map<std::string, Object> objects_;
    std::map<std::string, double> dates_;
    std::map<std::string, int32_t> hits_;
};

// The memory level: a picture pool and a network picture pool.
class ZQCMemoryCache {
public:
    void setObject(const ZQCCachePool::Object& object, const std::string& key, unsigned type);
    ZQCCachePool::Object objectForKey(const std::string& key, unsigned type);
    void removeObjectForKey(const std::string& key, unsigned type);
    void removeAllObjects();
    void removeAllObjectsWithCacheType(unsigned type);
    ZQCCachePool& imageCachePool() { return imageCachePool_; }
    ZQCCachePool& netImageCachePool() { return netImageCachePool_; }

private:
    ZQCCachePool imageCachePool_{0};
    ZQCCachePool netImageCachePool_{1};
};
