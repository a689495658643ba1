/*
 * Keeps one process-wide table from model id to maker function. Each lookup runs the stored maker
 * again, so the maker decides whether callers share an instance.
 */
#include "app/imtransport/ZQCIMModelFactory.h"

#include "app/request/ZQCIMBaseModel.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<int32_t, ZQCIMModelFactory::Maker> makers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

bool ZQCIMModelFactory::isModelID(int32_t modelID) {
    return modelID == 1000 || (modelID >= 1002 && modelID <= 1010);
}

void ZQCIMModelFactory::registerModel(int32_t modelID, Maker maker) {
    if (!isModelID(modelID))
        return;
    std::lock_guard lock(registry().mutex);
    registry().makers[modelID] = std::move(maker);
}

std::shared_ptr<ZQCIMBaseModel> ZQCIMModelFactory::createModel(int32_t modelID) {
    Maker maker;
    {
        std::lock_guard lock(registry().mutex);
        auto found = registry().makers.find(modelID);
        if (found == registry().makers.end())
            return nullptr;
        // Copied so that the maker runs after the lock is released; a maker that itself registered
        // or created a model would otherwise lock this non-recursive mutex twice.
        maker = found->second;
    }
    return maker ? maker() : nullptr;
}

void ZQCIMModelFactory::resetForTesting() {
    std::lock_guard lock(registry().mutex);
    registry().makers.clear();
}
