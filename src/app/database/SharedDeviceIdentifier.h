#pragma once

#include <optional>
#include <string>

// The device identifier shared by every application of the device. Where the
// platform has named pasteboards it lives there; this desktop has none, so it
// is made once (40 lower-case hexadecimal digits from the random source) and
// kept, private to the user, in the app home's Library.
class SharedDeviceIdentifier {
public:
    static constexpr const char* kFileName = "SharedDeviceIdentifier";

    // The identifier, made on first use; nothing when it cannot be kept.
    static std::optional<std::string> value();

    SharedDeviceIdentifier() = delete;
};
