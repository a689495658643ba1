#pragma once

#include <memory>

namespace ui {
class Image;
class View;
} // namespace ui

// A view's picture, as the side bar blurs it.
namespace ZQCViewScreenshot {

// The view's bounds drawn at the screen's scale, then read back through JPEG
// at quality 0.75; nothing for an empty view.
std::shared_ptr<const ui::Image> screenshot(const ui::View& view);

} // namespace ZQCViewScreenshot
