#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

class ZQCPackFetch;

// Fetches one emoticon pack (a zip archive) and unpacks it into the pack's
// folder, posting "ZQCEmoticonDownloadNotification_<pack id>" on the main
// thread at every status change, with "emoticonDownloadStatus", "packId"
// and "progress". A pack is unpacked beside its folder and moved into place
// only whole and with its "map.txt", so a damaged or refused archive leaves
// no folder behind. Main thread only.
class ZQCEmoticonPackDownloader : public base::SharedRoot {
public:
    static constexpr const char* kNotificationPrefix = "ZQCEmoticonDownloadNotification";
    enum Status : int64_t { kStarted = 1, kProgress = 2, kFinished = 3, kFailed = 4 };
    // `entries`: the emoticons the pack's map lists (0 on failure).
    using Ended = std::function<void(ZQCEmoticonPackDownloader& downloader, bool success, int32_t entries)>;

    // `folder`: the pack's folder, which must not exist yet.
    static std::shared_ptr<ZQCEmoticonPackDownloader> download(const std::string& url, std::string packId,
                                                               std::filesystem::path folder, Ended ended);
    ~ZQCEmoticonPackDownloader();

    // Stops the transfer; nothing more is posted or reported.
    void cancel();
    const std::string& packId() const { return packId_; }
    int64_t status() const { return status_; }
    float currentProgress() const { return currentProgress_; }

    static std::string notificationName(const std::string& packId);

private:
    ZQCEmoticonPackDownloader() = default;
    void handleProgress(float progress);
    void handleBody(const base::Data* body);
    int32_t unpack(std::span<const uint8_t> body);
    void post();
    void end(bool success, int32_t entries);

    std::string packId_;
    std::filesystem::path folder_;
    Ended ended_;
    std::shared_ptr<ZQCPackFetch> fetch_;
    int64_t status_ = 0;
    float currentProgress_ = 0;
    bool cancelled_ = false;
};
