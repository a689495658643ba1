#pragma once

#include <optional>
#include <string>

// The device ids the client reports, beside the other string operations of
// app/utils/NSStringUtils.h.
namespace NSStringUtils {

// Device ids. The stored default id, made on first use.
std::optional<std::string> defaultGuid();
// The maker's device id, else the device identifier shared by all
// applications, else the default id.
std::optional<std::string> uniqueId();
std::optional<std::string> macAddressNew();
// The same choice, kept in the keychain item "ZQClient"/"OldIMEI" whenever
// it changes.
std::optional<std::string> macaddress();

} // namespace NSStringUtils
