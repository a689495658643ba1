// Big emoticons of ZQNetImageView: installed packs first, then the cache,
// then the network.
#include "app/widgets/ZQNetImageView.h"

#include "app/items/ZQCPostRules.h"
#include "app/media/ZQCPathComponents.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"

#include "mxp/core/MXPExtensionString.h"
#include "platform/base/FileManager.h"
#include "platform/ui/image/ImageDecoder.h"

#include <system_error>

namespace {

// The largest emoticon file read from a pack.
constexpr uint64_t kMaxEmoticonFileBytes = 8 * 1024 * 1024;
// At most this many characters, "_h" included, may follow the animated
// name's stem.
constexpr size_t kAnimatedSuffixLimit = 7;

// An absent URL counts as not cached. The lookup key is the URL after UTF8Encoding, not the raw
// string.
bool isCached(const std::optional<std::string>& url) {
    return url && ZQCWebImageCache::sharedInstance()->imageFromKey(MXPExtension::UTF8Encoding(*url), true);
}

} // namespace

// Maps an emoticon URL to a path in the folder of its installed pack, or to nothing when the URL
// yields no pack id or the pack is not there. The file itself is not looked for, so callers check
// that it exists.
std::optional<std::filesystem::path> ZQNetImageView::packFileForEmoticon(const std::string& url, const char* extension,
                                                                         std::optional<size_t> lengthLimit) {
    const auto packId = ZQCPostRules::bigEmoticonPackId(url);
    if (!packId || !ZQCEmoticonManager::hasEmoticonPackWithId(packId))
        return std::nullopt;
    auto folder = ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
    if (!folder)
        return std::nullopt;
    const auto slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    const auto mark = name.rfind("_h");
    // With the limit of 7, "smile_h.gif" has 6 characters from "_h" on and becomes "smile.gif",
    // while "smile_h_2x.gif" has 9 and keeps its name. Without a limit "_h" is cut whatever
    // follows it, and a name that lacks it gets the extension added.
    if (mark != std::string::npos && (!lengthLimit || name.size() - mark <= *lengthLimit))
        name = name.substr(0, mark) + extension;
    else if (mark == std::string::npos && !lengthLimit)
        name += extension;
    return ZQCPathComponents::childOf(*folder, name);
}

// Takes the first source that has the emoticon: the pack's animation, the cached animation, then
// the cached still image. A cached animation wins even when isGif is false; the still image is
// passed over when isGif is true.
void ZQNetImageView::loadEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info,
                                                  const std::optional<std::string>& defaultKey, bool isGif,
                                                  bool shouldDownloadAnyway) {
    if (!info)
        return;
    const auto& dynamicPath = info->dynamicPath;
    const auto& staticPath = info->staticPath;
    if (dynamicPath) {
        auto file = packFileForEmoticon(*dynamicPath, ".gif", kAnimatedSuffixLimit);
        // With an error code the file check does not throw; a failed check reads as no file and
        // the search goes on.
        std::error_code error;
        if (file && std::filesystem::is_regular_file(*file, error)) {
            loadLocalEmoticonWithPath(*file, true);
            return;
        }
    }
    if (isCached(dynamicPath)) {
        bShowGif_ = true;
        if (netCurrentURL() != dynamicPath)
            loadFromURL(dynamicPath, defaultKey);
        return;
    }
    if (isCached(staticPath) && !isGif) {
        if (netCurrentURL() != staticPath)
            loadFromURL(staticPath, defaultKey);
        return;
    }
    // Reached when no local copy served. The flag is set even if no download follows.
    bShowGif_ = isGif;
    if (shouldDownloadAnyway)
        loadFromURL(isGif ? dynamicPath : staticPath, defaultKey);
}

// A still image that cannot be read is set as null, while an animation that cannot be read or
// shown has its GIF view removed.
void ZQNetImageView::loadLocalEmoticonWithPath(const std::filesystem::path& path, bool gif) {
    auto bytes = base::FileManager::readFile(path, kMaxEmoticonFileBytes);
    if (!gif) {
        setImage(bytes.ok() ? ui::ImageDecoder::decode(bytes.value()) : nullptr);
        return;
    }
    if (bytes.ok() && showGifView(bytes.value()))
        return;
    removeGifView();
}

void ZQNetImageView::loadStaticEmoticonWithPath(const std::optional<std::string>& url) {
    if (!url)
        return;
    auto file = packFileForEmoticon(*url, ".png", std::nullopt);
    std::error_code error;
    if (file && std::filesystem::is_regular_file(*file, error)) {
        loadLocalEmoticonWithPath(*file, false);
        return;
    }
    loadFromURL(url, std::nullopt);
}
