/*
 * Keeps one process-wide WeChat API behind a mutex and fills an empty slot, on request, with one
 * that refuses each call.
 */
#include "paqi/plugins/PAQIWeiXinApi.h"

#include <mutex>

namespace {

// Never touches the delegate, so no onResp follows from it.
class AbsentWeiXinApi final : public PAQIWeiXinApi {
public:
    bool registerApp(const std::string&, const std::string&) override { return false; }
    bool sendAuthRequest(const std::string&, const std::string&) override { return false; }
    bool handleOpenURL(const std::string&, PAQIWeiXinApiDelegate&) override { return false; }
};

struct WeiXinSlot {
    std::mutex mutex;
    std::shared_ptr<PAQIWeiXinApi> api;
};

WeiXinSlot& weiXinSlot() {
    static auto* s = new WeiXinSlot();
    return *s;
}

} // namespace

std::shared_ptr<PAQIWeiXinApi> PAQIWeiXinApi::shared() {
    auto& s = weiXinSlot();
    std::lock_guard lock(s.mutex);
    if (!s.api)
        s.api = std::make_shared<AbsentWeiXinApi>();
    // The caller gets its own reference, so an API replaced meanwhile lives on until released.
    return s.api;
}

void PAQIWeiXinApi::setShared(std::shared_ptr<PAQIWeiXinApi> api) {
    auto& s = weiXinSlot();
    std::lock_guard lock(s.mutex);
    s.api = std::move(api);
}
