#pragma once

#include <memory>

class ZQCIMChatInfo;

// Told when an open chat is dropped, so its memory can go with it.
class ZQCIMChatInfoDelegate {
public:
    virtual ~ZQCIMChatInfoDelegate() = default;

    virtual void handleChatInfoClean(const std::shared_ptr<ZQCIMChatInfo>& /*chatInfo*/) {}
};
