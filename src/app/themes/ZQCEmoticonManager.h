#pragma once

#include "app/themes/ZQCEmoticonPackInfo.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCEmoticonInfo;

// Posted on the default centre without a sender when a pack was installed
// ("status" 0), its download stopped (1) or the pack removed (2); user info
// "status", "packId" and "success".
inline constexpr const char* kZQCEmoticonManagerNotification = "kZQCEmoticonManagerNotification";

// The installed emoticon packs: one folder per pack, named by its pack id,
// in "ZQCEmoticonRoot/ZQCEmoticonPacks" under the Library folder. Pack ids
// come from emoticon addresses in content, so an id is one plain path
// component whose folder stays inside the packs folder; any other id names
// no pack. Any thread.
class ZQCEmoticonManager {
public:
    static std::filesystem::path emoticonPacksPath();
    // The pack's folder; nothing for a missing or unusable id.
    static std::optional<std::filesystem::path> emoticonPackPathWithPackId(const std::optional<std::string>& packId);
    // Whether the pack's folder is there.
    static bool hasEmoticonPackWithId(const std::optional<std::string>& packId);

    // The downloaded packs in the order they were recorded, from the record
    // file; an unreadable file records none.
    static std::vector<ZQCEmoticonPackInfo> downloadedEmoticon();
    static bool writeDownloadedEmoticon(const std::vector<ZQCEmoticonPackInfo>& packs);
    // The pack's tab pictures "panel.png" and "panel_momo.png".
    static std::optional<std::filesystem::path> panelPathWithEmoticonPackId(const std::optional<std::string>& packId);
    static std::optional<std::filesystem::path>
    panelMomoPathWithEmoticonPackId(const std::optional<std::string>& packId);
    // "d_<name>.gif" (animated) or "s_<name>.png" in the pack's folder; nothing
    // for a name that is no plain file name.
    static std::optional<std::filesystem::path> pathWithEmoticonPackId(const std::optional<std::string>& packId,
                                                                       const std::string& name, bool gif);
    // The emoticons of an installed pack in the order of its "map.txt" (lines
    // "title=name"); empty when the pack or its map is missing.
    static std::vector<std::shared_ptr<ZQCEmoticonInfo>>
    emoticonListWithPackId(const std::optional<std::string>& packId);
};
