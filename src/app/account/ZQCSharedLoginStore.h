#pragma once

#include "app/account/ZQCPassportLogin.h"

#include <optional>

// The login the maker's applications share: one keychain item (a file of
// mode 0600 in a private folder of this user), found in the application's
// own access group or a shared one. What it holds was written by another
// application, so callers check its ticket with the service before they
// adopt it.
namespace ZQCSharedLoginStore {

inline constexpr const char* kService = "com.nuvex.passport.sharedlogin";
inline constexpr const char* kAccount = "currentLoginModel";

// The shared login, or nothing when none is stored or its record is damaged.
std::optional<PAQILoginModel> currentLoginModel();

} // namespace ZQCSharedLoginStore
