/*
 * Keeps posted replies in memory in the order they arrived and hands out copies filtered by thread
 * and floor, with one mutex over the list and the id counter.
 */
#include "peer/PostedReplies.h"

namespace peer {

int64_t PostedReplies::add(Post post) {
    std::lock_guard lock(mutex_);
    // Any id the caller set is overwritten; drawing it under the lock keeps ids unique and rising
    // in list order.
    post.id = nextId_++;
    posts_.push_back(post);
    return post.id;
}

std::vector<PostedReplies::Post> PostedReplies::floorsOf(int64_t threadId) const {
    std::lock_guard lock(mutex_);
    std::vector<Post> floors;
    for (const auto& post : posts_) {
        if (post.threadId == threadId && post.floorId == 0)
            floors.push_back(post);
    }
    return floors;
}

std::vector<PostedReplies::Post> PostedReplies::repliesOf(int64_t threadId, int64_t floorId) const {
    std::lock_guard lock(mutex_);
    std::vector<Post> replies;
    for (const auto& post : posts_) {
        // Floor 0 marks new floors, so asking for its replies must give nothing rather than the
        // thread's floors.
        if (post.threadId == threadId && post.floorId == floorId && floorId != 0)
            replies.push_back(post);
    }
    return replies;
}

} // namespace peer
