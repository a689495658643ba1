#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <optional>
#include <string>

// One stored login. The ticket, tokens and password are secrets: the
// database service keeps them in the keychain, never in the login table.
class UserAccountData : public base::Object {
public:
    std::optional<std::string> uName;
    std::optional<std::string> uPW;
    std::optional<std::string> uID;
    std::optional<std::string> NXUSS;
    std::optional<std::string> pToken;
    std::optional<std::string> uZqs;

    BASE_OBJECT(UserAccountData, base::Object, uName, uPW, uID, NXUSS, pToken, uZqs)
};
