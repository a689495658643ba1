#pragma once

#include <filesystem>
#include <optional>
#include <string>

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
};
