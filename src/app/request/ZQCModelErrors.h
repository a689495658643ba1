#pragma once

#include "platform/base/Error.h"

#include <cstdint>
#include <optional>

// The server's error number of a failed load ("errno", text or number);
// nothing when the failure carries none.
std::optional<int64_t> errorNumberOf(const std::optional<base::Error>& error);
