#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/ui/text/Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZQCFontDownloader;
class ZQCFontInfo;

// The fonts of signature tails: the ones installed on this device, as the
// skins and tails name them, and the downloadable ones of the font list.
// Font ids and file names name files only when each is a single plain path
// component. Main thread only.
class ZQCFontManager : public MXPSingleton<ZQCFontManager> {
public:
    static constexpr const char* kConfigNameSpace = "kZQCFontConfigNameSpace";
    static constexpr const char* kConfigKey = "kZQCFontConfig";
    static constexpr const char* kManagerNotification = "kZQCFontManagerNotification";
    static constexpr const char* kNoNetworkText = "当前网络不可用，请检查你的网络设置";
    // The setting naming the service's static file host, where the default
    // font's pack lies.
    static constexpr const char* kStaticHostKey = "staticFileServer";
    static constexpr const char* kDefaultFontPath = "/zq/cms/zqmall/font/client/FZ-100.png";

    // Whether a font of that name can be made (tried at 14 points); never
    // for no name.
    static bool hasRegisteredFontInSystem(const std::optional<std::string>& fontName);
    // The named font at 15 points for "FZYingBiKaiShu-S15S" and 14 for the
    // others, "Helvetica Neue" for an empty name; the system font of 14 points
    // when the font is missing.
    static ui::Font loadFont(std::string_view name);
    // The colour text itself, or the skin's content colour "F" as hexadecimal
    // text when it is empty.
    static std::string loadRichFontColor(std::string_view color);

    // The fonts offered, read once from the configuration (seeded with the
    // default font when it holds none).
    const std::vector<std::shared_ptr<ZQCFontInfo>>& fontInfoArray();
    // A listed font whose file is in its folder.
    static bool hasFontDownloadedWithID(const std::optional<std::string>& fontID);
    // Nothing without a safe id and file name; a toast when offline; a font
    // already present is announced as downloaded; a running download of the
    // font is left alone; otherwise its pack is fetched and unpacked.
    void downloadFontWithFontURL(const std::string& url, const std::optional<std::string>& fontID,
                                 const std::optional<std::string>& fontFileName);
    bool isDownloadingWithFontID(const std::string& fontID) const { return downloaderDic_.contains(fontID); }

    // Library/ZQCFontRoot/ZQCFonts, made when missing.
    static std::filesystem::path fontsPath();
    // One path component of letters, digits, ".", "_" or "-", not "." or "..".
    static bool isSafeName(std::string_view name);

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCFontManager>;
    ZQCFontManager() = default;

    void loadFontInfo();
    void saveFontInfo();
    void updateFontDownloadStatus(bool downloaded, const std::string& fontID);
    void postManagerNotification(const std::string& fontID);
    std::shared_ptr<ZQCFontInfo> firstFontWithID(const std::string& fontID);

    bool loaded_ = false;
    std::vector<std::shared_ptr<ZQCFontInfo>> fontInfoArray_;
    std::map<std::string, std::shared_ptr<ZQCFontDownloader>> downloaderDic_;
};
