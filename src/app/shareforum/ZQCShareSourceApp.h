#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The way back to the application that shared: its own address, "zq" +
// its key + "://". The key comes from outside, so only a plain key of
// letters and digits (1 to 64) makes an address.
namespace ZQCShareSourceApp {

std::optional<std::string> returnAddress(const std::optional<std::string>& apiKey);
// Opens the caller's address when the platform can; false when nothing opened.
bool backToSourceApp(const std::shared_ptr<base::Dictionary>& param);

} // namespace ZQCShareSourceApp
