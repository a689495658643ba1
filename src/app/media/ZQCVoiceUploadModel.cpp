/*
 * Sends a voice chunk, or the request that joins the chunks, to the server and keeps what the
 * answer said. Both requests end in the same handler, which records the parse result, the error
 * code and the voice identifier before it runs the completion. The completion can therefore read
 * them from the model it is given.
 */
#include "app/media/ZQCVoiceUploadModel.h"

#include "app/media/ZQCUploadErrors.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <string>

namespace {

std::string number(uint64_t value) {
    return std::to_string(value);
}

} // namespace

void ZQCVoiceUploadModel::uploadVoiceChunk(const ZQCVoiceUploadChunk& chunk) {
    auto params = base::Dictionary::create({
        {"chunk_md5", chunk.chunkMD5},
        {"length", number(chunk.chunkSize)},
        {"offset", number(chunk.chunkOffset)},
        {"total_length", number(chunk.voiceFileSize)},
        {"chunk_no", number(chunk.chunkNo)},
        {"total_num", number(chunk.chunkTotalNum)},
        {"voice_md5", chunk.voiceFileMD5},
    });
    auto files = base::Dictionary::create({{"voice_chunk", chunk.voiceChunkData}});
    serverApi()->accessAPI(kChunkPath, params, files, base::bindWeak(*this, &ZQCVoiceUploadModel::finishRequest));
}

void ZQCVoiceUploadModel::finishWithVoiceMD5(const std::string& voiceMD5) {
    if (voiceMD5.empty())
        return;
    serverApi()->accessAPI(kFinishPath, base::Dictionary::create({{"voice_md5", voiceMD5}}),
                           base::bindWeak(*this, &ZQCVoiceUploadModel::finishRequest));
}

void ZQCVoiceUploadModel::finishRequest(MXPServerAPI& api) {
    const auto answer = api.parsedData().dictionary();
    hasParsedAnswer_ = answer != nullptr;
    answerErrorCode_ = ZQCUploadErrors::answerErrorCode(api);
    // A zero or negative code leaves the state and error untouched here.
    if (answerErrorCode_ > 0) {
        setProcState(api.state());
        setError(ZQCUploadErrors::chunkError(api, ZQCUploadErrors::kVoiceDomain));
    }
    if (answer && answer->get("info").hasValue())
        voiceMD5FromServer_ = MXPExtension::stringAtPath(answer, "info/voice_md5");
    // The local copy keeps the callable alive even if it replaces the model's completion while it
    // runs.
    if (auto completion = completion_)
        completion(*this);
}
