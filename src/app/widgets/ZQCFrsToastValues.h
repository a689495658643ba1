#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// Whole numbers of a forum toast's content: strings and numbers by their
// integer value, anything else 0.
int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key);
