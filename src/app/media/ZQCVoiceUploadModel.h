#pragma once

#include "app/request/ZQCBaseModel.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// One chunk of a voice clip, a sub-range of the whole file.
struct ZQCVoiceUploadChunk {
    base::Data voiceChunkData;
    // MD5 of the whole file and of this chunk, 32 upper-case hex characters.
    std::string voiceFileMD5;
    std::string chunkMD5;
    uint64_t voiceFileSize = 0;
    uint64_t chunkSize = 0;
    uint64_t chunkOffset = 0;
    // 1-based.
    uint64_t chunkNo = 0;
    uint64_t chunkTotalNum = 0;
};

// One request of a voice upload: a chunk, or the request that joins them.
// Dropping the model ends its request and its completion with it.
class ZQCVoiceUploadModel final : public ZQCBaseModel {
public:
    using Completion = std::function<void(ZQCVoiceUploadModel& model)>;

    static constexpr const char* kChunkPath = "c/c/voice/chunkupload";
    static constexpr const char* kFinishPath = "c/c/voice/voice_fin_chunk_upload";

    static std::shared_ptr<ZQCVoiceUploadModel> create() { return std::make_shared<ZQCVoiceUploadModel>(); }

    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void uploadVoiceChunk(const ZQCVoiceUploadChunk& chunk);
    // Nothing is sent for an empty MD5.
    void finishWithVoiceMD5(const std::string& voiceMD5);

    // The voice identifier of the joining answer.
    const std::optional<std::string>& voiceMD5FromServer() const { return voiceMD5FromServer_; }
    // The answer's "error_code" as an integer; 0 without one.
    int64_t answerErrorCode() const { return answerErrorCode_; }
    bool hasParsedAnswer() const { return hasParsedAnswer_; }

private:
    void finishRequest(MXPServerAPI& api);

    Completion completion_;
    std::optional<std::string> voiceMD5FromServer_;
    int64_t answerErrorCode_ = 0;
    bool hasParsedAnswer_ = false;
};
