#pragma once

#include "platform/base/Result.h"

#include <filesystem>

namespace ui {

class Image;

// The saved-photos album: pictures the application hands over are kept as
// PNG files in the "Pictures" folder of the app home, each under a name of
// its own, where the user finds them. Main thread only.
class PhotoAlbum {
public:
    static constexpr const char* kFolderName = "Pictures";

    static std::filesystem::path folder();
    // Writes the picture as a new file; an error when it cannot be encoded or
    // written (the album is left as it was).
    static base::Result<std::filesystem::path> saveImage(const Image& image);
};

} // namespace ui
