#pragma once

#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/Date.h"
#include "platform/base/Error.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <optional>

// The base of request models: the operations every model answers and the
// fields a screen follows it by. It loads nothing itself; subclasses fill
// the operations in.
class MXPBaseModel {
public:
    using CompletionBlock = std::function<void()>;

    virtual ~MXPBaseModel() = default;

    // Start a load, cancel the one in flight, load again, return to the
    // first state; nothing in the base.
    virtual void load() {}
    virtual void cancel() {}
    virtual void refresh() {}
    virtual void reset() {}

    // Called by the subclass when a load ends.
    const CompletionBlock& completionBlock() const { return completionBlock_; }
    void setCompletionBlock(CompletionBlock block) { completionBlock_ = std::move(block); }
    // The last load's failure; nothing after a success.
    const std::optional<base::Error>& error() const { return error_; }
    void setError(std::optional<base::Error> error) { error_ = std::move(error); }
    // The state of the last call, whichever transport carried it.
    MXPServerAPI::State procState() const { return procState_; }
    void setProcState(MXPServerAPI::State state) { procState_ = state; }
    bool hasData() const { return hasData_; }
    void setHasData(bool hasData) { hasData_ = hasData; }
    bool isNeedCache() const { return isNeedCache_; }
    void setIsNeedCache(bool needCache) { isNeedCache_ = needCache; }

    const std::optional<base::Date>& updateTime() const { return updateTime_; }
    const std::optional<base::Date>& expireTime() const { return expireTime_; }
    // Keys that identify the model's data.
    const std::shared_ptr<base::Dictionary>& keys() const { return keys_; }

protected:
    MXPBaseModel() = default;

    void setUpdateTime(std::optional<base::Date> time) { updateTime_ = time; }
    void setExpireTime(std::optional<base::Date> time) { expireTime_ = time; }
    void setKeys(std::shared_ptr<base::Dictionary> keys) { keys_ = std::move(keys); }

private:
    CompletionBlock completionBlock_;
    std::optional<base::Error> error_;
    MXPServerAPI::State procState_ = MXPServerAPI::kIdle;
    bool hasData_ = false;
    bool isNeedCache_ = false;
    std::optional<base::Date> updateTime_;
    std::optional<base::Date> expireTime_;
    std::shared_ptr<base::Dictionary> keys_;
};
