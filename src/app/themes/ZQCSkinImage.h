#pragma once

#include <memory>
#include <string_view>

namespace ui {
class Image;
}

// Pictures of the current skin by key.
namespace ZQCSkinImage {

// The skin picture for `key`, kept after the first look-up; a key without
// artwork gets a generated picture of the avatar size. A key with a path
// separator or ".." names nothing.
std::shared_ptr<const ui::Image> imageForKey(std::string_view key);

} // namespace ZQCSkinImage
