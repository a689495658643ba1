#pragma once

// The notifications of the login road that the login pages hear and post.
namespace ZQCLoginNotifications {

// A login was stored as the current account.
inline constexpr const char* kUserLoginFinish = "kZQCUserLoginFinishNotification";
// A login is complete, its anti-forgery token included: every login page closes.
inline constexpr const char* kHandlePAQIModelSuccess = "kZQCHandlePAQIModelSuccessNotification";
// Object: the passport login of a new social-account user without a user name.
inline constexpr const char* kThirdLogin = "kZQCThirdLoginNotification";
// Asks the login page for its missing-user-name alert.
inline constexpr const char* kFillUname = "ZQCFillUnameNotification";

} // namespace ZQCLoginNotifications
