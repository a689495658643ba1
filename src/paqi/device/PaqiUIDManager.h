#pragma once

#include "platform/base/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

// The device UID of the library, kept in Library/paqi/uid.dat once made; its
// MD5 goes with requests as "cuid".
class PaqiUIDManager : public base::Singleton<PaqiUIDManager> {
public:
    // The UID percent-escaped for URLs; the empty text when it cannot be read.
    std::string readUIDValue();
    std::string getUIDFilePath() const;
    // MD5 of the hardware address of "en0", or of the library's fixed word
    // on a device without one.
    std::string createSourceUID() const;
    // 12 upper-case hexadecimal digits; nothing without the interface.
    std::optional<std::string> getMACAddress() const;
    static std::string md5(std::string_view text);

private:
    friend class base::Singleton<PaqiUIDManager>;
    PaqiUIDManager() = default;
};
