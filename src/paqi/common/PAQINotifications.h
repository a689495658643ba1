#pragma once

// What the passport posts on the default notification centre. The login
// notifications carry the login in transfer form (PAQITOLoginModel), the
// others the PAQILoginModel they are about, or none.
inline constexpr const char* kLoginSucceedNotification = "kLoginSucceedNotification";
inline constexpr const char* kUnsharedLoginSucceedNotification = "kUnsharedLoginSucceedNotification";
inline constexpr const char* kLoginFailNotification = "kLoginFailNotification";
inline constexpr const char* kFillUnameSucceedNotification = "kFillUnameSucceedNotification";
inline constexpr const char* kOauthLoginNotification = "kOauthLoginNotification";
inline constexpr const char* kRegistVerifiedNotification = "kRegistVerifiedNotification";
inline constexpr const char* kLogOutNotification = "kLogOutNotification";
