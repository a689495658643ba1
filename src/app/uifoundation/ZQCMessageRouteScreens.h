#pragma once

#include <cstdint>

// What the screens that a tapped status-bar message leads to answer when the
// shell finds them on top: the chat screens and the chat list (of the
// conversations area) and the reply and mention notices.

// A one-to-one chat screen.
class ZQCIMUserChatScreen {
public:
    virtual ~ZQCIMUserChatScreen() = default;
};

// The list of the user's chats.
class ZQCChatMessageListScreen {
public:
    virtual ~ZQCChatMessageListScreen() = default;
    // Forgets the list it holds and loads it again.
    virtual void refreshData() = 0;
};

// A screen of lists the shell switches between: the notices (0 replies, 1
// mentions) and the messages (0 the conversations).
class ZQCListTypeScreen {
public:
    virtual ~ZQCListTypeScreen() = default;
    // Shows `list`, reloading it first when `refresh` is set.
    virtual void changeType(int64_t list, bool refresh) = 0;
};

// The reply and mention notices.
class ZQCNewNotifyScreen : public ZQCListTypeScreen {};
