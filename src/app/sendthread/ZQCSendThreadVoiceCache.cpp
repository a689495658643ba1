#include "app/sendthread/ZQCSendThreadVoiceCache.h"

#include "app/media/ZQCVoiceFiles.h"
#include "app/sendthread/ZQCSendThreadDrafts.h"
#include "app/widgets/ZQCAudioRecordView.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"

#include <algorithm>
#include <cmath>

namespace ZQCSendThreadVoiceCache {

namespace {

constexpr const char* kPrefix = "ZQCSendThreadViewControllerID=";
constexpr const char* kFileKey = "voiceUrlString";
constexpr const char* kDurationKey = "durationTime";
constexpr const char* kMD5Key = "voiceMD5";
constexpr std::string_view kAmrSuffix = ".amr";

// The clip a kept file name stands for, in the composer's folder. Only the
// last component of what was kept counts (an older entry kept a whole path).
std::optional<std::filesystem::path> keptClip(const std::string& kept) {
    std::string file = std::filesystem::path(kept).filename().string();
    if (!base::hasSuffix(file, kAmrSuffix))
        return std::nullopt;
    file.resize(file.size() - kAmrSuffix.size());
    return ZQCVoiceFiles::amrFileUrlByName(file, std::string(kFolder));
}

// The record view's cache file level, written through.
MXPStorage clipStore() {
    return MXPStorage(ZQCAudioRecordView::kCacheNameSpace, kMXPStorageTypeFile);
}

} // namespace

std::optional<std::string> clipName(const std::optional<std::string>& fid) {
    const auto key = ZQCSendThreadDrafts::forumKey(fid);
    return key ? std::optional<std::string>(kPrefix + *key) : std::nullopt;
}

bool save(ZQCAudioRecordView& view, const std::optional<std::string>& fid) {
    const auto key = clipName(fid);
    const auto& file = view.amrFileUrl();
    if (!key || !file)
        return false;
    auto entry = base::Dictionary::create();
    entry->set(kFileKey, file->filename().string());
    entry->set(kDurationKey, base::format("%f", view.voiceDuration()));
    if (!view.voiceUploadedMD5().empty())
        entry->set(kMD5Key, view.voiceUploadedMD5());
    // On disk once this returns (the cache's own writes wait on a background
    // queue), so the clip of a saved draft outlives a killed process.
    (void)view.cache();
    return clipStore().saveDictionary(entry, *key).ok();
}

bool load(ZQCAudioRecordView& view, const std::optional<std::string>& fid) {
    const auto key = clipName(fid);
    if (!key)
        return false;
    auto& cache = view.cache();
    const auto stored = cache.objectForKey(*key);
    if (stored.isNull())
        return false;
    const auto entry = stored.dictionary();
    if (!entry) {
        cache.removeObjcetForKey(*key);
        return false;
    }
    const auto kept = MXPExtension::stringAtPath(entry, kFileKey);
    const auto duration = entry->lookup(kDurationKey);
    if (!kept || duration.isNull())
        return false;
    const auto clip = keptClip(*kept);
    if (!clip)
        return false;
    view.setAmrFileUrl(*clip);
    // Kept as text ("%f"); an older entry kept the number.
    const auto* text = duration.string();
    view.setVoiceDuration(text ? base::doubleValue(*text) : duration.doubleValue());
    const auto md5 = MXPExtension::stringAtPath(entry, kMD5Key).value_or("");
    view.setVoiceUploadedMD5(md5);
    if (!md5.empty())
        view.setVoiceHasUploaded(true);
    view.existDraftAfterLoadDraft();
    return true;
}

void remove(ZQCAudioRecordView& view, const std::optional<std::string>& fid) {
    const auto key = clipName(fid);
    if (!key)
        return;
    (void)view.cache();
    (void)clipStore().removeDataForKey(*key);
    ZQCVoiceFiles::removeAmrFileByName(*key, std::string(kFolder));
}

} // namespace ZQCSendThreadVoiceCache
