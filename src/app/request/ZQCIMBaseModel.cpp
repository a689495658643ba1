/*
 * Gives long-connection models a default answer hook that does nothing and a cache that is made on
 * first use. The item helpers go through mxpCache(), so either of them may create the cache.
 */
#include "app/request/ZQCIMBaseModel.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/TypeName.h"

// Defined here, where MXPCache is a complete type, because the unique_ptr member needs that to
// destroy it.
ZQCIMBaseModel::ZQCIMBaseModel() = default;

ZQCIMBaseModel::ZQCIMBaseModel(int64_t modelID) : modelID_(modelID) {
}

ZQCIMBaseModel::~ZQCIMBaseModel() = default;

void ZQCIMBaseModel::handleMessage(const std::shared_ptr<ZQCMessageData>&) {
}

MXPCache& ZQCIMBaseModel::mxpCache() {
    // typeid gives the dynamic type, so each subclass gets its own namespace. Inside a base
    // constructor it would still name the base.
    if (!mxpCache_)
        mxpCache_ = std::make_unique<MXPCache>(base::typeName(typeid(*this)), kMXPCacheFileOnly);
    return *mxpCache_;
}

void ZQCIMBaseModel::setMxpCache(std::unique_ptr<MXPCache> cache) {
    // Setting null makes the next mxpCache() call create a default cache again.
    mxpCache_ = std::move(cache);
}

void ZQCIMBaseModel::setCacheItems(const base::Value& value, const std::string& key) {
    mxpCache().setObj(value, key);
}

base::Value ZQCIMBaseModel::getItemsFromCache(const std::string& key) {
    return mxpCache().objectForKey(key);
}
