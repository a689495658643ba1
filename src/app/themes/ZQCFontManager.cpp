/*
 * Keeps the font list, answers questions about fonts and runs font downloads. The list is loaded
 * on first use, falls back to one built-in font, and is saved whole after a change. Ids and file
 * names from the list become path parts, so they must pass isSafeName before a path is built from
 * them. A finished download and a font already on disk end in the same two steps: mark the font
 * and save, then post the notification.
 */
#include "app/themes/ZQCFontManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/themes/ZQCFontDownloader.h"
#include "app/themes/ZQCFontInfo.h"
#include "app/themes/ZQCResColor.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"

namespace {
constexpr double kProbeFontSize = 14;

std::shared_ptr<ZQCFontInfo> defaultFont() {
    auto font = std::make_shared<ZQCFontInfo>();
    font->fontID = "1";
    font->fontShowName = "方正硬笔楷书简体";
    font->fontFileName = "FZ-100.TTF";
    font->fontFamilyName = "FZYingBiKaiShu-S15S";
    // The host is read when this entry is made, and the result is saved with the list, so a later
    // change of host leaves a stored entry as it is.
    font->fontURL =
        ZQCServerConfig::string(ZQCFontManager::kStaticHostKey).value_or("") + ZQCFontManager::kDefaultFontPath;
    font->isDefaultFont = true;
    font->fontThumbPath = "icon_ybks";
    font->fontThumbWidth = 95;
    font->fontThumbHeight = 16;
    return font;
}
} // namespace

bool ZQCFontManager::hasRegisteredFontInSystem(const std::optional<std::string>& fontName) {
    // The size has no bearing on the answer; it is needed only to ask for the font by name.
    return fontName && ui::Font::named(*fontName, kProbeFontSize).has_value();
}

ui::Font ZQCFontManager::loadFont(std::string_view name) {
    // An empty name asks for Helvetica Neue at 14, and the one handwriting family gets 15. If the
    // name does not resolve, the system font is used at 14, whatever size was asked for.
    const std::string_view family = name.empty() ? std::string_view("Helvetica Neue") : name;
    const double size = name == "FZYingBiKaiShu-S15S" ? 15 : 14;
    return ui::Font::named(family, size).value_or(ui::Font::systemFont(kProbeFontSize));
}

std::string ZQCFontManager::loadRichFontColor(std::string_view color) {
    return color.empty() ? ZQCResColor::contColorHexForKey("F") : std::string(color);
}

// Path separators, spaces and non-ASCII bytes all fail the character test. Dots are allowed inside
// a name, as in "FZ-100.TTF", so "." and ".." need their own refusal: they name the current and
// the parent folder.
bool ZQCFontManager::isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 128)
        return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

std::filesystem::path ZQCFontManager::fontsPath() {
    const auto home = base::AppHome::current();
    if (!home)
        return {};
    // Created on each call because ZQCFontDownloader writes its zip straight into this folder and
    // does not make it.
    const auto folder = home->library() / "ZQCFontRoot" / "ZQCFonts";
    (void)base::FileManager::createDirectory(folder);
    return folder;
}

void ZQCFontManager::loadFontInfo() {
    if (loaded_)
        return;
    // Set before reading, so the store is consulted once and not again until resetForTesting.
    loaded_ = true;
    MXPConfig config(kConfigNameSpace);
    auto stored = config.arrayForKey(kConfigKey);
    // A missing list and an empty one are treated alike: the built-in font is put in and saved, so
    // the next start finds a list.
    if (!stored || stored->count() == 0) {
        fontInfoArray_ = {defaultFont()};
        saveFontInfo();
        return;
    }
    // An element that is not a dictionary is left out, and so disappears from the store at the
    // next save.
    for (const auto& element : *stored)
        if (auto font = ZQCFontInfo::fromDictionary(element))
            fontInfoArray_.push_back(std::move(font));
}

// Writes the list as it is in memory without loading it first; called before loadFontInfo, it
// would replace the stored fonts with an empty list.
void ZQCFontManager::saveFontInfo() {
    auto list = base::Array::create();
    for (const auto& font : fontInfoArray_)
        list->add(base::Value(font->dictionary()));
    (void)MXPConfig(kConfigNameSpace).setObject(base::Value(list), kConfigKey);
}

const std::vector<std::shared_ptr<ZQCFontInfo>>& ZQCFontManager::fontInfoArray() {
    loadFontInfo();
    return fontInfoArray_;
}

std::shared_ptr<ZQCFontInfo> ZQCFontManager::firstFontWithID(const std::string& fontID) {
    for (const auto& font : fontInfoArray())
        if (font->fontID == fontID)
            return font;
    return nullptr;
}

bool ZQCFontManager::hasFontDownloadedWithID(const std::optional<std::string>& fontID) {
    if (!fontID || !isSafeName(*fontID))
        return false;
    const auto font = sharedInstance()->firstFontWithID(*fontID);
    if (!font || !font->fontFileName || !isSafeName(*font->fontFileName))
        return false;
    std::error_code ignored;
    // The file on disk decides, not the stored isDownloaded flag, which can be out of date.
    return std::filesystem::is_regular_file(fontsPath() / *fontID / *font->fontFileName, ignored);
}

void ZQCFontManager::updateFontDownloadStatus(bool downloaded, const std::string& fontID) {
    // The look-up also loads the list, which has to happen before the save below.
    if (auto font = firstFontWithID(fontID))
        font->isDownloaded = downloaded;
    saveFontInfo();
}

void ZQCFontManager::postManagerNotification(const std::string& fontID) {
    base::NotificationCenter::defaultCenter().post(
        kManagerNotification, nullptr,
        base::Dictionary::create({{"status", int64_t{0}}, {"fontID", fontID}, {"success", true}}));
}

void ZQCFontManager::downloadFontWithFontURL(const std::string& url, const std::optional<std::string>& fontID,
                                             const std::optional<std::string>& fontFileName) {
    // An id or file name from the synchronised list names files: only plain
    // components do.
    if (!fontID || !fontFileName || !isSafeName(*fontID) || !isSafeName(*fontFileName))
        return;
    if (!ZQCReachabilityService::sharedInstance()->isReachable()) {
        ZQCToastPresenter::current().showAttention(kNoNetworkText);
        return;
    }
    std::error_code ignored;
    // The font may be on disk while its flag says otherwise; the flag is put right and listeners
    // are told as after a download.
    if (std::filesystem::is_regular_file(fontsPath() / *fontID / *fontFileName, ignored)) {
        updateFontDownloadStatus(true, *fontID);
        postManagerNotification(*fontID);
        return;
    }
    if (isDownloadingWithFontID(*fontID))
        return;
    const std::string id = *fontID;
    downloaderDic_[id] =
        ZQCFontDownloader::download(url, id, fontsPath(), [this, id](ZQCFontDownloader&, bool success) {
            // The entry leaves the map whatever the outcome, so a failed font can be tried again,
            // while kept holds the downloader until this callback returns.
            auto kept = std::move(downloaderDic_[id]);
            downloaderDic_.erase(id);
            if (!success)
                return;
            updateFontDownloadStatus(true, id);
            postManagerNotification(id);
        });
}

void ZQCFontManager::resetForTesting() {
    // Cancelling first drops the callbacks, which capture this manager and would otherwise touch
    // the cleared state. The next fontInfoArray() call reads the store afresh.
    for (auto& [id, downloader] : downloaderDic_)
        downloader->cancel();
    downloaderDic_.clear();
    fontInfoArray_.clear();
    loaded_ = false;
}
