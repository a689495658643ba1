/*
 * Encodes a picture as PNG and stores it under the first unused numbered name, creating the album
 * folder on demand.
 */
#include "platform/ui/image/PhotoAlbum.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"

namespace ui {

std::filesystem::path PhotoAlbum::folder() {
    return base::AppHome::current()->root() / kFolderName;
}

base::Result<std::filesystem::path> PhotoAlbum::saveImage(const Image& image) {
    // Encoding comes before any change on disk, so a picture that cannot be encoded creates no
    // folder.
    BASE_TRY_ASSIGN(auto bytes, ImageEncoder::png(image.bitmap()));
    const auto where = folder();
    BASE_TRY(base::FileManager::createDirectory(where, 0700));
    // The first free number: an earlier picture is never replaced.
    for (int number = 1;; ++number) {
        // Padded to four digits: 7 gives IMG_0007.png, and 10000 takes five.
        auto path = where / base::format("IMG_%04d.png", number);
        if (base::FileManager::exists(path))
            continue;
        BASE_TRY(base::FileManager::writeFileAtomically(path, bytes, 0600));
        return path;
    }
}

} // namespace ui
