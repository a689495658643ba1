#pragma once

#include "app/themes/ZQCEmoticonPackInfo.h"

#include "platform/base/Singleton.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCEmoticonInfo;
class ZQCEmoticonPackDownloader;

// Posted on the default centre without a sender when a pack was installed
// ("status" 0), its download stopped (1) or the pack removed (2); user info
// "status", "packId" and "success".
inline constexpr const char* kZQCEmoticonManagerNotification = "kZQCEmoticonManagerNotification";

// The installed emoticon packs: one folder per pack, named by its pack id,
// in "ZQCEmoticonRoot/ZQCEmoticonPacks" under the Library folder. Pack ids
// come from emoticon addresses and messages in content, so an id is one
// plain path component whose folder stays inside the packs folder; any other
// id names no pack, and downloads and removals take only decimal ids. The
// folder look-ups serve any thread; downloads and removals run from the main
// thread.
class ZQCEmoticonManager : public base::Singleton<ZQCEmoticonManager> {
public:
    // Whether `packId` can name a pack: 1 to 19 decimal digits.
    static bool isPackId(const std::optional<std::string>& packId);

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

    // Whether a download of the pack runs, and its progress from 0 to 1
    // (-1 when none runs).
    static bool downloadingWithPackId(const std::optional<std::string>& packId);
    static double downloadProgressWithPackId(const std::optional<std::string>& packId);
    // Deletes an installed pack's folder on the emoticon queue, then on the
    // main thread drops its record and posts kZQCEmoticonManagerNotification
    // (status 2).
    static void removeEmoticonWithPackIdAsync(const std::optional<std::string>& packId);

    // Starts a download of the pack at `url` ("http" or "https"); without a
    // network shows the attention toast, for an installed pack posts status
    // 0, while one runs does nothing. Progress and the end come through the
    // pack's download notification (ZQCEmoticonPackDownloader).
    void downloadEmoticonWithPackURL(const std::string& url, const std::optional<std::string>& packId,
                                     const std::optional<std::string>& packName);
    // Cancels a running download and posts status 1.
    void stopDownloadingEmoticonWithPackId(const std::optional<std::string>& packId);

private:
    friend class base::Singleton<ZQCEmoticonManager>;
    ZQCEmoticonManager() = default;
    void downloadEnded(const std::string& packId, const std::string& packName, bool success, int32_t entries);

    std::map<std::string, std::shared_ptr<ZQCEmoticonPackDownloader>> downloaders_;
};
