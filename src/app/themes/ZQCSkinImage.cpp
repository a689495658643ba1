#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageLibrary.h"

namespace ZQCSkinImage {

std::shared_ptr<const ui::Image> imageForKey(std::string_view key) {
    return ui::ImageLibrary::shared().imageOrPlaceholder(key, {70, 70});
}

} // namespace ZQCSkinImage
