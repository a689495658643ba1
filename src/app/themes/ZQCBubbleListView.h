#pragma once

#include "platform/base/Singleton.h"

#include <memory>

// The post bubbles the user may post with: one shared list for every
// composer. So far it knows only whether a bubble is chosen; a change posts
// kSetBubbleNotification and composers update their bubble dots. Main thread.
class ZQCBubbleListView : public base::Singleton<ZQCBubbleListView> {
public:
    static constexpr const char* kGetBubbleNotification = "GetBubbleNotification";
    static constexpr const char* kSetBubbleNotification = "SetBubbleNotification";

    bool isUsingBubble() const { return isUsingBubble_; }
    void setIsUsingBubble(bool inUse);

private:
    friend class base::Singleton<ZQCBubbleListView>;
    ZQCBubbleListView() = default;

    bool isUsingBubble_ = false;
};
