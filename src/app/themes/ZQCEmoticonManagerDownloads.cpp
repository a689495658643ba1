/*
 * Runs the life of emoticon packs: starting, tracking and stopping downloads, and removing
 * installed packs. The downloaders_ map has one entry per running download, keyed by pack id, and
 * being in that map is what counts as downloading. A download that ends comes back through
 * downloadEnded, which drops the entry and, on success, rewrites the record file. Removal deletes
 * the folder on a serial queue but edits the record on the main thread, where downloads edit it
 * too, so two read-edit-write rounds cannot overlap.
 */
#include "app/themes/ZQCEmoticonManager.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/themes/ZQCEmoticonPackDownloader.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr const char* kPackNoNetworkText = "当前网络不可用，请检查你的网络设置噢";
// Packs say nothing of their emoticons' size; big emoticons are drawn at
// this side.
constexpr double kPackEmoticonSide = 120;

void postPackManagerNotification(int64_t status, const std::string& packId, bool success) {
    base::NotificationCenter::defaultCenter().post(
        kZQCEmoticonManagerNotification, nullptr,
        base::Dictionary::create({{"status", status}, {"packId", packId}, {"success", success}}));
}

const std::shared_ptr<base::DispatchQueue>& emoticonPackQueue() {
    // Created on first use and then shared, so removals run one after another.
    static const auto queue = base::DispatchQueue::createSerial("ZQCEmoticonManager");
    return queue;
}

bool isPackAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

} // namespace

bool ZQCEmoticonManager::downloadingWithPackId(const std::optional<std::string>& packId) {
    if (!packId)
        return false;
    const auto& downloads = sharedInstance()->downloaders_;
    return downloads.find(*packId) != downloads.end();
}

double ZQCEmoticonManager::downloadProgressWithPackId(const std::optional<std::string>& packId) {
    if (!packId)
        return -1;
    const auto& downloads = sharedInstance()->downloaders_;
    const auto found = downloads.find(*packId);
    // -1 tells "no download" apart from a running one that is still at 0.
    return found == downloads.end() ? -1 : found->second->currentProgress();
}

void ZQCEmoticonManager::removeEmoticonWithPackIdAsync(const std::optional<std::string>& packId) {
    // The decimal test matters before a recursive delete, since the folder look-up alone also
    // accepts ids that are not numbers.
    if (!isPackId(packId) || !hasEmoticonPackWithId(packId))
        return;
    // The tasks below run after this call has returned, so they get copies and not the caller's
    // reference.
    const std::string id = *packId;
    const auto folder = *emoticonPackPathWithPackId(packId);
    emoticonPackQueue()->async([id, folder] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        // remove_all reports no error for a folder that is already gone, so a second removal
        // queued for the same pack still counts as removed.
        const bool removed = !error;
        base::RunLoop::main().post([id, removed] {
            // The record is read here and not before the deletion, so packs recorded in the
            // meantime are kept.
            auto packs = downloadedEmoticon();
            std::erase_if(packs, [&](const ZQCEmoticonPackInfo& pack) { return pack.packId == id; });
            const bool written = writeDownloadedEmoticon(packs);
            postPackManagerNotification(2, id, removed && written);
        });
    });
}

void ZQCEmoticonManager::downloadEmoticonWithPackURL(const std::string& url, const std::optional<std::string>& packId,
                                                     const std::optional<std::string>& packName) {
    // The id names the pack's folder: only a decimal one does.
    if (!isPackId(packId) || !packName)
        return;
    // Tested before the installed check, so without a network even an installed pack gets the
    // toast and no status 0.
    if (!ZQCReachabilityService::sharedInstance()->isReachable()) {
        ZQCToastPresenter::current().showAttention(kPackNoNetworkText);
        return;
    }
    if (hasEmoticonPackWithId(packId)) {
        postPackManagerNotification(0, *packId, true);
        return;
    }
    if (downloadingWithPackId(packId) || !isPackAddress(url))
        return;
    const std::string id = *packId;
    const std::string name = *packName;
    // The manager's map owns the downloader and the downloader owns this callback; a strong
    // pointer here would close a cycle that keeps them alive.
    std::weak_ptr<ZQCEmoticonManager> weak = sharedInstance();
    downloaders_[id] = ZQCEmoticonPackDownloader::download(
        url, id, *emoticonPackPathWithPackId(packId),
        [weak, id, name](ZQCEmoticonPackDownloader&, bool success, int32_t entries) {
            if (auto self = weak.lock())
                self->downloadEnded(id, name, success, entries);
        });
}

void ZQCEmoticonManager::downloadEnded(const std::string& packId, const std::string& packName, bool success,
                                       int32_t entries) {
    // The downloader holds itself until it has posted its last status.
    downloaders_.erase(packId);
    // The entry is already gone at this point, so a failed pack can be requested again.
    if (!success)
        return;
    auto packs = downloadedEmoticon();
    // Dropping an older record of the same id first avoids duplicates; a pack downloaded again
    // moves to the end of the list.
    std::erase_if(packs, [&](const ZQCEmoticonPackInfo& pack) { return pack.packId == packId; });
    packs.push_back({packId, entries, kPackEmoticonSide, kPackEmoticonSide, packName});
    writeDownloadedEmoticon(packs);
}

void ZQCEmoticonManager::stopDownloadingEmoticonWithPackId(const std::optional<std::string>& packId) {
    if (!packId)
        return;
    const auto found = downloaders_.find(*packId);
    if (found == downloaders_.end())
        return;
    // Moved out so that the downloader outlives the erase. By the time status 1 is posted the pack
    // no longer counts as downloading, and since cancel() drops the callback, downloadEnded is not
    // called for it.
    auto downloader = std::move(found->second);
    downloaders_.erase(found);
    downloader->cancel();
    postPackManagerNotification(1, *packId, true);
}
