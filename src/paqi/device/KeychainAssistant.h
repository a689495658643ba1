#pragma once

#include <optional>
#include <string>

// The older slot of the device-login token: one keychain item of the
// application's own group, found by its generic attribute. The token is the
// item's data, which the keychain protects, never one of its attributes.
class KeychainAssistant {
public:
    static constexpr const char* kItemIdentifier = "com.nuvex.paqi.devicetoken";

    // An empty or missing token changes nothing.
    static int writeDeviceToken(const std::optional<std::string>& token);
    static int deleteDeviceToken();
    // The empty text without an item or token.
    static std::string readDeviceToken();
};
