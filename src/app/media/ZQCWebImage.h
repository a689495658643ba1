#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace ui {
class Image;
class ImageView;
} // namespace ui

// Loading a picture from its address into an image view, through the shared
// web image cache.
namespace ZQCWebImage {

// The options key of the cache behaviour and its values.
inline constexpr const char* kCacheOptionsKey = "kZQCWebImageCacheOptions";
inline constexpr int64_t kCacheMemoryAndDisk = 2;
inline constexpr int64_t kCacheMemoryOnly = 8;

// Cancels the view's earlier load, shows the placeholder and, when the
// address is not empty, loads the picture (cache first, then the network)
// and shows it. Without options the picture is kept in memory and on disk.
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const std::shared_ptr<base::Dictionary>& options);

} // namespace ZQCWebImage
