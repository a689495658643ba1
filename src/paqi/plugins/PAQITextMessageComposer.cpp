/*
 * Keeps one process-wide text-message composer behind a mutex; the first request, or the first
 * after a reset to null, creates the sandbox composer.
 */
#include "paqi/plugins/PAQITextMessageComposer.h"

#include "paqi/plugins/PAQISandboxTextMessageComposer.h"

#include <mutex>

namespace {

struct ComposerSlot {
    std::mutex mutex;
    std::shared_ptr<PAQITextMessageComposer> composer;
};

ComposerSlot& composerSlot() {
    // Never deleted, so code that runs during static destruction can still lock it.
    static auto* s = new ComposerSlot();
    return *s;
}

} // namespace

std::shared_ptr<PAQITextMessageComposer> PAQITextMessageComposer::shared() {
    auto& s = composerSlot();
    std::lock_guard lock(s.mutex);
    if (!s.composer)
        s.composer = std::make_shared<PAQISandboxTextMessageComposer>();
    return s.composer;
}

void PAQITextMessageComposer::setShared(std::shared_ptr<PAQITextMessageComposer> composer) {
    auto& s = composerSlot();
    std::lock_guard lock(s.mutex);
    s.composer = std::move(composer);
}
