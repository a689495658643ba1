#pragma once

#include "platform/ui/image/Image.h"

#include <memory>
#include <string_view>

// Pictures from the program's own resources.
namespace MXPExtension {

// The shared, cached picture "resBundle.bundle/<name>.png".
std::shared_ptr<const ui::Image> imageNamedForSDK(std::string_view name);

// Read afresh from the resources, bypassing the picture cache: "<name>@2x"
// as png then jpg, then "<name>" as png then jpg. Nothing for an empty name,
// a missing file or a name that would leave the resource folder.
std::shared_ptr<const ui::Image> imageNamedNoCache(std::string_view name);

} // namespace MXPExtension
