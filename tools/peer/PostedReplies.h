#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

// The replies people posted during a run, kept as the service would keep
// them: each a new floor of its thread, or a reply inside a floor (its
// quoted post). The sample forum shows them after its own floors and
// replies. Safe from any thread.
class PostedReplies {
public:
    struct Post {
        int64_t id = 0;
        int64_t threadId = 0;
        // The floor a reply went into; 0 for a new floor.
        int64_t floorId = 0;
        std::string uid;
        // The text as posted, emoticon and picture markup included.
        std::string content;
        std::string voiceMD5;
        int voiceSeconds = 0;
        int64_t time = 0;
    };

    // Ids of posted floors and replies start here, above every sample id.
    static constexpr int64_t kFirstId = 900000000000;

    // Keeps the post and gives it its id.
    int64_t add(Post post);
    std::vector<Post> floorsOf(int64_t threadId) const;
    std::vector<Post> repliesOf(int64_t threadId, int64_t floorId) const;

private:
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
    int64_t nextId_ = kFirstId;
};

} // namespace peer
