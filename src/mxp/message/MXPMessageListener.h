#pragma once

#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <utility>

// A subscriber to the answers of one command (an exact match: 0 is an
// ordinary command here). The bus keeps the listener until it is removed;
// its block should hold its owner weakly, or the owner lives as long.
class MXPMessageListener : public base::Object {
public:
    MXPMessageListener() = default;
    MXPMessageListener(int64_t cmd, MXPResponsedMessageBlock onCallback)
        : cmd(cmd), onCallback(std::move(onCallback)) {}

    int64_t cmd = 0;
    // Ascending priority; among equal priorities the one added first is
    // called first.
    int64_t priority = 0;
    // The owner's tag, for MXPMessageManager::removeListenerByTag().
    int64_t tag = 0;
    MXPResponsedMessageBlock onCallback;

    BASE_OBJECT(MXPMessageListener, base::Object, cmd, priority, tag)
};

// The listener the application makes.
class MXPCustomMessageListener : public MXPMessageListener {
public:
    using MXPMessageListener::MXPMessageListener;

    BASE_OBJECT(MXPCustomMessageListener, MXPMessageListener)
};
