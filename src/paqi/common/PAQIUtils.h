#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct PAQILoginModel;
class PAQITOLoginModel;

// What several passport classes share: the device id of the device login,
// the device text, the library's folder, the page cache's module ids and
// file paths, and the copying of logins between the two model classes.
//
// Module ids and page addresses come from the service's documents, so the
// paths made from them stay in the library's folder: an id or address with
// a ".." part, a zero byte or a backslash gives no path.
class PAQIUtils {
public:
    // Base64 of AES-128-CBC over "<base64 id>.<md5(base64 id + key)>",
    // zero-filled; key and vector from the MD5 of the key.
    static std::optional<std::string> encryptDeviceId(const std::optional<std::string>& deviceId,
                                                      const std::optional<std::string>& secretKey);
    // Zero-filled to a multiple of 16.
    static base::Data paddingBlock(std::span<const uint8_t> bytes);
    // "os_version=...&os_type=...&brand_model=...", values URL-encoded.
    static std::string deviceInfo();
    // Library/paqi of the application's home.
    static std::string defaultPAQIPath();
    static std::optional<std::string> pathForURL(std::string_view url);
    static std::optional<std::string> pathForModuleId(std::string_view moduleId);
    // host[:port]/path with ".html" added; nothing without a host.
    static std::optional<std::string> moduleIdForURL(std::string_view url);
    static std::optional<std::string> bundleModuleNameForURL(std::string_view url);
    static std::optional<std::string> bundleModuleNameForModuleId(std::string_view moduleId);
    // scheme://host[:port]path; nothing without scheme or host.
    static std::optional<std::string> purifyURL(std::string_view url);
    static PAQITOLoginModel transferLoginModelFromAPIModel(const PAQILoginModel& model);
    static PAQILoginModel apiModelFromTransferLoginModel(const PAQITOLoginModel& model);
    static bool checkPhoneNumberValib(std::string_view text);
    // Whether a module id can name a file in the library's folder.
    static bool isSafeModuleId(std::string_view moduleId);
};
