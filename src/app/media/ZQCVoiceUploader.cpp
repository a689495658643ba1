/*
 * Reads a voice file, cuts it into chunks and sends them strictly in order, each one started by
 * the answer to the one before. Once the index runs past the last chunk, the joining request goes
 * out, and its answer decides what the delegate hears. The chunk list and the request models live
 * in the uploader for the whole run, so clearing them is what stops it.
 */
#include "app/media/ZQCVoiceUploader.h"

#include "app/media/ZQCUploadErrors.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kVoiceFileMissing = "语音文件不存在，请重新录音";
// A clip is minutes of AMR at 1.5 KB a second; anything far larger is not one.
constexpr uint64_t kMaxVoiceFileSize = 16u << 20;

} // namespace

std::vector<ZQCVoiceUploadChunk> ZQCVoiceUploader::chunksOf(const base::Data& bytes) {
    std::vector<ZQCVoiceUploadChunk> chunks;
    const uint64_t length = bytes.size();
    // Rounds up without producing an empty tail: 70,000 bytes give 2 + 1 = 3 chunks at offsets 0,
    // 30,720 and 61,440, the last of 8,560 bytes, while 61,440 bytes give exactly 2.
    const uint64_t count = length / kChunkSize + (length % kChunkSize ? 1 : 0);
    const std::string fileMD5 = base::md5HexUpper(bytes);
    for (uint64_t i = 0; i < count; ++i) {
        ZQCVoiceUploadChunk chunk;
        chunk.chunkOffset = i * kChunkSize;
        chunk.chunkSize = std::min(kChunkSize, length - chunk.chunkOffset);
        chunk.voiceChunkData.assign(bytes.begin() + static_cast<std::ptrdiff_t>(chunk.chunkOffset),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(chunk.chunkOffset + chunk.chunkSize));
        chunk.chunkMD5 = base::md5HexUpper(chunk.voiceChunkData);
        chunk.voiceFileMD5 = fileMD5;
        chunk.voiceFileSize = length;
        chunk.chunkNo = i + 1;
        chunk.chunkTotalNum = count;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

void ZQCVoiceUploader::uploadVoiceFile(const std::filesystem::path& file, double voiceFileDuration) {
    cancelUploading();
    uploading_ = true;
    auto bytes = file.empty() ? base::Result<base::Data>(base::Error::cancelled())
                              : base::FileManager::readFile(file, kMaxVoiceFileSize);
    // An empty file has nothing to send: it fails as a missing one does
    // rather than leaving the caller waiting.
    if (!bytes.ok() || bytes.value().empty()) {
        handleError(ZQCUploadErrors::clientError(1, kVoiceFileMissing));
        return;
    }
    voiceFileDuration_ = voiceFileDuration;
    chunks_ = chunksOf(bytes.value());
    uploadChunks(0);
}

void ZQCVoiceUploader::cancelUploading() {
    if (!uploading_)
        return;
    uploadModels_.clear();
    chunks_.clear();
    uploading_ = false;
}

void ZQCVoiceUploader::uploadChunks(std::size_t index) {
    auto model = ZQCVoiceUploadModel::create();
    const auto weak = base::weakFrom(*this);
    // The request binds its model weakly, so this list must own the model or it would die when the
    // method returns. The completions hold the uploader weakly in turn, which avoids an ownership
    // cycle.
    uploadModels_.push_back(model);
    if (index < chunks_.size()) {
        model->setCompletion([weak, index](ZQCVoiceUploadModel& answered) {
            if (auto self = weak.lock())
                self->onChunkAnswered(answered, index);
        });
        model->uploadVoiceChunk(chunks_[index]);
        return;
    }
    model->setCompletion([weak](ZQCVoiceUploadModel& answered) {
        if (auto self = weak.lock())
            self->handleCompletion(answered);
    });
    // front() needs at least one chunk, which uploadVoiceFile ensures by rejecting empty files.
    model->finishWithVoiceMD5(chunks_.front().voiceFileMD5);
}

void ZQCVoiceUploader::onChunkAnswered(ZQCVoiceUploadModel& model, std::size_t index) {
    const auto& api = *model.serverApi();
    if (model.answerErrorCode() > 0) {
        handleError(api.error());
        return;
    }
    // A failed request stops the run only if its answer could not be parsed; a parsed answer
    // without a positive code moves on to the next chunk.
    if (api.state() == MXPServerAPI::kFailed && !model.hasParsedAnswer()) {
        handleError(api.error());
        return;
    }
    uploadChunks(index + 1);
}

void ZQCVoiceUploader::handleCompletion(ZQCVoiceUploadModel& model) {
    uploading_ = false;
    if (model.serverApi()->state() != MXPServerAPI::kSucceeded || model.error()) {
        handleError(model.error());
        return;
    }
    // Drops the fraction and clamps at zero before the unsigned cast: 12.9 becomes "12", and -3
    // becomes "0".
    const auto duration = std::to_string(static_cast<unsigned long>(std::max(0.0, std::trunc(voiceFileDuration_))));
    if (auto delegate = delegate_.lock())
        delegate->zqcVoiceUploaderSucceed(*this, model.voiceMD5FromServer().value_or(""), duration);
}

void ZQCVoiceUploader::handleError(const std::optional<base::Error>& error) {
    if (auto delegate = delegate_.lock())
        delegate->zqcVoiceUploaderFailed(*this, error);
}
