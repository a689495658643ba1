// The map of a downloaded emoticon pack ("map.txt", lines "title=name"):
// whatever it holds, every emoticon it lists names files inside its pack's
// folder.
#include "ScratchHome.h"
#include "app/media/ZQCPathComponents.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "platform/base/FileManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::string packId = "7";
    const auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (!base::FileManager::writeFileAtomically(folder / "map.txt", std::span<const uint8_t>(data, size)).ok())
        return 0;
    for (const auto& info : ZQCEmoticonManager::emoticonListWithPackId(packId)) {
        for (const auto& path : {info->dynamicPath, info->staticPath})
            if (path && !ZQCPathComponents::staysUnder(*path, folder))
                std::abort(); // a listed file outside the pack
    }
    return 0;
}
