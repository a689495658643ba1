#include "app/wire/ZQCMsgCipher.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::atomic<ZQCMsgCipher*>& installedPacketCipher() {
    static std::atomic<ZQCMsgCipher*> cipher{nullptr};
    return cipher;
}

// Every cipher ever installed, kept for the life of the process: a packet on
// another thread may still be using the one a re-install replaced. Only the
// session-key cipher is installed in practice.
std::mutex& keptCiphersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<ZQCMsgCipher>>& keptCiphers() {
    static auto* kept = new std::vector<std::shared_ptr<ZQCMsgCipher>>();
    return *kept;
}

} // namespace

void ZQCMsgCipher::install(std::shared_ptr<ZQCMsgCipher> cipher) {
    std::lock_guard lock(keptCiphersMutex());
    auto& kept = keptCiphers();
    if (cipher && std::find(kept.begin(), kept.end(), cipher) == kept.end())
        kept.push_back(cipher);
    installedPacketCipher().store(cipher.get(), std::memory_order_release);
}

ZQCMsgCipher* ZQCMsgCipher::current() {
    return installedPacketCipher().load(std::memory_order_acquire);
}
