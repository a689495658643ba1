#pragma once

#include "app/request/ZQCMessageData.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPCache;

// Base of the models that work only over the long connection: a model id,
// the answer hook and a cache namespace named after the class.
class ZQCIMBaseModel : public base::SharedRoot {
public:
    ZQCIMBaseModel();
    explicit ZQCIMBaseModel(int64_t modelID);
    virtual ~ZQCIMBaseModel();

    int64_t modelID() const { return modelID_; }

    // The answer of a command, or its send failure; main thread.
    virtual void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    // The model's cache, namespace the class name, files only.
    MXPCache& mxpCache();
    void setMxpCache(std::unique_ptr<MXPCache> cache);
    void setCacheItems(const base::Value& value, const std::string& key);
    base::Value getItemsFromCache(const std::string& key);

private:
    int64_t modelID_ = 0;
    std::unique_ptr<MXPCache> mxpCache_;
};
