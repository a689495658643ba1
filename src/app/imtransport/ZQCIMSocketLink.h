#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The one WebSocket of the long connection as the request queue uses it. The
// socket service implements it and posts itself, as a
// std::shared_ptr<ZQCIMSocketLink>, with "kZQCIMConnectionSuccessNotification"
// on every open. Called from the main thread and the IM queue.
class ZQCIMSocketLink {
public:
    // The socket service's reported states.
    static constexpr int32_t kConnecting = 0;
    static constexpr int32_t kOpen = 1;
    static constexpr int32_t kClosed = 2;
    static constexpr int32_t kClosing = 3;

    virtual ~ZQCIMSocketLink() = default;

    virtual int32_t socketConnectState() = 0;
    // One packet, one binary message; nothing while connecting.
    virtual void sendContent(const base::Data& packet) = 0;
    virtual void closeConnect() = 0;
    // The "Seq-Id" of the current socket's handshake reply, "0" without one.
    virtual std::string seqId() = 0;
};

// What the request queue asks of its neighbours. Each one left empty takes
// its default: no socket (every request waits for the retry service), the
// online session's state, the reachability service's status, an active
// application, and a session key made and wrapped by ZQCRandomChainGenerate.
struct ZQCIMQueueLinks {
    std::shared_ptr<ZQCIMSocketLink> socket;
    // The retry service's start (ZQCSocketRetryService).
    std::function<void()> startRetry;
    std::function<bool()> isOnline;
    // 0 no network, 1 Wi-Fi, 2 mobile.
    std::function<int32_t()> netStatus;
    // The application delegate's isActiveStatus.
    std::function<bool()> isActive;
    // A new session key, re-keying the packet cipher, wrapped for the online
    // request; called on the IM queue as each online request is written.
    std::function<base::Data()> makeSessionKey;
};
