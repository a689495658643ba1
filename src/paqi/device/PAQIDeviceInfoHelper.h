#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The device-information text passport requests carry as "di": thirteen
// fields joined by U+0001, AES-128-CBC under the settings' device-info key
// with a fresh vector that leads the text ("<vector>_<Base64>").
class PAQIDeviceInfoHelper {
public:
    static constexpr const char* kUseCountKey = "PAQI_DI_Used_Times_Key";

    // Nothing when the record cannot be built (no template configured) or
    // no key is set.
    static std::optional<std::string> generateSystemInfoWithInterface(std::string_view interface);
    // The joined record; every call counts as a use.
    static std::optional<std::string> plainDeviceInfoWithInterface(std::string_view interface);
    // Two random decimal digits, the Unix seconds and "002", filled with "0"
    // to 16 characters.
    static std::string generateIV();
    // Filled with blanks to a multiple of 16.
    static base::Data paddingBlock(std::span<const uint8_t> bytes);
    static std::optional<std::string> getSystemDeviceType();
    static std::optional<std::string> deviceTypeForMachine(std::string_view machine);
};
