#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace peer {

class Server;

// The stored threads of each account as the service keeps them: a store
// ("/c/c/post/addstore", "data" a JSON array of {"tid", "pid", "status"})
// puts the thread's reading mark on the post named, a removal
// ("/c/c/post/rmstore", "tid") forgets the thread. Both are signed calls of
// a logged-in account (its session ticket); without one, or with a "data"
// that names no thread, the service answers its error under "error".
class StoreCommands {
public:
    static constexpr const char* kStorePath = "/c/c/post/addstore";
    static constexpr const char* kRemovePath = "/c/c/post/rmstore";
    static constexpr const char* kNotLoggedInCode = "110000";
    static constexpr const char* kBadParamCode = "110001";

    struct Mark {
        std::string postId;
        std::string status;
    };

    static std::shared_ptr<StoreCommands> install(Server& server, std::string signSuffix);

    // The mark an account keeps on a thread, if it stores it.
    std::optional<Mark> markOf(const std::string& account, const std::string& threadId) const;

private:
    mutable std::mutex mutex_;
    // (account, thread id) → mark.
    std::map<std::pair<std::string, std::string>, Mark> marks_;
};

} // namespace peer
