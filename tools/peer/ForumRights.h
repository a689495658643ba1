#pragma once

#include "peer/Request.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace peer {

// Who may moderate which forum, as the service decides it for every call:
// the account is the one its session ticket ("NXUSS") names, never a user
// id the call states. Roles are "manager" (the forum's owner, who also
// sets threads top and good) and "assist". Safe from any thread.
class ForumRights {
public:
    // The author of a post, where the forum knows it: (thread, post) → user.
    using PostAuthors = std::function<std::optional<std::string>(int64_t thread, int64_t post)>;

    void grant(int64_t forumId, const std::string& uid, const std::string& role);
    void revoke(int64_t forumId, const std::string& uid);
    std::optional<std::string> roleOf(int64_t forumId, const std::string& uid) const;
    // The manager type the thread page shows: 1 owner, 2 assistant, 0 none.
    int managerType(int64_t forumId, const std::string& uid) const;
    void setPostAuthors(PostAuthors authors);
    std::optional<std::string> authorOf(int64_t thread, int64_t post) const;

    // The user id of a call's session ticket (its form value "NXUSS"), if
    // it has one.
    static std::optional<std::string> accountOf(const Request& request);
    // The user id of a protobuf call's session ticket (the "NXUSS" of the
    // common block of its request, given in protobuf's JSON form).
    static std::optional<std::string> accountOfCommand(std::string_view requestJson);

private:
    mutable std::mutex mutex_;
    std::map<std::pair<int64_t, std::string>, std::string> roles_;
    PostAuthors authors_;
};

} // namespace peer
