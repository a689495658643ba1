#pragma once

#include "app/media/ZQCImageUpload.h"

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ZQCImageUploadModel;
namespace ui {
class Image;
}

// What the picture uploads need of the chat screen around them.
class ZQCIMChatPictureHost {
public:
    virtual ~ZQCIMChatPictureHost() = default;
    // The group the pictures go to; nothing: no upload starts.
    virtual std::optional<std::string> pictureNameSpaceId() = 0;
    virtual void imageUploadProgress(const std::string& recordId, int32_t done, int32_t total) = 0;
    virtual void imageUploadFinish(const std::shared_ptr<ZQCImageUploadModel>& result,
                                   const std::string& recordId) = 0;
    virtual void imageUploadFail(const std::string& recordId) = 0;
};

// The chat screen's picture uploads, one per picture message and filed under
// its record id: the big picture goes up in chunks, progress and the end
// reach the screen, and on success both pictures are kept in the image cache
// under the addresses the server gave, so the message shows them without a
// download. Main thread.
class ZQCIMChatPictureUploads final : public ZQCImageUploadDelegate, public base::SharedRoot {
public:
    using ImagePtr = std::shared_ptr<const ui::Image>;
    static constexpr const char* kSmallPicSuffix = "smallPic";
    static constexpr const char* kUploadFailedText = "上传图片失败";

    static std::shared_ptr<ZQCIMChatPictureUploads> create(std::weak_ptr<ZQCIMChatPictureHost> host);
    ~ZQCIMChatPictureUploads() override;

    // The message exists: file both pictures and upload the big one.
    void handleSendImgAfterCreateMsgItem(const std::string& recordId, const ImagePtr& bigImage,
                                         const ImagePtr& smallImage);
    // Files a picture again for a resend.
    void fileImage(const std::string& recordId, const ImagePtr& bigImage);
    void uploadImage(const std::string& recordId);
    // Leaving or the background: every upload under way is dropped, each
    // record id handed to `abandoned`; the pictures stay filed.
    void abandonUploads(const std::function<void(const std::string& recordId)>& abandoned);

    // A picture kept as JPEG of full quality, in memory and on disk.
    static void storeImage(const ImagePtr& image, const std::string& key);

    int32_t imageUploadImageNum(ZQCImageUpload&) override { return 1; }
    ImagePtr imageAtIndex(ZQCImageUpload& upload, int32_t index) override;
    int32_t picTypeAtIndex(ZQCImageUpload&, int32_t) override { return 0; }
    void completeChunk(ZQCImageUpload& upload, int64_t done, int64_t total) override;
    void imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) override;
    void imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) override;

    const std::map<std::string, ImagePtr>& sendImages() const { return sendImages_; }
    const std::map<std::string, std::shared_ptr<ZQCImageUpload>>& imageUploaderArr() const {
        return imageUploaderArr_;
    }

private:
    explicit ZQCIMChatPictureUploads(std::weak_ptr<ZQCIMChatPictureHost> host) : host_(std::move(host)) {}
    void endUpload(ZQCImageUpload& upload);

    std::weak_ptr<ZQCIMChatPictureHost> host_;
    std::map<std::string, ImagePtr> sendImages_;
    std::map<std::string, std::shared_ptr<ZQCImageUpload>> imageUploaderArr_;
};
