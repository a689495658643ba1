#pragma once

#include "peer/Request.h"
#include "peer/Response.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace peer {

class Server;

// The service's media endpoints over memory: chunked picture upload
// ("/c/s/uploadPicture"), chunked voice upload ("/c/c/voice/chunkupload" and
// "/c/c/voice/voice_fin_chunk_upload"), voice download ("/c/p/voice") and the
// places near a position ("/c/s/getPoisByLocation").
//
// Uploads resume where the service stopped receiving: each picture chunk's
// answer names in "chunkNo" the chunk the service wants next, so a picture
// sent again after an interruption jumps over what already arrived, and a
// picture already whole is answered at once with a "chunkNo" past its last
// chunk. A chunk that arrives after a gap is refused with 2230203 naming the
// first missing chunk. Voice chunks are checked against their MD5 and length,
// and the joined clip against the whole file's MD5.
class MediaUploads {
public:
    static constexpr const char* kPicturePath = "/c/s/uploadPicture";
    static constexpr const char* kVoiceChunkPath = "/c/c/voice/chunkupload";
    static constexpr const char* kVoiceFinishPath = "/c/c/voice/voice_fin_chunk_upload";
    static constexpr const char* kVoicePath = "/c/p/voice";
    static constexpr const char* kPlacesPath = "/c/s/getPoisByLocation";
    static constexpr const char* kChunkGapError = "2230203";

    // Routes the endpoints on `server`; signed calls only, except the
    // download. The returned store lives as long as the routes.
    static std::shared_ptr<MediaUploads> install(Server& server, std::string signSuffix);

    // A clip the download serves under `voiceMD5`.
    void addVoice(const std::string& voiceMD5, std::string bytes);
    std::optional<std::string> voice(const std::string& voiceMD5) const;
    // Picture chunks the service already holds, as after an interrupted
    // upload.
    void addPictureChunk(const std::string& resourceId, int chunkNo, std::string bytes);
    // The joined JPEG of a whole picture.
    std::optional<std::string> picture(const std::string& resourceId) const;
    // The same by the picture id an upload's answer gave ("picId").
    std::optional<std::string> pictureById(const std::string& picId) const;

    Response uploadPicture(const Request& request);
    Response uploadVoiceChunk(const Request& request);
    Response finishVoice(const Request& request);
    Response downloadVoice(const Request& request) const;
    Response places(const Request& request) const;

private:
    struct PictureUpload {
        std::map<int, std::string> chunks;
        int lastChunk = 0; // known once the chunk with isFinish 1 arrived
        int width = 0;
        int height = 0;
    };
    struct VoiceUpload {
        std::map<uint64_t, std::string> chunks;
        uint64_t totalNum = 0;
    };

    Response pictureDone(const std::string& resourceId, const PictureUpload& upload, int chunkNo) const;

    mutable std::mutex mutex_;
    std::map<std::string, PictureUpload> pictures_;
    std::map<std::string, VoiceUpload> voiceUploads_;
    std::map<std::string, std::string> voices_;
};

} // namespace peer
