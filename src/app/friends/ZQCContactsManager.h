#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

namespace base {
class Notification;
}

// Keeps the stored contacts in step with friendships changed anywhere: an
// accepted friend request ("ZQCAgreeNewFriendNotification", object the
// ZQCMyFriendItem) writes the friend's row, a deleted friend
// ("ZQCDeleteFriendNotification", object the user id) removes it. Made when
// the tab bar loads, it lives for the process. Main thread only.
class ZQCContactsManager final : public MXPSingleton<ZQCContactsManager>, public base::SharedRoot {
public:
    static constexpr const char* kAgreeNewFriendNotification = "ZQCAgreeNewFriendNotification";
    static constexpr const char* kDeleteFriendNotification = "ZQCDeleteFriendNotification";

    // Starts following the friendship notices; later calls change nothing.
    void start();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCContactsManager>;
    ZQCContactsManager() = default;

    void agreeNewFriend(const base::Notification& notification);
    void deleteUserFromContacts(const base::Notification& notification);

    bool started_ = false;
};
