#pragma once

#include <optional>
#include <string>

// The maker's device id, shared by its applications through one keychain
// item (service and account "nuvexopenudid", readable after the first
// unlock, holding the archived id). When the item is missing, unreadable or
// empty, the device identifier shared through the pasteboards
// (SharedDeviceIdentifier) takes its place and is written to the item.
class NuvexUDID {
public:
    static constexpr const char* kKeychainService = "nuvexopenudid";
    static constexpr const char* kKeychainAccount = "nuvexopenudid";
    // The item an earlier version kept; its id is carried over once.
    static constexpr const char* kEarlierService = "com.nuvex.udid";
    static constexpr const char* kEarlierAccount = "NuvexUDID";

    static std::optional<std::string> value();

    NuvexUDID() = delete;
};
