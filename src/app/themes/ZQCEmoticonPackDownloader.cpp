/*
 * Carries one pack from the first notification to its installed folder. download() announces the
 * start and then begins the fetch, whose weakly bound callbacks report progress and finally
 * deliver the body. The body goes through a temporary zip and a temporary folder, both beside the
 * target, so that installing is a single rename. end() then settles the status, tells the owner
 * and posts last. Once cancel() has run, neither the owner's callback nor post() has any effect.
 */
#include "app/themes/ZQCEmoticonPackDownloader.h"

#include "app/themes/ZQCPackFetch.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ZipArchive.h"

#include <system_error>

namespace {

// Emoticon packs are small; a bigger archive is refused before unpacking.
constexpr uint64_t kMaxUnpackedPackBytes = uint64_t{64} << 20;
constexpr uint64_t kMaxPackMapBytes = 1 << 20;

// Best effort: a missing path is no error, and other failures are ignored because the steps that
// follow report their own.
void removePackPath(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The lines of a map that name an emoticon ("title=name").
int32_t packMapEntries(std::string_view text) {
    // With "a=b\nnote\nc=d\n" the first and third lines hold "=", so the result is 2; the final
    // newline adds no further line.
    int32_t entries = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (text.substr(start, end - start).find('=') != std::string_view::npos)
            ++entries;
        start = end + 1;
    }
    return entries;
}

} // namespace

std::string ZQCEmoticonPackDownloader::notificationName(const std::string& packId) {
    return std::string(kNotificationPrefix) + "_" + packId;
}

std::shared_ptr<ZQCEmoticonPackDownloader> ZQCEmoticonPackDownloader::download(const std::string& url,
                                                                               std::string packId,
                                                                               std::filesystem::path folder,
                                                                               Ended ended) {
    // The constructor is private, which make_shared could not reach, hence the plain new.
    std::shared_ptr<ZQCEmoticonPackDownloader> downloader(new ZQCEmoticonPackDownloader());
    downloader->packId_ = std::move(packId);
    downloader->folder_ = std::move(folder);
    downloader->ended_ = std::move(ended);
    downloader->status_ = kStarted;
    // Posted before the fetch exists, so observers see kStarted ahead of any progress.
    downloader->post();
    // The downloader owns the fetch, and the fetch refers back only weakly. Dropping the last
    // owner therefore destroys the downloader, and its destructor cancels the transfer.
    downloader->fetch_ =
        ZQCPackFetch::start(url, base::bindWeak(*downloader, &ZQCEmoticonPackDownloader::handleProgress),
                            base::bindWeak(*downloader, &ZQCEmoticonPackDownloader::handleBody));
    return downloader;
}

ZQCEmoticonPackDownloader::~ZQCEmoticonPackDownloader() {
    if (fetch_)
        fetch_->cancel();
}

void ZQCEmoticonPackDownloader::cancel() {
    // Both outlets are shut before the fetch is cancelled, so even a callback made during that
    // call would report nothing.
    cancelled_ = true;
    ended_ = nullptr;
    if (fetch_)
        fetch_->cancel();
}

void ZQCEmoticonPackDownloader::post() {
    if (cancelled_)
        return;
    base::NotificationCenter::defaultCenter().post(
        notificationName(packId_), nullptr,
        base::Dictionary::create({{"emoticonDownloadStatus", status_},
                                  {"packId", packId_},
                                  {"progress", static_cast<double>(currentProgress_)}}));
}

void ZQCEmoticonPackDownloader::handleProgress(float progress) {
    currentProgress_ = progress;
    status_ = kProgress;
    post();
}

void ZQCEmoticonPackDownloader::handleBody(const base::Data* body) {
    // No body, a failed unpack and a map without entries all come out as 0, which is the one sign
    // of failure here; the progress then falls back to 0.
    const int32_t entries = body ? unpack(*body) : 0;
    currentProgress_ = entries > 0 ? 1 : 0;
    end(entries > 0, entries);
}

int32_t ZQCEmoticonPackDownloader::unpack(std::span<const uint8_t> body) {
    const auto parent = folder_.parent_path();
    const auto archive = parent / (packId_ + ".zip");
    const auto unpacking = parent / (packId_ + ".unpacking");
    // A run that was cut short may have left this folder behind, and its old files would mix with
    // the new ones.
    removePackPath(unpacking);
    std::error_code made;
    std::filesystem::create_directories(parent, made);
    if (!base::FileManager::writeFileAtomically(archive, body).ok())
        return 0;
    // The unpacker refuses any entry that would land outside the folder.
    const bool unpacked = base::ZipArchive::unzipToFolder(archive, unpacking, true, kMaxUnpackedPackBytes).ok();
    // The zip has served its purpose whether or not it unpacked.
    removePackPath(archive);
    int32_t entries = 0;
    if (unpacked) {
        auto map = base::FileManager::readFile(unpacking / "map.txt", kMaxPackMapBytes);
        if (map.ok())
            entries =
                packMapEntries(std::string_view(reinterpret_cast<const char*>(map.value().data()), map.value().size()));
    }
    std::error_code error;
    // A directory cannot be renamed onto one that has contents, so the target is cleared first.
    // This waits until the new pack has proved to have entries.
    if (entries > 0) {
        removePackPath(folder_);
        std::filesystem::rename(unpacking, folder_, error);
    }
    // Also covers a failed rename: the entries were counted, but the pack is not in place, so the
    // caller must get 0.
    if (entries == 0 || error) {
        removePackPath(unpacking);
        return 0;
    }
    return entries;
}

void ZQCEmoticonPackDownloader::end(bool success, int32_t entries) {
    status_ = success ? kFinished : kFailed;
    // The owner's callback may release the last outside reference, as the manager does by erasing
    // its map entry; self keeps the object alive until post() is done. The exchange empties ended_
    // first, so the callback runs at most once. Posting comes last so that observers of kFinished
    // find the owner's bookkeeping done.
    auto self = base::sharedFrom(*this);
    if (auto ended = std::exchange(ended_, nullptr))
        ended(*this, success, entries);
    post();
}
