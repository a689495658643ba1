#pragma once

#include <optional>
#include <string>

// The maker's device id, shared by its applications through the keychain.
class NuvexUDID {
public:
    static constexpr const char* kKeychainService = "com.nuvex.udid";
    static constexpr const char* kKeychainAccount = "NuvexUDID";

    // The id kept in the maker's keychain item; when that is missing or
    // empty, the device identifier shared by all applications, written to the
    // item (readable after the first unlock) and answered. Nothing when
    // neither exists.
    static std::optional<std::string> value();

    NuvexUDID() = delete;
};
