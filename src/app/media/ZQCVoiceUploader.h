#pragma once

#include "app/media/ZQCVoiceUploadModel.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCVoiceUploader;

// Told how a voice upload ended; held weakly.
class ZQCVoiceUploaderDelegate {
public:
    virtual ~ZQCVoiceUploaderDelegate() = default;
    // The server's voice identifier and the duration in whole seconds.
    virtual void zqcVoiceUploaderSucceed(ZQCVoiceUploader&, const std::string& /*voiceMD5*/,
                                         const std::string& /*voiceDuration*/) {}
    virtual void zqcVoiceUploaderFailed(ZQCVoiceUploader&, const std::optional<base::Error>&) {}
};

// Uploads an AMR clip in chunks of 30,720 bytes, one request at a time,
// then asks the server to join them, and hands the delegate the server's
// voice identifier. A new upload or cancelUploading() ends the running one
// without a word. Main thread only.
class ZQCVoiceUploader final : public base::SharedRoot {
public:
    static constexpr uint64_t kChunkSize = 30720;

    static std::shared_ptr<ZQCVoiceUploader> create() {
        return std::shared_ptr<ZQCVoiceUploader>(new ZQCVoiceUploader);
    }

    void uploadVoiceFile(const std::filesystem::path& file, double voiceFileDuration);
    void cancelUploading();

    // The chunks of a clip's bytes.
    static std::vector<ZQCVoiceUploadChunk> chunksOf(const base::Data& bytes);

    void setDelegate(std::weak_ptr<ZQCVoiceUploaderDelegate> delegate) { delegate_ = std::move(delegate); }
    // The caller's own tags; never read here.
    const std::string& filePathKey() const { return filePathKey_; }
    void setFilePathKey(std::string key) { filePathKey_ = std::move(key); }
    const std::shared_ptr<base::Dictionary>& userInfo() const { return userInfo_; }
    void setUserInfo(std::shared_ptr<base::Dictionary> info) { userInfo_ = std::move(info); }

    double voiceFileDuration() const { return voiceFileDuration_; }
    bool uploading() const { return uploading_; }
    const std::vector<std::shared_ptr<ZQCVoiceUploadModel>>& uploadModels() const { return uploadModels_; }

private:
    ZQCVoiceUploader() = default;

    void uploadChunks(std::size_t index);
    void onChunkAnswered(ZQCVoiceUploadModel& model, std::size_t index);
    void handleCompletion(ZQCVoiceUploadModel& model);
    void handleError(const std::optional<base::Error>& error);

    std::string filePathKey_;
    double voiceFileDuration_ = 0;
    std::weak_ptr<ZQCVoiceUploaderDelegate> delegate_;
    std::shared_ptr<base::Dictionary> userInfo_;
    std::vector<ZQCVoiceUploadChunk> chunks_;
    std::vector<std::shared_ptr<ZQCVoiceUploadModel>> uploadModels_;
    bool uploading_ = false;
};
