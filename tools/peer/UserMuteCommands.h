#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace peer {

class Server;

// A user's mutes as the service keeps them: the check (303040,
// "/c/u/user/userMuteCheck", protobuf: "user_id_f" mutes "user_id_t"?), mute
// ("/c/c/user/userMuteAdd") and unmute ("/c/c/user/userMuteDel"), signed form
// posts naming "mute_user". The muting user is always the account of the
// call's session ticket: a call without one, or a check about another
// user's mutes, gets ManagerCommands::kNoRightCode and changes nothing.
// Safe from any thread.
class UserMuteCommands {
public:
    static constexpr const char* kCheckPath = "/c/u/user/userMuteCheck";
    static constexpr int64_t kCheckCommand = 303040;
    static constexpr const char* kAddPath = "/c/c/user/userMuteAdd";
    static constexpr const char* kDeletePath = "/c/c/user/userMuteDel";

    static std::shared_ptr<UserMuteCommands> install(Server& server, std::string signSuffix);

    bool isMuted(const std::string& user, const std::string& muted) const;
    void setMuted(const std::string& user, const std::string& muted, bool mute);

private:
    mutable std::mutex mutex_;
    std::set<std::pair<std::string, std::string>> mutes_;
};

} // namespace peer
