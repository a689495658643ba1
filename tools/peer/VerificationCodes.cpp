#include "peer/VerificationCodes.h"

#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Value.h"

namespace peer {

namespace {

constexpr const char* kGridPage = R"page(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>验证码</title></head>
<body><div id="grid">请点击图中所有的数字</div>
<script>
var IA = {picked: [], submit: function () {
  return JSON.stringify({canpost: IA.picked.length > 0, input: IA.picked.join(",")});
}};
location.href = "objc:jsGetVcodeImageUrl(IA.showPicture)";
</script></body></html>
)page";

Response codeReply(const char* code, const char* message, const std::string& pictureUrl, int type) {
    return Response::jsonValue(base::Value(base::Dictionary::create({
        {"error_code", code},
        {"error_msg", message},
        {"info", base::Value(base::Dictionary::create({{"need_vcode", "1"},
                                                       {"vcode_md5", VerificationCodes::kCodeId},
                                                       {"vcode_pic_url", pictureUrl},
                                                       {"vcode_type", std::to_string(type)}}))},
    })));
}

} // namespace

std::shared_ptr<VerificationCodes> VerificationCodes::install(Server& server, std::string signSuffix) {
    auto codes = std::make_shared<VerificationCodes>();
    codes->signSuffix_ = std::move(signSuffix);
    std::weak_ptr<VerificationCodes> weak = codes;
    server.route(kPicturePath, [](const Request&) {
        return Response::binary(SampleMedia::labelledPng(139, 40, 2468, kSampleCode), "image/png");
    });
    server.route(kGridPagePath, [weak](const Request&) {
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            ++self->gridPages_;
        }
        auto page = Response::text(kGridPage);
        page.headers.set("Content-Type", "text/html; charset=utf-8");
        return page;
    });
    return codes;
}

void VerificationCodes::requireCode(const std::string& uid, int type) {
    std::lock_guard lock(mutex_);
    demanded_[uid] = type;
}

void VerificationCodes::lift(const std::string& uid) {
    std::lock_guard lock(mutex_);
    demanded_.erase(uid);
}

int VerificationCodes::gridPagesServed() const {
    std::lock_guard lock(mutex_);
    return gridPages_;
}

std::optional<Response> VerificationCodes::check(const Request& request, const std::string& uid) const {
    int type = 0;
    {
        std::lock_guard lock(mutex_);
        const auto found = demanded_.find(uid);
        if (found == demanded_.end())
            return std::nullopt;
        type = found->second;
    }
    const std::string picture = "http://" + request.headers.get("Host").value_or("127.0.0.1") + kPicturePath;
    const auto id = request.formValue("vcode_md5");
    if (!id)
        return codeReply(kNeedCodeCode, "请输入验证码", picture, type);
    bool right = *id == kCodeId;
    if (type == kGridType) {
        right = right && request.formValue("vcode") == kGridAnswer;
    } else {
        right = right && request.formValue("vcode") == kSampleCode &&
                request.formValue("vcode_sign") == base::md5Hex(*id + signSuffix_);
    }
    if (!right)
        return codeReply(kWrongCodeCode, "验证码输入错误", picture, type);
    return std::nullopt;
}

} // namespace peer
