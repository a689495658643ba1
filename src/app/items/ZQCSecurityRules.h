#pragma once

#include <cstdint>
#include <string_view>

// How the account-security page reads the short user record of the
// private-info reply.
class ZQCSecurityRules {
public:
    // The e-mail row is left out for an incomplete account (one made through
    // another service's login); the mobile row is always listed.
    static bool showsEmailRow(int64_t incompleteUser) { return incompleteUser != 1; }
    // Changing the password needs a bound mobile number or e-mail address;
    // without either the user is asked to bind a number first.
    static bool canChangePassword(std::string_view secureMobile, std::string_view secureEmail) {
        return !secureMobile.empty() || !secureEmail.empty();
    }
    // user_status 0 is a normal account.
    static bool isNormalAccount(int64_t userStatus) { return userStatus == 0; }
};
