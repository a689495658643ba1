/*
 * Downloads one font pack and unpacks it into a folder named by the font id. Control runs from
 * download() through the fetch's progress and body callbacks to end(), which sets the final
 * status, calls the owner back and then posts. The fetch holds the object only weakly, so
 * releasing the last owner destroys it and stops the transfer.
 */
#include "app/themes/ZQCFontDownloader.h"

#include "app/themes/ZQCPackFetch.h"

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
    downloader->status_ = kStarted;
    downloader->post();
    downloader->fetch_ = ZQCPackFetch::start(url, base::bindWeak(*downloader, &ZQCFontDownloader::handleProgress),
                                             base::bindWeak(*downloader, &ZQCFontDownloader::handleBody));
    return downloader;
}

ZQCFontDownloader::~ZQCFontDownloader() {
    if (fetch_)
        fetch_->cancel();
}

void ZQCFontDownloader::cancel() {
    // Cleared before the fetch is cancelled, so the owner hears nothing more from this download.
    ended_ = nullptr;
    if (fetch_)
        fetch_->cancel();
}

void ZQCFontDownloader::post() {
    base::NotificationCenter::defaultCenter().post(
        notificationName(fontID_), nullptr,
        base::Dictionary::create({{"fontDownloadStatus", status_},
                                  {"fontID", fontID_},
                                  {"progress", static_cast<double>(currentProgress_)}}));
}

void ZQCFontDownloader::handleProgress(float progress) {
    currentProgress_ = progress;
    status_ = kProgress;
    post();
}

void ZQCFontDownloader::handleBody(const base::Data* body) {
    if (!body) {
        end(false);
        return;
    }
    // For the id "7" the zip is "7.zip" and the fonts go to the folder "7" next to it. The id is
    // used as a path part unchecked, so the caller must pass a plain name, as ZQCFontManager does.
    // folder_ must exist already, because opening a stream creates no directories.
    const auto pack = folder_ / (fontID_ + ".zip");
    {
        // The inner scope closes the stream before unpacking, so buffered bytes have reached the
        // file by then.
        std::ofstream out(pack, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(body->data()), static_cast<std::streamsize>(body->size()));
        // One test catches both a file that did not open and a write that failed.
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
    // Holds the object through the callback, in which the owner may drop its reference, because
    // post() still reads the members afterwards.
    auto self = base::sharedFrom(*this);
    if (auto ended = std::exchange(ended_, nullptr))
        ended(*this, success);
    post();
}
