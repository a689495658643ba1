#pragma once

// What every open chat screen is, so that screens below the chat screens can
// find them on a navigation stack (dissolving a group takes them all off).
class ZQCIMChatScreen {
public:
    virtual ~ZQCIMChatScreen() = default;
};
