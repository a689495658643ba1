#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageLibrary.h"

namespace ZQCSkinImage {

std::shared_ptr<const ui::Image> imageForKey(std::string_view key) {
    // A key names one picture of the skin; keys are sometimes made from
    // server values, so one that could reach into folders names nothing.
    if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos ||
        key.find("..") != std::string_view::npos)
        return nullptr;
    return ui::ImageLibrary::shared().imageOrPlaceholder(key, {70, 70});
}

} // namespace ZQCSkinImage
