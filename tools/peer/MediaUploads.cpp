#include "peer/MediaUploads.h"

#include <vector>

#include "peer/ForumApi.h"
#include "peer/PlaceCommands.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"

#include <string_view>

namespace peer {

namespace {

int64_t numberOf(const std::optional<std::string>& text) {
    return text ? base::longLongValue(*text) : 0;
}

std::optional<std::string> valueOf(const Request& request, std::string_view name) {
    if (auto form = request.formValue(name))
        return form;
    if (const auto* part = request.part(name))
        return part->bytes;
    return request.queryValue(name);
}

Response okReply(std::shared_ptr<base::Dictionary> fields) {
    fields->set("error_code", "0");
    return Response::jsonValue(base::Value(fields));
}

} // namespace

std::shared_ptr<MediaUploads> MediaUploads::install(Server& server, std::string signSuffix) {
    auto store = std::make_shared<MediaUploads>();
    auto signedRoute = [&](const char* path, Response (MediaUploads::*method)(const Request&)) {
        server.route(path, ForumApi::requireSign(signSuffix, [store, method](const Request& request) {
                         return ((*store).*method)(request);
                     }));
    };
    signedRoute(kPicturePath, &MediaUploads::uploadPicture);
    signedRoute(kVoiceChunkPath, &MediaUploads::uploadVoiceChunk);
    signedRoute(kVoiceFinishPath, &MediaUploads::finishVoice);
    server.route(kPlacesPath,
                 ForumApi::requireSign(signSuffix, [store](const Request& request) { return store->places(request); }));
    server.route(kVoicePath, [store](const Request& request) { return store->downloadVoice(request); });
    PlaceCommands::install(server, signSuffix);
    return store;
}

void MediaUploads::addVoice(const std::string& voiceMD5, std::string bytes) {
    std::lock_guard lock(mutex_);
    voices_[voiceMD5] = std::move(bytes);
}

std::optional<std::string> MediaUploads::voice(const std::string& voiceMD5) const {
    std::lock_guard lock(mutex_);
    auto found = voices_.find(voiceMD5);
    return found == voices_.end() ? std::nullopt : std::optional(found->second);
}

void MediaUploads::addPictureChunk(const std::string& resourceId, int chunkNo, std::string bytes) {
    std::lock_guard lock(mutex_);
    pictures_[resourceId].chunks[chunkNo] = std::move(bytes);
}

std::optional<std::string> MediaUploads::picture(const std::string& resourceId) const {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(resourceId);
    if (found == pictures_.end() || found->second.lastChunk == 0 ||
        static_cast<int>(found->second.chunks.size()) != found->second.lastChunk)
        return std::nullopt;
    std::string joined;
    for (const auto& [number, bytes] : found->second.chunks)
        joined += bytes;
    return joined;
}

std::optional<std::string> MediaUploads::pictureById(const std::string& picId) const {
    std::vector<std::string> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [resourceId, upload] : pictures_) {
            if (resourceId.substr(0, 16) == picId)
                ids.push_back(resourceId);
        }
    }
    for (const auto& resourceId : ids) {
        if (auto bytes = picture(resourceId))
            return bytes;
    }
    return std::nullopt;
}

Response MediaUploads::uploadPicture(const Request& request) {
    const auto resourceId = valueOf(request, "resourceId").value_or("");
    const int chunkNo = static_cast<int>(numberOf(valueOf(request, "chunkNo")));
    const auto* chunk = request.part("chunk");
    if (resourceId.empty() || chunkNo < 1 || !chunk)
        return ForumApi::errorReply("110001", "参数错误");
    std::lock_guard lock(mutex_);
    auto& upload = pictures_[resourceId];
    // A picture that is already whole is answered at once.
    if (upload.lastChunk > 0 && static_cast<int>(upload.chunks.size()) == upload.lastChunk)
        return pictureDone(resourceId, upload, upload.lastChunk + 1);
    upload.chunks[chunkNo] = chunk->bytes;
    upload.width = static_cast<int>(numberOf(valueOf(request, "width")));
    upload.height = static_cast<int>(numberOf(valueOf(request, "height")));
    if (numberOf(valueOf(request, "isFinish")) == 1)
        upload.lastChunk = chunkNo;
    int missing = 1;
    while (upload.chunks.contains(missing))
        ++missing;
    if (upload.lastChunk > 0 && missing > upload.lastChunk)
        return pictureDone(resourceId, upload, chunkNo);
    if (upload.lastChunk > 0 || missing < chunkNo) {
        auto reply = base::Dictionary::create(
            {{"error_code", kChunkGapError}, {"error_msg", "分片不连续"}, {"chunkNo", missing}});
        return Response::jsonValue(base::Value(reply));
    }
    return okReply(base::Dictionary::create({{"chunkNo", missing}}));
}

Response MediaUploads::pictureDone(const std::string& resourceId, const PictureUpload& upload, int chunkNo) const {
    const std::string picId = resourceId.substr(0, 16);
    auto pic = [&](const char* size, int divisor) {
        return base::Value(base::Dictionary::create({
            {"width", std::to_string(upload.width / divisor)},
            {"height", std::to_string(upload.height / divisor)},
            {"picUrl", "http://img.example.com/" + std::string(size) + "/" + picId + ".jpg"},
            {"type", "1"},
        }));
    };
    auto info = base::Dictionary::create(
        {{"originPic", pic("origin", 1)}, {"bigPic", pic("big", 1)}, {"smallPic", pic("small", 4)}});
    return okReply(base::Dictionary::create(
        {{"chunkNo", chunkNo}, {"picId", picId}, {"resourceId", resourceId}, {"picInfo", base::Value(info)}}));
}

Response MediaUploads::uploadVoiceChunk(const Request& request) {
    const auto voiceMD5 = valueOf(request, "voice_md5").value_or("");
    const auto* chunk = request.part("voice_chunk");
    const auto chunkNo = static_cast<uint64_t>(numberOf(valueOf(request, "chunk_no")));
    const auto totalNum = static_cast<uint64_t>(numberOf(valueOf(request, "total_num")));
    if (voiceMD5.empty() || !chunk || chunkNo < 1 || chunkNo > totalNum)
        return ForumApi::errorReply("110001", "参数错误");
    if (valueOf(request, "chunk_md5") != base::md5HexUpper(chunk->bytes) ||
        numberOf(valueOf(request, "length")) != static_cast<int64_t>(chunk->bytes.size()))
        return ForumApi::errorReply("2230101", "分片校验失败");
    std::lock_guard lock(mutex_);
    auto& upload = voiceUploads_[voiceMD5];
    upload.chunks[chunkNo] = chunk->bytes;
    upload.totalNum = totalNum;
    return okReply(base::Dictionary::create());
}

Response MediaUploads::finishVoice(const Request& request) {
    const auto voiceMD5 = valueOf(request, "voice_md5").value_or("");
    std::lock_guard lock(mutex_);
    auto found = voiceUploads_.find(voiceMD5);
    if (found == voiceUploads_.end() || found->second.chunks.size() != found->second.totalNum)
        return ForumApi::errorReply("2230102", "语音分片不完整");
    std::string joined;
    for (const auto& [number, bytes] : found->second.chunks)
        joined += bytes;
    if (base::md5HexUpper(joined) != voiceMD5)
        return ForumApi::errorReply("2230103", "语音校验失败");
    voiceUploads_.erase(found);
    const std::string identifier = base::md5Hex(joined);
    voices_[identifier] = std::move(joined);
    auto info = base::Dictionary::create({{"voice_md5", identifier}});
    return okReply(base::Dictionary::create({{"info", base::Value(info)}}));
}

Response MediaUploads::downloadVoice(const Request& request) const {
    const auto voiceMD5 = request.queryValue("voice_md5").value_or("");
    std::lock_guard lock(mutex_);
    auto found = voices_.find(voiceMD5);
    if (found == voices_.end())
        return Response::notFound();
    return Response::binary(found->second, "audio/amr");
}

Response MediaUploads::places(const Request& request) const {
    const auto lat = valueOf(request, "lat").value_or("");
    const auto lng = valueOf(request, "lng").value_or("");
    if (lat.empty() || lng.empty())
        return ForumApi::errorReply("110001", "参数错误");
    auto place = [&](const char* name, const char* addr, const char* sn) {
        return base::Value(
            base::Dictionary::create({{"name", name}, {"addr", addr}, {"sn", sn}, {"lat", lat}, {"lng", lng}}));
    };
    auto list =
        base::Array::create({place("湖畔书店", "湖滨路 1 号", "sn-1"), place("中心广场", "人民路 8 号", "sn-2")});
    return okReply(base::Dictionary::create({{"formatted_address", "湖滨路"}, {"poi_info", base::Value(list)}}));
}

} // namespace peer
