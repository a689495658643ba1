#include "mxp/ui/MXPExtensionImageLoading.h"

#include "platform/ui/image/ImageLibrary.h"

#include <string>

namespace MXPExtension {

std::shared_ptr<const ui::Image> imageNamedForSDK(std::string_view name) {
    return ui::ImageLibrary::shared().imageNamed("resBundle.bundle/" + std::string(name) + ".png");
}

std::shared_ptr<const ui::Image> imageNamedNoCache(std::string_view name) {
    return ui::ImageLibrary::shared().imageNamedNoCache(name);
}

} // namespace MXPExtension
