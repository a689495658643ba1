#pragma once

#include "platform/base/Singleton.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ui {

// Named pictures from the program's own resource folder.
class ImageLibrary : private base::Singleton<ImageLibrary> {
public:
    static ImageLibrary& shared() { return *sharedInstance(); }

    // By default "resources/images" beside the executable or in a folder
    // above it (the build tree renders the picture set there).
    std::filesystem::path folder() const;
    void setFolder(std::filesystem::path folder);

    // Read from the folder each time, trying "<name>@2x.png",
    // "<name>@2x.jpg", "<name>.png" and "<name>.jpg" in that order ("@2x"
    // files get scale 2); a name ending in ".png" or ".jpg" tries only that
    // type. Nothing for an absent name or one that would leave the folder.
    std::shared_ptr<const Image> imageNamedNoCache(std::string_view name) const;
    // The same, kept after the first load.
    std::shared_ptr<const Image> imageNamed(std::string_view name);
    // The named picture, or a generated placeholder of `size` points.
    std::shared_ptr<const Image> imageOrPlaceholder(std::string_view name, Size size);
    void clearCache();
    // Back to the default folder, with nothing cached.
    using base::Singleton<ImageLibrary>::resetForTesting;

    // A picture for a name without artwork: a solid colour chosen by the
    // name, a darker border and a ring in the middle.
    static std::shared_ptr<const Image> placeholder(std::string_view name, Size size, double scale = 2);

private:
    friend class base::Singleton<ImageLibrary>;
    ImageLibrary();

    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> cache_;
};

} // namespace ui
