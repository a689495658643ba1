#include "app/wire/ZQCIDLTransformFactory.h"

#include "app/wire/ZQCIDLTransform.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<int32_t, ZQCIDLTransformFactory::Maker> makers;
};

Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

} // namespace

std::shared_ptr<ZQCIDLTransform> ZQCIDLTransformFactory::createIDLTransFormWith(int32_t cmd) {
    Maker maker;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto found = r.makers.find(cmd);
        if (found == r.makers.end())
            return nullptr;
        maker = found->second;
    }
    return maker();
}

void ZQCIDLTransformFactory::registerTransform(int32_t cmd, Maker maker) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.makers[cmd] = std::move(maker);
}

void ZQCIDLTransformFactory::unregisterTransform(int32_t cmd) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.makers.erase(cmd);
}
