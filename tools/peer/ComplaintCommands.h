#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

class Server;
class VerificationCodes;

// The post report ("/c/c/post/complaintpost") as the service takes it: a
// signed form from an account with a session ticket ("NXUSS") and its
// anti-forgery token ("zqs"), naming the post ("post_id") and a complaint
// type ("complaint_type" 3, 4 or 5). Accounts told so must answer a
// verification code first (`codes`). Accepted reports are kept with their
// form and answered with the post's "post_id".
class ComplaintCommands {
public:
    static constexpr const char* kPath = "/c/c/post/complaintpost";
    static constexpr const char* kTicketRejectedCode = "1";
    static constexpr const char* kBadTokenCode = "220034";
    static constexpr const char* kMissingParamCode = "110001";

    using Form = std::map<std::string, std::string>;

    static std::shared_ptr<ComplaintCommands> install(Server& server, std::string signSuffix,
                                                      std::shared_ptr<VerificationCodes> codes);

    std::vector<Form> reports() const;

private:
    mutable std::mutex mutex_;
    std::vector<Form> reports_;
};

} // namespace peer
