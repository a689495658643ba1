#pragma once

#include <memory>

namespace ui {
class Image;
}

// The HUD's own 28 x 28 icons, drawn once.
namespace ZQCProgressHUDIcons {

std::shared_ptr<const ui::Image> success();
std::shared_ptr<const ui::Image> error();

} // namespace ZQCProgressHUDIcons
