/*
 * Sends one chunk of a picture as a form request and copies the answer into the model's fields.
 * The request carries finishRequest as its callback, which notes an error, reads the answer and
 * runs the completion last, so the completion finds the error and the fields already set.
 */
#include "app/media/ZQCImageUploadModel.h"

#include "app/media/ZQCUploadErrors.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <string>

void ZQCImageUploadModel::uploadChunk(const ZQCImageUploadChunk& chunk) {
    // Numbers travel as decimal text, so the last of three chunks goes out with chunkNo "3" and
    // isFinish "1".
    auto params = base::Dictionary::create({
        {"resourceId", chunk.imgMd5},
        {"isFinish", std::to_string(chunk.isFinish)},
        {"chunkNo", std::to_string(chunk.chunkCurrNum)},
        {"width", std::to_string(chunk.imageWidth)},
        {"height", std::to_string(chunk.imageHeight)},
        {"smallWidth", std::to_string(chunk.smlImageWidth)},
        {"smallHeight", std::to_string(chunk.smlImageHeight)},
        {"alt", "json"},
    });
    auto files = base::Dictionary::create({{"chunk", chunk.imageData}});
    serverApi()->accessAPI(kPath, params, files, base::bindWeak(*this, &ZQCImageUploadModel::finishRequest));
}

void ZQCImageUploadModel::finishRequest(MXPServerAPI& api) {
    // An error does not stop the reading below, so the completion may find an error and fresh
    // fields together.
    if (ZQCUploadErrors::answerErrorCode(api) > 0) {
        setProcState(api.state());
        setError(ZQCUploadErrors::chunkError(api, ZQCUploadErrors::kImageDomain));
    }
    if (auto answer = api.parsedData().dictionary())
        readAnswer(answer);
    // The copy keeps the function alive while it runs, even if it calls setCompletion on this
    // model.
    if (auto completion = completion_)
        completion(*this);
}

void ZQCImageUploadModel::readAnswer(const std::shared_ptr<base::Dictionary>& answer) {
    // A field the answer leaves out keeps what it held.
    auto read = [&](std::optional<std::string>& field, std::string_view path) {
        if (auto value = MXPExtension::stringAtPath(answer, path))
            field = std::move(value);
    };
    read(picID, "picId");
    read(resourceID, "resourceId");
    // An answer without picInfo still counts: picID and resourceID were read above and stay.
    if (!answer->get("picInfo").hasValue())
        return;
    const auto info = answer->lookup("picInfo").dictionary();
    if (!info)
        return;
    if (info->get("originPic").hasValue()) {
        read(orgPicWidth, "picInfo/originPic/width");
        read(orgPicHeight, "picInfo/originPic/height");
        read(orgPicPicURL, "picInfo/originPic/picUrl");
        read(orgPicType, "picInfo/originPic/type");
    }
    if (info->get("bigPic").hasValue()) {
        // The big picture's size fills two pairs: a width of "690" lands in both width and
        // bigPicWidth.
        read(width, "picInfo/bigPic/width");
        read(height, "picInfo/bigPic/height");
        read(bigPicWidth, "picInfo/bigPic/width");
        read(bigPicHeight, "picInfo/bigPic/height");
        read(bigPicURL, "picInfo/bigPic/picUrl");
        read(bigPicType, "picInfo/bigPic/type");
    }
    if (info->get("smallPic").hasValue()) {
        read(smlPicWidth, "picInfo/smallPic/width");
        read(smlPicHeight, "picInfo/smallPic/height");
        read(smlPicURL, "picInfo/smallPic/picUrl");
        read(smlPicType, "picInfo/smallPic/type");
    }
}
