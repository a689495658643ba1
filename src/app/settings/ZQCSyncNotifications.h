#pragma once

// Notifications of the settings sync, posted on the default centre.

// A sync reply was handled and stored; nothing attached.
inline constexpr const char* kSyncSettiongsChangeNotification = "kSyncSettiongsChangeNotification";
// A newer version was recorded, or its settings badge is still unseen.
inline constexpr const char* kZQCSettingUpdateNoticeNotification = "kZQCSettingUpdateNoticeNotification";
// The offered version must be installed: object the download address,
// user info "forceUpdateMsg" and "vers_url_new".
inline constexpr const char* kZQCForceUpdateNotification = "kZQCForceUpdateNotification";
// An ordinary update: object the download address, user info "updateMsg"
// and "vers_url_new".
inline constexpr const char* kZQCUpdateNoticeNotification = "kZQCUpdateNoticeNotification";
