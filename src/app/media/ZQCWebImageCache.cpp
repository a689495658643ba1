/*
 * Keeps picture records in a memory cache and a disk cache under the same keys. Stores through
 * storeRecord fill memory first and the disk on request, while lookups copy a disk hit back into
 * memory so that the next one can be answered without reading the file. Both levels hand back
 * generic values, which are checked to be picture records before use.
 */
#include "app/media/ZQCWebImageCache.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/ui/Hardware.h"
#include "platform/base/ClassInfo.h"

namespace {

std::shared_ptr<ZQCImageData> recordOf(const base::Value& value) {
    // An empty value or an object of another class gives null, so callers treat it as a miss.
    return std::dynamic_pointer_cast<ZQCImageData>(value.object());
}

} // namespace

ZQCWebImageCache::ZQCWebImageCache(const std::string& memoryNameSpace, const std::string& diskNameSpace)
    : memory_(std::make_unique<MXPCache>(memoryNameSpace, kMXPCacheMemoryOnly)),
      disk_(std::make_unique<MXPCache>(diskNameSpace, kMXPCacheFileOnly)) {
    // Disk records are archives of this class, read back by its name.
    base::ClassRegistry::add<ZQCImageData>();
    // Performance class 0 gets the limit of 1,000,000; every other class gets 500,000.
    memory_->setMemoryTotalCost(Hardware::performace() == 0 ? kMemoryCostLimit : kSlowDeviceMemoryCostLimit);
}

ZQCWebImageCache::~ZQCWebImageCache() = default;

std::shared_ptr<ZQCWebImageCache> ZQCWebImageCache::initWithNameSpace(const std::string& name) {
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<ZQCWebImageCache>(new ZQCWebImageCache(name + "_memory", name + "_disk"));
}

void ZQCWebImageCache::setMaxCacheTime(uint64_t seconds) {
    disk_->setDiskExpiredTime(seconds);
}

void ZQCWebImageCache::storeImage(std::shared_ptr<const ui::Image> image, ZQCImageData::Bytes data,
                                  const std::string& key, bool toDisk, std::optional<std::string> contentType) {
    if (key.empty() || (!image && !data))
        return;
    // The length is taken before the data is moved into the record. A picture without data is
    // stored with length 0.
    const uint64_t length = data ? data->size() : 0;
    storeRecord(ZQCImageData::create(std::move(image), std::move(data), std::move(contentType), length), key, toDisk);
}

void ZQCWebImageCache::storeImage(std::shared_ptr<const ui::Image> image, const std::string& key, bool toDisk) {
    storeImage(std::move(image), nullptr, key, toDisk);
}

void ZQCWebImageCache::storeImageOnlyToDisk(std::shared_ptr<const ui::Image> image, ZQCImageData::Bytes data,
                                            const std::string& key, bool onlyToDisk) {
    if (key.empty() || !data || !onlyToDisk)
        return;
    const uint64_t length = data->size();
    // Memory is left alone, so imageFromKey goes on answering with a record already held there
    // under this key.
    disk_->setObj(ZQCImageData::create(std::move(image), std::move(data), ZQCImageData::kJpegContentType, length), key);
}

void ZQCWebImageCache::storeRecord(const std::shared_ptr<ZQCImageData>& record, const std::string& key, bool toDisk) {
    if (!record || key.empty())
        return;
    keepInMemory(record, key);
    if (toDisk)
        disk_->setObj(record, key);
}

void ZQCWebImageCache::keepInMemory(const std::shared_ptr<ZQCImageData>& record, const std::string& key) {
    // The cost passed here is what counts towards the memory limit set in the constructor.
    memory_->setObj(record, key, record->memoryCost());
}

std::shared_ptr<ZQCImageData> ZQCWebImageCache::imageFromKey(const std::string& key, bool fromDisk) {
    if (key.empty())
        return nullptr;
    if (auto hit = recordOf(memory_->objectForKeyOnlyInMemory(key)))
        return hit;
    return fromDisk ? findDisk(key) : nullptr;
}

std::shared_ptr<ZQCImageData> ZQCWebImageCache::imageFromKeyOnlyFromDisk(const std::string& key, bool onlyFromDisk) {
    return onlyFromDisk ? findDisk(key) : nullptr;
}

std::shared_ptr<ZQCImageData> ZQCWebImageCache::findDisk(const std::string& key) {
    if (key.empty())
        return nullptr;
    auto record = recordOf(disk_->objectForKey(key));
    if (record)
        keepInMemory(record, key);
    return record;
}

void ZQCWebImageCache::queryDiskCacheForkey(const std::string& key, QueryBlock block) {
    if (!block)
        return;
    // An empty key is answered at once as not found, so the caller still gets its callback.
    if (key.empty()) {
        block(false, kNotFound, key, nullptr);
        return;
    }
    if (auto hit = recordOf(memory_->objectForKeyOnlyInMemory(key))) {
        block(true, kMemory, key, std::move(hit));
        return;
    }
    // The cache may be gone by the time the file is read; the answer still
    // reaches the caller.
    std::weak_ptr<ZQCWebImageCache> weak = base::weakFrom(*this);
    // The key is captured by value because the caller's string may be gone when the read ends. The
    // success flag is ignored: only a value that is a picture record counts as found.
    disk_->objectForKey(key, [weak, key, block = std::move(block)](bool, base::Value object) {
        auto record = recordOf(object);
        if (auto self = weak.lock(); self && record)
            self->keepInMemory(record, key);
        // Worked out before the call, because the record is moved away in the same argument list.
        const bool found = record != nullptr;
        block(found, found ? kDisk : kNotFound, key, std::move(record));
    });
}

void ZQCWebImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
    // With fromDisk false the file stays, and a later lookup that includes the disk brings the
    // record back into memory.
    if (fromDisk)
        disk_->removeObjcetForKey(key);
    memory_->removeObjcetForKey(key);
}

void ZQCWebImageCache::clearMemory() {
    memory_->removeAllInMemory();
}

void ZQCWebImageCache::clearDisk() {
    // Records still in memory keep answering lookups until clearMemory is called or they are
    // evicted.
    disk_->removeAllInDisk();
}
