#pragma once

#include "app/request/ZQCMessageData.h"

#include <cstdint>
#include <memory>
#include <string>

// One request of the long connection with the queue's bookkeeping. Changed
// only on the IM queue.
struct ZQCIMMessage {
    std::shared_ptr<ZQCMessageData> item;
    // Seconds an answer may take once written.
    int32_t timeoutSeconds = 45;
    // Tries, the first write included.
    int32_t maxRetry = 3;
    // Unix seconds: the last write plus timeoutSeconds.
    double expireTime = 0;
    int32_t currentRetry = 0;
    // Passes spent at the head of the write queue behind an unanswered
    // online request.
    int32_t noConnectionRetry = 0;
    // 1 for the online request, 2 for the others; lower goes first.
    int32_t messagePriority = 2;
    // 0 until the first write, kept across retries. Numbers run through the
    // 32-bit unsigned range and skip 0.
    uint32_t sequence = 0;
    // Unix seconds the packet was handed to the socket.
    double requestTime = 0;
    // An answer, failure or time-out report is on its way: later steps skip it.
    bool isHandling = false;
    // Upper-case hex MD5 of the device identifier.
    std::string cuid;
};
