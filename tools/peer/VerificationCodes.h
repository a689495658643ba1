#pragma once

#include "peer/Request.h"
#include "peer/Response.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace peer {

class Server;

// Verification codes as the forum service demands them of posting calls.
// An account told to type one is refused with kNeedCodeCode until a call
// carries the sample answer, and with kWrongCodeCode for a wrong one; the
// refusal's "info" names the code ("vcode_md5" kCodeId), its picture on
// this server and its type: kPictureType (answered with kSampleCode and
// "vcode_sign", the lower-case MD5 of the id followed by the request
// signature's suffix) or kGridType (answered on the grid page with
// kGridAnswer; no signature). The picture and a small grid page are served.
class VerificationCodes {
public:
    static constexpr const char* kNeedCodeCode = "5";
    static constexpr const char* kWrongCodeCode = "6";
    static constexpr const char* kCodeId = "vcode-sample-2";
    static constexpr const char* kSampleCode = "2468";
    static constexpr const char* kGridAnswer = "1,5,9";
    static constexpr const char* kPicturePath = "/c/f/anti/vcodepic";
    static constexpr const char* kGridPagePath = "/c/f/anti/gridcaptchaios";
    static constexpr int kPictureType = 1;
    static constexpr int kGridType = 4;

    static std::shared_ptr<VerificationCodes> install(Server& server, std::string signSuffix);

    // From now on, calls of `uid` must answer a code of `type`.
    void requireCode(const std::string& uid, int type);
    void lift(const std::string& uid);
    // The refusal for a call of `uid`; nothing when it may pass.
    std::optional<Response> check(const Request& request, const std::string& uid) const;
    // Grid pages served so far.
    int gridPagesServed() const;

private:
    std::string signSuffix_;
    mutable std::mutex mutex_;
    std::map<std::string, int> demanded_;
    int gridPages_ = 0;
};

} // namespace peer
