#include "app/themes/ZQCFontDownloader.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ZipArchive.h"

#include <fstream>

std::string ZQCFontDownloader::notificationName(const std::string& fontID) {
    return std::string(kNotificationPrefix) + "_" + fontID;
}

std::shared_ptr<ZQCFontDownloader> ZQCFontDownloader::download(const std::string& url, std::string fontID,
                                                               std::filesystem::path folder, Ended ended) {
    std::shared_ptr<ZQCFontDownloader> downloader(new ZQCFontDownloader());
    downloader->fontID_ = std::move(fontID);
    downloader->folder_ = std::move(folder);
    downloader->ended_ = std::move(ended);
    downloader->responder_ =
        MXPRequestResponder::create(base::bindWeak(*downloader, &ZQCFontDownloader::handleRequest));
    downloader->status_ = kStarted;
    downloader->post();
    if (!downloader->responder_->GET(url, nullptr, {}))
        downloader->end(false);
    return downloader;
}

ZQCFontDownloader::~ZQCFontDownloader() {
    if (responder_)
        responder_->cancelRequests();
}

void ZQCFontDownloader::cancel() {
    ended_ = nullptr;
    if (responder_)
        responder_->cancelRequests();
}

void ZQCFontDownloader::post() {
    base::NotificationCenter::defaultCenter().post(
        notificationName(fontID_), nullptr,
        base::Dictionary::create({{"fontDownloadStatus", status_},
                                  {"fontID", fontID_},
                                  {"progress", static_cast<double>(currentProgress_)}}));
}

void ZQCFontDownloader::handleRequest(const std::shared_ptr<MXPHttpRequest>& request) {
    if (!request)
        return;
    if (!request->hasEnded()) {
        const auto total = request->downloadTotalBytes();
        if (total > 0) {
            currentProgress_ =
                static_cast<float>(static_cast<double>(request->downloadBytes()) / static_cast<double>(total));
            status_ = kProgress;
            post();
        }
        return;
    }
    if (request->state() == MXPHttpRequest::kCancelled)
        return;
    const auto& response = request->response();
    if (request->state() != MXPHttpRequest::kSucceeded || !response || response->head.statusCode >= 400) {
        end(false);
        return;
    }
    const auto pack = folder_ / (fontID_ + ".zip");
    {
        std::ofstream out(pack, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(response->body.data()),
                  static_cast<std::streamsize>(response->body.size()));
        if (!out) {
            end(false);
            return;
        }
    }
    // The unpacker refuses any entry that would land outside the folder.
    const bool unpacked = base::ZipArchive::unzipToFolder(pack, folder_ / fontID_, true).ok();
    std::error_code ignored;
    std::filesystem::remove(pack, ignored);
    currentProgress_ = unpacked ? 1 : 0;
    end(unpacked);
}

void ZQCFontDownloader::end(bool success) {
    status_ = success ? kFinished : kFailed;
    auto self = base::sharedFrom(*this);
    if (auto ended = std::exchange(ended_, nullptr))
        ended(*this, success);
    post();
}
