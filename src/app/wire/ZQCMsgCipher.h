#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <span>

// The packet cipher of the long connection, as the packet codec sees it. The
// IM transport installs its session-key cipher at start-up; without one every
// packet that must be encrypted fails to encode and every encrypted packet
// reads as nothing. Callable from any thread.
class ZQCMsgCipher {
public:
    virtual ~ZQCMsgCipher() = default;

    // Appends the cipher text of `plain` to `packet`; false (and `packet` as
    // it was) when there is no key yet.
    virtual bool encryptPacketBody(std::span<const uint8_t> plain, base::Data& packet) = 0;
    // Appends the plain text of `cipher` to `plain`; false (and `plain` as it
    // was) when there is no key yet or the length or padding is wrong.
    virtual bool decryptPacketBody(std::span<const uint8_t> cipher, base::Data& plain) = 0;

    // A cipher once installed lives as long as the process.
    static void install(std::shared_ptr<ZQCMsgCipher> cipher);
    // The installed cipher, or nullptr; read without a lock on every packet.
    static ZQCMsgCipher* current();
};
