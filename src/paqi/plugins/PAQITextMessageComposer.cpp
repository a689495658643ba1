#include "paqi/plugins/PAQITextMessageComposer.h"

#include <mutex>

namespace {

class AbsentComposer final : public PAQITextMessageComposer {
public:
    bool canSendText() const override { return false; }
    std::shared_ptr<ui::ViewController> composer(const std::string&, const std::vector<std::string>&,
                                                 std::function<void(int)>) override {
        return nullptr;
    }
};

struct ComposerSlot {
    std::mutex mutex;
    std::shared_ptr<PAQITextMessageComposer> composer;
};

ComposerSlot& composerSlot() {
    static auto* s = new ComposerSlot();
    return *s;
}

} // namespace

std::shared_ptr<PAQITextMessageComposer> PAQITextMessageComposer::shared() {
    auto& s = composerSlot();
    std::lock_guard lock(s.mutex);
    if (!s.composer)
        s.composer = std::make_shared<AbsentComposer>();
    return s.composer;
}

void PAQITextMessageComposer::setShared(std::shared_ptr<PAQITextMessageComposer> composer) {
    auto& s = composerSlot();
    std::lock_guard lock(s.mutex);
    s.composer = std::move(composer);
}
