#include "app/items/ZQCItemMediaSupport.h"

#include <mutex>

namespace {

class NoMediaSupport final : public ZQCItemMediaSupport {
public:
    bool canShowXiaoYing() const override { return false; }
    std::optional<std::string> getImageServiceUrlWithGifFirstImage(const std::optional<std::string>&, int32_t,
                                                                   int32_t) const override {
        return std::nullopt;
    }
};

// Items ask from the parse queues while the start-up root installs on the
// main thread.
std::mutex& itemMediaSupportLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const ZQCItemMediaSupport>& installedItemMediaSupport() {
    static std::shared_ptr<const ZQCItemMediaSupport> support;
    return support;
}

} // namespace

void ZQCItemMediaSupport::install(std::shared_ptr<const ZQCItemMediaSupport> support) {
    std::lock_guard guard(itemMediaSupportLock());
    installedItemMediaSupport() = std::move(support);
}

std::shared_ptr<const ZQCItemMediaSupport> ZQCItemMediaSupport::current() {
    {
        std::lock_guard guard(itemMediaSupportLock());
        if (installedItemMediaSupport())
            return installedItemMediaSupport();
    }
    static const auto none = std::make_shared<const NoMediaSupport>();
    return none;
}
