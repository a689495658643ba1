#include "app/wire/ZQCMsgCipher.h"

#include <mutex>

namespace {

std::mutex& packetCipherMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ZQCMsgCipher>& installedPacketCipher() {
    static std::shared_ptr<ZQCMsgCipher> cipher;
    return cipher;
}

} // namespace

void ZQCMsgCipher::install(std::shared_ptr<ZQCMsgCipher> cipher) {
    std::lock_guard lock(packetCipherMutex());
    installedPacketCipher() = std::move(cipher);
}

std::shared_ptr<ZQCMsgCipher> ZQCMsgCipher::current() {
    std::lock_guard lock(packetCipherMutex());
    return installedPacketCipher();
}
