#pragma once

#include "app/request/ZQCBaseModel.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// One chunk of a picture's JPEG data.
struct ZQCImageUploadChunk {
    base::Data imageData;
    // MD5 of the whole picture's JPEG data, 32 upper-case hex characters.
    std::string imgMd5;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    // Never set: sent as 0.
    int32_t smlImageWidth = 0;
    int32_t smlImageHeight = 0;
    // 1-based.
    int32_t chunkCurrNum = 0;
    // 1 on the last chunk of a picture.
    int32_t isFinish = 0;
};

// One chunk request of a picture upload and the fields of its answer, as the
// answer gives them. Dropping the model ends its request and its completion.
class ZQCImageUploadModel final : public ZQCBaseModel {
public:
    using Completion = std::function<void(ZQCImageUploadModel& model)>;

    static constexpr const char* kPath = "/c/s/uploadPicture";

    static std::shared_ptr<ZQCImageUploadModel> create() { return std::make_shared<ZQCImageUploadModel>(); }

    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    void uploadChunk(const ZQCImageUploadChunk& chunk);

    std::optional<std::string> width, height, picID;
    std::optional<std::string> orgPicWidth, orgPicHeight, orgPicPicURL, orgPicType;
    std::optional<std::string> bigPicWidth, bigPicHeight, bigPicURL, bigPicType;
    std::optional<std::string> smlPicWidth, smlPicHeight, smlPicURL, smlPicType;
    std::optional<std::string> resourceID;

private:
    void finishRequest(MXPServerAPI& api);
    void readAnswer(const std::shared_ptr<base::Dictionary>& answer);

    Completion completion_;
};
