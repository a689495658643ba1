/*
 * Finds resource files by name in one folder, which defaults to the parent of the image library's
 * folder until another is set. The setting is shared by the whole process and guarded by a mutex.
 */
#include "app/utils/ZQCMainBundle.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/ImageLibrary.h"

#include <mutex>
#include <string>

namespace {

struct Store {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

Store& store() {
    // The object is never deleted, so the mutex stays usable while other statics are destroyed at
    // exit.
    static auto* instance = new Store();
    return *instance;
}

bool isPlainName(std::string_view name) {
    // The length 3 is needed because the set holds a NUL, where a plain literal would end.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

} // namespace

std::filesystem::path ZQCMainBundle::folder() {
    {
        // The block frees the lock before the image library is asked.
        auto& s = store();
        std::lock_guard lock(s.mutex);
        if (s.folder)
            return *s.folder;
    }
    return ui::ImageLibrary::shared().folder().parent_path();
}

void ZQCMainBundle::setFolder(std::filesystem::path folder) {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
}

void ZQCMainBundle::resetForTesting() {
    auto& s = store();
    std::lock_guard lock(s.mutex);
    s.folder.reset();
}

std::optional<std::filesystem::path> ZQCMainBundle::pathForResource(std::string_view name, std::string_view type) {
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    // An empty name with type "png" makes ".png", which only the first check refuses; a slash in
    // the type is caught by the second.
    if (!isPlainName(name) || !isPlainName(file))
        return std::nullopt;
    auto path = folder() / file;
    if (!base::FileManager::exists(path) || base::FileManager::isDirectory(path))
        return std::nullopt;
    return path;
}
