#pragma once

#include "app/media/ZQCImageUploadModel.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class Image;
}

class ZQCImageUpload;

// What a finished upload gives: for a post, the picture tags of every
// picture joined; for a group, the answer model of the first picture.
struct ZQCImageUploadResult {
    std::string tags;
    std::shared_ptr<ZQCImageUploadModel> model;
};

// The pictures of an upload and what becomes of it; held weakly.
class ZQCImageUploadDelegate {
public:
    virtual ~ZQCImageUploadDelegate() = default;
    virtual int32_t imageUploadImageNum(ZQCImageUpload&) { return 0; }
    virtual std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload&, int32_t) { return nullptr; }
    virtual int32_t picTypeAtIndex(ZQCImageUpload&, int32_t) { return 0; }
    virtual void imageDidUploadSuccess(ZQCImageUpload&, const ZQCImageUploadResult&) {}
    virtual void imageDidUploadFailure(ZQCImageUpload&, const std::optional<base::Error>&) {}
    // Chunks done of the current picture's chunks.
    virtual void completeChunk(ZQCImageUpload&, int64_t /*done*/, int64_t /*total*/) {}
};

// Uploads pictures one after another, each scaled and compressed by the
// user's upload quality and sent in chunks of 51,200 bytes, one request at a
// time; the server's answer may name the chunk it wants next. A new upload
// or cancel() ends the running one without a word. Main thread only.
class ZQCImageUpload final : public base::SharedRoot {
public:
    static constexpr size_t kChunkSize = 51200;
    static constexpr size_t kMaxJpegSize = 5242880;
    // The server's "go on at the chunk I name" refusal.
    static constexpr int64_t kChunkGapError = 2230203;

    struct ScaledData {
        base::Data data;
        int32_t width = 0;
        int32_t height = 0;
    };

    static std::shared_ptr<ZQCImageUpload> create() { return std::shared_ptr<ZQCImageUpload>(new ZQCImageUpload); }

    // An upload for a post.
    bool upload() { return uploadToGroup(std::nullopt); }
    // An upload for a group or another namespace (the result form only).
    bool uploadToGroup(std::optional<std::string> groupId);
    void cancel();

    // The JPEG of a picture at the user's upload quality and its size.
    static ScaledData imageDataForScaledAndRotatedImage(const std::shared_ptr<const ui::Image>& image);
    static std::vector<ZQCImageUploadChunk> sliceImage(const base::Data& data, int32_t width, int32_t height,
                                                       const std::string& md5);

    void setDelegate(std::weak_ptr<ZQCImageUploadDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& recordId() const { return recordId_; }
    void setRecordId(std::string recordId) { recordId_ = std::move(recordId); }
    const std::vector<std::string>& imageMd5Queue() const { return imageMd5Queue_; }
    const std::vector<std::shared_ptr<ZQCImageUploadModel>>& uploadModels() const { return uploadModels_; }
    int32_t imageNum() const { return imageNum_; }
    int32_t uploadedCount() const { return uploadedCount_; }
    bool isUploading() const { return isUploading_; }
    const std::vector<std::variant<std::string, std::shared_ptr<ZQCImageUploadModel>>>& uploadedImage() const {
        return uploadedImage_;
    }
    const std::optional<std::string>& groupID() const { return groupID_; }

private:
    ZQCImageUpload() = default;

    void startUploadToGroup();
    bool uploadImage(const std::shared_ptr<const ui::Image>& image);
    void uploadChunks(const std::shared_ptr<const std::vector<ZQCImageUploadChunk>>& chunks, size_t start);
    void onChunkAnswered(ZQCImageUploadModel& model,
                         const std::shared_ptr<const std::vector<ZQCImageUploadChunk>>& chunks, size_t start);
    void pictureFinished(ZQCImageUploadModel& model);
    void notifyUploadProgress(int64_t done, int64_t total);
    void endWithFailure(const std::optional<base::Error>& error);

    std::weak_ptr<ZQCImageUploadDelegate> delegate_;
    std::string recordId_;
    std::vector<std::string> imageMd5Queue_;
    std::vector<std::shared_ptr<ZQCImageUploadModel>> uploadModels_;
    int32_t imageNum_ = 0;
    int32_t uploadedCount_ = 0;
    bool isUploading_ = false;
    std::vector<std::variant<std::string, std::shared_ptr<ZQCImageUploadModel>>> uploadedImage_;
    std::optional<std::string> groupID_;
};
