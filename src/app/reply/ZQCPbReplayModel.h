#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCLocationItem;
class ZQCPbReplyItem;

// What one post carries; a missing value leaves its form field out.
struct ZQCPbReplyContent {
    std::optional<std::string> threadId;
    std::optional<std::string> barName;
    std::optional<std::string> barId;
    std::optional<std::string> floorNum;
    std::optional<std::string> content;
    std::optional<std::string> vCode;
    std::optional<std::string> vcMd5;
    std::optional<std::string> picStr;
    std::optional<std::string> quote;
    std::optional<std::string> repost;
    std::optional<std::string> reply;
    std::optional<std::string> zqs;
    std::optional<std::string> voiceMD5;
    std::optional<std::string> voiceDuration;
    // The full form only.
    std::optional<std::string> isAddition;
    // The tail form only.
    std::optional<std::string> tailType;
    std::optional<std::string> tailContent;
};

// Posts one reply to "/c/c/post/add": a new floor, a reply inside a floor,
// or content appended to one's own thread, told apart by the fields filled.
// The answer is read from pbReplyItem() when the completion block runs; a
// refused post still gives an item with the server's error. One load at a
// time; main thread.
class ZQCPbReplayModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/c/post/add";

    // The three forms of the request.
    enum class Form { Full, Repost, Tail };

    static std::shared_ptr<ZQCPbReplayModel> create();

    // The full form, with its `isAddition`.
    void postPBContentAndFloorIsAddition(const ZQCPbReplyContent& content);
    // The full form with `isAddition` "0".
    void postPBContentAndFloor(const ZQCPbReplyContent& content);
    // With a tail, without a repost id.
    void postPBContentAndFloorWithTail(const ZQCPbReplyContent& content);

    // The form fields of a post. `place` is the composers' current place,
    // used only when it has a name, a latitude and a longitude.
    static std::shared_ptr<base::Dictionary> buildForm(Form form, const ZQCPbReplyContent& content, int32_t replyFrom,
                                                       const std::shared_ptr<ZQCLocationItem>& place);
    // The place a post carries now: the location manager's, only while it
    // is located and the user lets posts show where they are.
    static std::shared_ptr<ZQCLocationItem> currentPlace();

    const std::optional<std::string>& errorCode() const { return errorCode_; }
    const std::optional<std::string>& errorMsg() const { return errorMsg_; }
    const std::optional<std::string>& vCodeUrl() const { return vCodeUrl_; }
    const std::optional<std::string>& vCodeMD5() const { return vCodeMD5_; }
    const std::shared_ptr<ZQCPbReplyItem>& pbReplyItem() const { return pbReplyItem_; }
    int32_t replyFrom() const { return replyFrom_; }
    void setReplyFrom(int32_t value) { replyFrom_ = value; }

protected:
    ZQCPbReplayModel();

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;
    void onNetError() override;

private:
    void send(Form form, const ZQCPbReplyContent& content);

    std::optional<std::string> errorCode_;
    std::optional<std::string> errorMsg_;
    std::optional<std::string> vCodeUrl_;
    std::optional<std::string> vCodeMD5_;
    std::shared_ptr<ZQCPbReplyItem> pbReplyItem_;
    int32_t replyFrom_ = 0;
};
