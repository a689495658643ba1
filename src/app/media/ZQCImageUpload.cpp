/*
 * Uploads a delegate's pictures one after another, each as a JPEG cut into chunks that are sent
 * one at a time. uploadToGroup resets the state and enters startUploadToGroup, which asks for the
 * next picture; uploadImage scales, encodes and slices it, and uploadChunks sends a chunk.
 * onChunkAnswered picks the following chunk from the server's answer, and after the last one
 * pictureFinished stores the result and goes back to startUploadToGroup. Whether groupID_ is set
 * decides what uploadedImage_ holds, models or text tags, so it must stay the same throughout a
 * run.
 */
#include "app/media/ZQCImageUpload.h"

#include "app/media/ZQCUploadErrors.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/MXPExtensionImageOrientation.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPictureTooLarge = "你发送的图片太大了，换一张再发吧";
constexpr const char* kSendFailed = "发送失败，请重新再试试";

struct UploadQuality {
    float longestSide;
    double jpegQuality;
};

// Read afresh for each picture, so a changed setting takes effect from the next one. Missing
// settings count as type 0, which differs from the default branch in its JPEG quality.
UploadQuality uploadQuality() {
    const auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    switch (config ? config->noticeUpPicType : 0) {
    case 0:
        return {750, 0.4};
    case 1:
        return {1600, 0.5};
    case 2:
        return {600, 0.3};
    default:
        return {750, 0.5};
    }
}

} // namespace

// The image must not be null; startUploadToGroup checks that before it gets here.
ZQCImageUpload::ScaledData
ZQCImageUpload::imageDataForScaledAndRotatedImage(const std::shared_ptr<const ui::Image>& image) {
    const auto quality = uploadQuality();
    auto picture = image;
    const auto size = picture->size();
    const float ratio = quality.longestSide / static_cast<float>(std::max(size.width, size.height));
    // Pictures are only ever made smaller: one whose longer side already equals the limit is
    // encoded at its own size.
    if (ratio < 1) {
        // An upright copy whose longer side is the quality's length.
        auto upright = MXPExtension::fixOrientation(picture);
        const bool wide = size.width >= size.height;
        const double longer = quality.longestSide;
        // The shorter side follows the proportions. With a limit of 750, 3000 x 2000 becomes 750 x
        // 500 and 2000 x 3000 becomes 500 x 750.
        const ui::Size scaled = wide ? ui::Size{longer, std::round(longer * size.height / size.width)}
                                     : ui::Size{std::round(longer * size.width / size.height), longer};
        // If resizing gives nothing, the picture passed in is encoded instead, and the byte limit
        // in uploadImage still applies to it.
        if (auto resized = MXPExtension::resizedImage(*upright, scaled, ui::InterpolationQuality::high))
            picture = resized;
    }
    ScaledData scaled;
    // A failed encoding leaves the data empty, which uploadImage turns into a failure.
    if (auto jpeg = ui::ImageEncoder::jpeg(picture->bitmap(), quality.jpegQuality); jpeg.ok())
        scaled.data = std::move(jpeg).value();
    scaled.width = static_cast<int32_t>(picture->size().width);
    scaled.height = static_cast<int32_t>(picture->size().height);
    return scaled;
}

std::vector<ZQCImageUploadChunk> ZQCImageUpload::sliceImage(const base::Data& data, int32_t width, int32_t height,
                                                            const std::string& md5) {
    // Rounds up, so a remainder gets a chunk of its own: were the chunk size 10, 25 bytes would
    // make chunks of 10, 10 and 5. Empty data makes none.
    const size_t count = data.size() / kChunkSize + (data.size() % kChunkSize ? 1 : 0);
    std::vector<ZQCImageUploadChunk> chunks(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * kChunkSize;
        const size_t length = std::min(kChunkSize, data.size() - offset);
        auto& chunk = chunks[i];
        chunk.imageData.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                               data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        // The digest is that of the whole JPEG and is the same in every chunk.
        chunk.imgMd5 = md5;
        // Chunk numbers start at 1, as do the numbers onChunkAnswered reads back; indexes in this
        // code start at 0.
        chunk.chunkCurrNum = static_cast<int32_t>(i + 1);
        chunk.imageWidth = width;
        chunk.imageHeight = height;
        chunk.isFinish = i + 1 == count ? 1 : 0;
    }
    return chunks;
}

bool ZQCImageUpload::uploadToGroup(std::optional<std::string> groupId) {
    // Runs before the new values are set, since it clears the count, the flag and the results of
    // an earlier run.
    cancel();
    isUploading_ = true;
    groupID_ = std::move(groupId);
    auto delegate = delegate_.lock();
    imageNum_ = delegate ? delegate->imageUploadImageNum(*this) : 0;
    startUploadToGroup();
    return true;
}

void ZQCImageUpload::cancel() {
    imageNum_ = 0;
    uploadedCount_ = 0;
    isUploading_ = false;
    imageMd5Queue_.clear();
    uploadModels_.clear();
    uploadedImage_.clear();
}

void ZQCImageUpload::startUploadToGroup() {
    // Reached at the start and again after each finished picture. With no pictures to send, the
    // delegate hears success with an empty result.
    if (uploadedCount_ >= imageNum_) {
        isUploading_ = false;
        ZQCImageUploadResult result;
        if (groupID_) {
            // A group upload reports the first picture's model only; otherwise the tags of all
            // pictures are joined in the order they were sent.
            if (!uploadedImage_.empty())
                result.model = std::get<std::shared_ptr<ZQCImageUploadModel>>(uploadedImage_.front());
        } else {
            for (const auto& tag : uploadedImage_)
                result.tags += std::get<std::string>(tag);
        }
        if (auto delegate = delegate_.lock())
            delegate->imageDidUploadSuccess(*this, result);
        return;
    }
    const int32_t index = uploadedCount_;
    auto delegate = delegate_.lock();
    auto image = delegate ? delegate->imageAtIndex(*this, index) : nullptr;
    if (delegate)
        delegate->picTypeAtIndex(*this, index);
    // Counted when the picture is begun, not when it is done, so the next call asks for the
    // following index.
    ++uploadedCount_;
    // A picture that cannot be had fails the upload rather than leaving the
    // caller waiting for an answer that never comes.
    if (!image)
        endWithFailure(ZQCUploadErrors::clientError(2, kSendFailed));
    else
        uploadImage(image);
}

bool ZQCImageUpload::uploadImage(const std::shared_ptr<const ui::Image>& image) {
    auto scaled = imageDataForScaledAndRotatedImage(image);
    if (scaled.data.empty()) {
        endWithFailure(ZQCUploadErrors::clientError(2, kSendFailed));
        return false;
    }
    // Measured on the encoded bytes after scaling; a JPEG of exactly the limit is refused too.
    if (scaled.data.size() >= kMaxJpegSize) {
        endWithFailure(ZQCUploadErrors::clientError(1, kPictureTooLarge));
        return false;
    }
    const std::string md5 = base::md5HexUpper(scaled.data);
    imageMd5Queue_.push_back(md5);
    // Shared and constant, so the callback of every chunk can hold the same list without copying
    // the picture's bytes.
    auto chunks = std::make_shared<const std::vector<ZQCImageUploadChunk>>(
        sliceImage(scaled.data, scaled.width, scaled.height, md5));
    uploadChunks(chunks, 0);
    return true;
}

void ZQCImageUpload::uploadChunks(const std::shared_ptr<const std::vector<ZQCImageUploadChunk>>& chunks, size_t start) {
    auto model = ZQCImageUploadModel::create();
    // Keeps the model alive while its request runs; the models stay until cancel clears them.
    uploadModels_.push_back(model);
    // The upload holds the model, so the callback refers back to the upload weakly to avoid a
    // cycle. It is set before sending, so that no answer can arrive without a listener.
    model->setCompletion([weak = base::weakFrom(*this), chunks, start](ZQCImageUploadModel& answered) {
        if (auto self = weak.lock())
            self->onChunkAnswered(answered, chunks, start);
    });
    if (start < chunks->size())
        model->uploadChunk((*chunks)[start]);
}

void ZQCImageUpload::onChunkAnswered(ZQCImageUploadModel& model,
                                     const std::shared_ptr<const std::vector<ZQCImageUploadChunk>>& chunks,
                                     size_t start) {
    const auto& api = *model.serverApi();
    const auto answer = api.parsedData().dictionary();
    const auto serverChunk = answer ? base::longLongValue(MXPExtension::stringAtPath(answer, "chunkNo", "0")) : 0;
    const size_t count = chunks->size();
    // The server's number starts at 1, so "3" means index 2. Without a number, or with one below
    // 1, the chunk after the one just sent is next.
    const size_t next = serverChunk >= 1 ? static_cast<size_t>(serverChunk - 1) : start + 1;
    if (api.state() == MXPServerAPI::kSucceeded && !model.error()) {
        // The picture is done when the next index is past the end or the server names the chunk
        // just sent. With 4 chunks, an answer to index 3 without a number gives next 4 and
        // finishes.
        if (next >= count || next == start) {
            notifyUploadProgress(static_cast<int64_t>(count), static_cast<int64_t>(count));
            pictureFinished(model);
            return;
        }
        uploadChunks(chunks, next);
        // The index of the next chunk equals the number of chunks before it: next 2 of 4 reports 2
        // done.
        notifyUploadProgress(static_cast<int64_t>(next), static_cast<int64_t>(count));
        return;
    }
    // For this error the upload goes on from the chunk the server names, which may lie before the
    // one just sent: after index 3, a "chunkNo" of 2 sends index 1 again.
    if (api.state() == MXPServerAPI::kFailed && model.error() && model.error()->code() == kChunkGapError) {
        // No chunk is left that could fill the gap, so the server's error ends the upload.
        if (next >= count) {
            endWithFailure(model.error());
            return;
        }
        uploadChunks(chunks, next);
        notifyUploadProgress(static_cast<int64_t>(next), static_cast<int64_t>(count));
        return;
    }
    endWithFailure(model.error());
}

void ZQCImageUpload::pictureFinished(ZQCImageUploadModel& model) {
    if (groupID_) {
        uploadedImage_.emplace_back(base::sharedFrom(model));
    } else {
        // A tag needs the picture's id: without it the post could not show
        // the picture, so the upload fails instead.
        if (!model.picID || model.picID->empty()) {
            endWithFailure(ZQCUploadErrors::clientError(2, kSendFailed));
            return;
        }
        // An id of "12ab" at 750 x 500 gives "#(pic,12ab,750,500)". A missing width or height
        // leaves its place empty but keeps the commas.
        uploadedImage_.emplace_back("#(pic," + *model.picID + "," + model.width.value_or("") + "," +
                                    model.height.value_or("") + ")");
    }
    // Moves on to the next picture, or reports success if this was the last.
    startUploadToGroup();
}

void ZQCImageUpload::notifyUploadProgress(int64_t done, int64_t total) {
    if (auto delegate = delegate_.lock())
        delegate->completeChunk(*this, done, total);
}

// The error may be nothing, when a chunk's answer brought none, and is passed on like that. No
// further picture is started after this call.
void ZQCImageUpload::endWithFailure(const std::optional<base::Error>& error) {
    if (auto delegate = delegate_.lock())
        delegate->imageDidUploadFailure(*this, error);
}
