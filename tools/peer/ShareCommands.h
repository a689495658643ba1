#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

class Server;

// Content another application shared, posted as a new thread
// ("/c/c/thread/sdkshare"): a signed form from an account with a session
// ticket and its anti-forgery token ("zqs"), checked by "scrKey", the last
// ten digits of the lower-case MD5 of the share key (this peer's own copy)
// followed by the form's "scrT". The forum ("fname") must be one
// `knowsForum` accepts, and a title or a text must come. Accepted shares are
// kept with their form and answered with the new thread's "tid".
//
// Refusals carry the service's numbers: no ticket kTicketRejectedCode, a
// wrong token kBadTokenCode, a wrong check value kBadCheckCode, missing
// fields or an unknown forum kMissingParamCode; failNextWith() scripts one.
class ShareCommands {
public:
    static constexpr const char* kSharePath = "/c/c/thread/sdkshare";
    static constexpr const char* kTicketRejectedCode = "1";
    static constexpr const char* kBadTokenCode = "220034";
    static constexpr const char* kBadCheckCode = "110003";
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr int64_t kFirstThreadId = 9000001;

    struct Share {
        std::string fname;
        std::string title;
        std::string content;
        std::string summaryTitle;
        std::string summaryContent;
        std::string summaryImg;
        std::optional<std::string> summaryImgWidth;
        std::optional<std::string> summaryImgHeight;
        std::optional<std::string> summaryImgType;
        std::string referUrl;
        std::string apiKey;
        int64_t threadId = 0;
    };

    static std::shared_ptr<ShareCommands> install(Server& server, std::string signSuffix, std::string shareKey,
                                                  std::function<bool(const std::string&)> knowsForum);

    // The next share is refused with this error number and message.
    void failNextWith(std::string code, std::string message);
    std::vector<Share> shares() const;

private:
    mutable std::mutex mutex_;
    std::vector<Share> shares_;
    std::optional<std::pair<std::string, std::string>> nextFailure_;
};

} // namespace peer
