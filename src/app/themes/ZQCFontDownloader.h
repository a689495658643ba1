#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class ZQCPackFetch;

// Fetches one font's pack (a zip archive) and unpacks it into the font's
// folder, posting "kZQCFontDownloadNotification_<id>" at every status change
// with "fontDownloadStatus", "fontID" and "progress". Main thread only.
class ZQCFontDownloader : public base::SharedRoot {
public:
    static constexpr const char* kNotificationPrefix = "kZQCFontDownloadNotification";
    enum Status : int64_t { kStarted = 1, kProgress = 2, kFinished = 3, kFailed = 4 };
    using Ended = std::function<void(ZQCFontDownloader& downloader, bool success)>;

    // `folder`: where the font's folder goes; the pack lands beside it first.
    static std::shared_ptr<ZQCFontDownloader> download(const std::string& url, std::string fontID,
                                                       std::filesystem::path folder, Ended ended);
    ~ZQCFontDownloader();

    void cancel();
    const std::string& fontID() const { return fontID_; }
    int64_t status() const { return status_; }
    float currentProgress() const { return currentProgress_; }

    static std::string notificationName(const std::string& fontID);

private:
    ZQCFontDownloader() = default;
    void handleProgress(float progress);
    void handleBody(const base::Data* body);
    void post();
    void end(bool success);

    std::string fontID_;
    std::filesystem::path folder_;
    Ended ended_;
    std::shared_ptr<ZQCPackFetch> fetch_;
    int64_t status_ = 0;
    float currentProgress_ = 0;
};
