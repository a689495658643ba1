/*
 * Groups the texts of one login, each optional so that a missing value differs from an empty one.
 */
#pragma once

#include <optional>
#include <string>

// One stored login.
class UserAccountData {
public:
    std::optional<std::string> uName;
    std::optional<std::string> uPW;
    std::optional<std::string> uID;
    std::optional<std::string> NXUSS;
    std::optional<std::string> pToken;
    std::optional<std::string> uZqs;
};
