#include "app/themes/ZQCEmoticonManager.h"

#include "app/media/ZQCPathComponents.h"

#include "platform/base/AppHome.h"

#include <system_error>

std::filesystem::path ZQCEmoticonManager::emoticonPacksPath() {
    return base::AppHome::current()->library() / "ZQCEmoticonRoot" / "ZQCEmoticonPacks";
}

std::optional<std::filesystem::path>
ZQCEmoticonManager::emoticonPackPathWithPackId(const std::optional<std::string>& packId) {
    if (!packId)
        return std::nullopt;
    return ZQCPathComponents::childOf(emoticonPacksPath(), *packId);
}

bool ZQCEmoticonManager::hasEmoticonPackWithId(const std::optional<std::string>& packId) {
    auto folder = emoticonPackPathWithPackId(packId);
    std::error_code error;
    return folder && std::filesystem::is_directory(*folder, error);
}
