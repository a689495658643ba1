#pragma once

#include <optional>
#include <string>

// String operations the screens and services share.
namespace NSStringUtils {

// MD5 of the UTF-8 bytes up to the first zero byte, 32 upper-case hex digits.
std::optional<std::string> md5(const std::optional<std::string>& text);
// The "net_type" request value for the present network; nothing offline.
std::optional<std::string> netTypeForReport();
// The legacy device id, the shared device id and the stored default id.
std::optional<std::string> macaddress();
std::optional<std::string> uniqueId();
std::optional<std::string> defaultGuid();

} // namespace NSStringUtils
