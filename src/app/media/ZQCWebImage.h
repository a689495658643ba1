#pragma once

#include "app/media/ZQCWebImageLoadOptions.h"
#include "app/media/ZQCWebImageManager.h"

#include "platform/base/Value.h"

#include <memory>
#include <string>

class ZQCWebImageCache;

namespace ui {
class Button;
class Image;
class ImageView;
class View;
} // namespace ui

// Showing a picture by its address in a plain image view, through the load
// manager. Each view has at most one pending load: every call leaves the
// previous one first. Main thread only.
namespace ZQCWebImage {

// Compatibility names of the cache options.
inline constexpr const char* kCacheOptionsKey = ZQCWebImageLoadOptions::kCacheOptionsKey;
inline constexpr int64_t kCacheMemoryAndDisk = ZQCWebImageLoadOptions::kCacheMemoryAndDisk;
inline constexpr int64_t kCacheMemoryOnly = ZQCWebImageLoadOptions::kCacheMemoryOnly;

// Leaves the view's pending load, shows the placeholder (nothing clears the
// picture) and, with an address, loads it. A null options dictionary is a
// load without options (memory and disk).
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder,
                     const std::shared_ptr<base::Dictionary>& options = nullptr);
// A stretchable picture: insets (top, left, bottom, right) in points travel
// with the load as its user info; nothing is cached.
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const ui::EdgeInsets& insets,
                     std::shared_ptr<ZQCWebImageCache> cache, int32_t imgStandardWidth);
// Leaves the view's (or button's) pending load.
void cancelCurrentImageLoad(const std::shared_ptr<ui::View>& view);

// A button's picture for its normal, highlighted and selected states: the
// placeholder until the load ends.
void setImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder = nullptr,
                     const std::shared_ptr<base::Dictionary>& options = nullptr,
                     ZQCWebImageManager::SuccessBlock success = nullptr,
                     ZQCWebImageManager::FailureBlock failure = nullptr);
// The same as the background of the three states. With the memory shortcut
// a picture of the shared memory level is shown without a load.
void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               std::shared_ptr<const ui::Image> placeholder = nullptr,
                               const std::shared_ptr<base::Dictionary>& options = nullptr, bool memoryShortcut = true,
                               ZQCWebImageManager::SuccessBlock success = nullptr,
                               ZQCWebImageManager::FailureBlock failure = nullptr);

// The picture made stretchable by a stretch request's user info: one column
// at the rounded-up left inset and one row at the rounded-up bottom inset,
// after scaling the picture to its width in points; unchanged without one.
std::shared_ptr<const ui::Image> imageWithImage(std::shared_ptr<const ui::Image> image, const base::Value& userInfo);

} // namespace ZQCWebImage
