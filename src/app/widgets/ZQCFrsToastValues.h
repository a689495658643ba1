#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
struct Color;
class Label;
} // namespace ui

// Whole numbers of a forum toast's content: strings and numbers by their
// integer value, anything else 0.
int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key);

// The bold 12-point centred caption of the sign-in toast and its
// experience bar, on a clear background.
std::shared_ptr<ui::Label> ZQCFrsToastCaption(const ui::Color& color, const std::string& text);
