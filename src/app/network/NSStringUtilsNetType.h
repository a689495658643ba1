#pragma once

#include <optional>
#include <string>

// The network type as requests and logs report it, beside the other string
// operations of app/utils/NSStringUtils.h.
namespace NSStringUtils {

// The "net_type" request value for the present network; nothing offline.
std::optional<std::string> netTypeForReport();

} // namespace NSStringUtils
