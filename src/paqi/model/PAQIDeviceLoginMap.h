#pragma once

#include <optional>
#include <string>

struct PAQILoginModel;
class PAQITOLoginModel;

// The uids whose login came from a device login, kept in the user defaults
// under kUserDefaultsKey. A record without a uid changes nothing and is
// never one of them.
class PAQIDeviceLoginMap {
public:
    static constexpr const char* kUserDefaultsKey = "paqi_device_login_map_key";

    static bool modelFromDeviceLogin(const std::optional<std::string>& uid);
    static bool modelFromDeviceLogin(const PAQILoginModel& model);
    static void registerLoginModel(const std::optional<std::string>& uid);
    static void registerLoginModel(const PAQITOLoginModel& model);
    static void unregisterLoginModel(const std::optional<std::string>& uid);
    static void unregisterLoginModel(const PAQITOLoginModel& model);
};
