/*
 * Runs picture uploads for a chat screen, with two maps keyed by record id: the pictures waiting
 * to be sent and the uploads under way. A picture is filed first, then uploadImage() starts an
 * upload that fetches it back through imageAtIndex(). Progress and the outcome come in as delegate
 * calls and are passed to the weakly held host. Success and failure both finish in endUpload(),
 * which drops the pictures and the upload, while abandonUploads() drops the uploads only.
 */
#include "app/chat/ZQCIMChatPictureUploads.h"

#include "app/media/ZQCImageUploadModel.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"

#include <algorithm>

std::shared_ptr<ZQCIMChatPictureUploads> ZQCIMChatPictureUploads::create(std::weak_ptr<ZQCIMChatPictureHost> host) {
    return std::shared_ptr<ZQCIMChatPictureUploads>(new ZQCIMChatPictureUploads(std::move(host)));
}

ZQCIMChatPictureUploads::~ZQCIMChatPictureUploads() {
    for (auto& [recordId, upload] : imageUploaderArr_) {
        upload->setDelegate({});
        upload->cancel();
    }
}

// A failed JPEG encoding leaves `data` null, and the image is still handed to the cache under the
// key.
void ZQCIMChatPictureUploads::storeImage(const ImagePtr& image, const std::string& key) {
    if (!image || key.empty())
        return;
    ZQCImageData::Bytes data;
    if (auto jpeg = ui::ImageEncoder::jpeg(image->bitmap(), 1.0); jpeg.ok())
        data = std::make_shared<const base::Data>(std::move(jpeg).value());
    ZQCWebImageCache::sharedInstance()->storeImage(image, std::move(data), key, true);
}

void ZQCIMChatPictureUploads::handleSendImgAfterCreateMsgItem(const std::string& recordId, const ImagePtr& bigImage,
                                                              const ImagePtr& smallImage) {
    if (recordId.empty())
        return;
    // Both pictures are filed before the upload starts, since imageAtIndex() looks them up by
    // record id. Record "17" files the big one under "17" and the small one under "17smallPic".
    sendImages_[recordId] = bigImage;
    sendImages_[recordId + kSmallPicSuffix] = smallImage;
    uploadImage(recordId);
}

// Needed before a resend after a failure, because endUpload() has removed the pictures by then.
// The small one is not filed again here.
void ZQCIMChatPictureUploads::fileImage(const std::string& recordId, const ImagePtr& bigImage) {
    if (!recordId.empty())
        sendImages_[recordId] = bigImage;
}

void ZQCIMChatPictureUploads::uploadImage(const std::string& recordId) {
    auto host = host_.lock();
    // A missing host and a host without a group end alike: no upload is made and the filed
    // pictures stay for a later try.
    const auto group = host ? host->pictureNameSpaceId() : std::nullopt;
    if (!group)
        return;
    auto upload = ZQCImageUpload::create();
    upload->setDelegate(base::weakFrom(*this));
    upload->setRecordId(recordId);
    // A second upload for the same record replaces the first. The old one loses its delegate
    // before it is cancelled, so its late reports cannot end the new one.
    if (auto old = imageUploaderArr_.find(recordId); old != imageUploaderArr_.end()) {
        old->second->setDelegate({});
        old->second->cancel();
    }
    // Filed before it starts: a refusal may be told at once.
    imageUploaderArr_[recordId] = upload;
    upload->uploadToGroup(*group);
}

// The index is ignored because imageUploadImageNum() announces a single picture. Null when none is
// filed for the record.
ZQCIMChatPictureUploads::ImagePtr ZQCIMChatPictureUploads::imageAtIndex(ZQCImageUpload& upload, int32_t) {
    const auto found = sendImages_.find(upload.recordId());
    return found != sendImages_.end() ? found->second : nullptr;
}

// The host takes 32-bit counts, so the values are clamped before the cast: 3000000000 becomes
// 2147483647 and -1 becomes 0.
void ZQCIMChatPictureUploads::completeChunk(ZQCImageUpload& upload, int64_t done, int64_t total) {
    if (auto host = host_.lock())
        host->imageUploadProgress(upload.recordId(), static_cast<int32_t>(std::clamp<int64_t>(done, 0, INT32_MAX)),
                                  static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

void ZQCIMChatPictureUploads::imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) {
    if (!result.model)
        return;
    // endUpload() erases the map's reference, which may be the last one; this one keeps `upload`
    // valid until the method returns.
    auto keep = base::sharedFrom(upload);
    const std::string recordId = upload.recordId();
    if (auto host = host_.lock())
        host->imageUploadFinish(result.model, recordId);
    // Looked up after the host's callback, so a change the host makes to the filed pictures cannot
    // leave these iterators stale.
    const auto big = sendImages_.find(recordId);
    const auto small = sendImages_.find(recordId + kSmallPicSuffix);
    if (big != sendImages_.end() && result.model->bigPicURL)
        storeImage(big->second, *result.model->bigPicURL);
    if (small != sendImages_.end() && result.model->smlPicURL)
        storeImage(small->second, *result.model->smlPicURL);
    // Comes last, because it erases the pictures that were just read for the cache.
    endUpload(upload);
}

void ZQCIMChatPictureUploads::imageDidUploadFailure(ZQCImageUpload& upload, const std::optional<base::Error>& error) {
    auto keep = base::sharedFrom(upload);
    std::string text;
    if (error && error->userInfo())
        if (const base::Value* message = error->userInfo()->find("errmsg"))
            text = message->description();
    // The server's "errmsg" is shown when it yields text; a missing or empty one falls back to the
    // fixed message.
    ZQCProgressHUD::showErrorWithStatus(text.empty() ? kUploadFailedText : text);
    if (auto host = host_.lock())
        host->imageUploadFail(upload.recordId());
    endUpload(upload);
}

void ZQCIMChatPictureUploads::endUpload(ZQCImageUpload& upload) {
    const std::string recordId = upload.recordId();
    sendImages_.erase(recordId);
    sendImages_.erase(recordId + kSmallPicSuffix);
    upload.setDelegate({});
    const auto found = imageUploaderArr_.find(recordId);
    // The entry is erased only while it still holds this very upload; a newer one filed under the
    // same record id stays.
    if (found != imageUploaderArr_.end() && found->second.get() == &upload)
        imageUploaderArr_.erase(found);
}

void ZQCIMChatPictureUploads::abandonUploads(const std::function<void(const std::string& recordId)>& abandoned) {
    // The map is emptied before the loop, so `abandoned` may start or look up uploads without
    // disturbing the iteration. The clear() is there because a moved-from map has no guaranteed
    // content.
    auto uploads = std::move(imageUploaderArr_);
    imageUploaderArr_.clear();
    for (auto& [recordId, upload] : uploads) {
        if (abandoned)
            abandoned(recordId);
        upload->setDelegate({});
        upload->cancel();
    }
}
