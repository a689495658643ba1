#include "peer/ForumCommits.h"

#include "peer/ForumApi.h"
#include "peer/Server.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace peer {

namespace {

struct CommitState {
    std::mutex mutex;
    // (account, forum id) pairs.
    std::set<std::pair<std::string, std::string>> liked;
    std::set<std::pair<std::string, std::string>> signedIn;
    std::map<std::string, int> signRanks;
};

bool hasAll(const Request& request, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const auto value = request.formValue(name);
        if (!value || value->empty())
            return false;
    }
    return true;
}

Response likeReply(CommitState& state, const Request& request) {
    if (!hasAll(request, {"fid", "kw", "zqs"}))
        return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
    std::lock_guard lock(state.mutex);
    if (!state.liked.insert({*request.formValue("zqs"), *request.formValue("fid")}).second)
        return ForumApi::errorReply(ForumCommits::kAlreadyLikedCode, "你已经关注了本吧");
    return Response::json(R"({"error_code": "0", "error_msg": "",
        "info": {"cur_score": "0", "level_name": "初级粉丝", "level_id": "1", "levelup_score": "5"},
        "feed_forum": [
            {"forum_id": "9001", "forum_name": "摄影", "avatar": "", "is_like": "0", "member_count": "123456", "post_num": "9999", "reason": ""},
            {"forum_id": "9002", "forum_name": "旅行", "avatar": "", "is_like": "0", "member_count": "10000", "post_num": "25000000", "reason": ""},
            {"forum_id": "9003", "forum_name": "美食", "avatar": "", "is_like": "0", "member_count": "42", "post_num": "7", "reason": ""}]})");
}

Response signReply(CommitState& state, const Request& request) {
    if (!hasAll(request, {"fid", "kw", "zqs", "uid"}))
        return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
    const auto forum = *request.formValue("fid");
    std::lock_guard lock(state.mutex);
    if (!state.signedIn.insert({*request.formValue("uid"), forum}).second)
        return ForumApi::errorReply(ForumCommits::kAlreadySignedCode, "亲，你之前已经签过了");
    const int rank = ++state.signRanks[forum];
    return Response::json(R"({"error_code": "0", "error_msg": "", "user_info": {"user_sign_rank": ")" +
                          std::to_string(rank) +
                          R"(", "sign_bonus_point": "6", "cont_sign_num": "1", "miss_sign_num": "0",
                          "level_name": "初级粉丝", "levelup_score": "15"}})");
}

// An unfollow ends the account's like of the forum, so it can like it again.
Response unlikeReply(CommitState& state, const Request& request) {
    if (!hasAll(request, {"fid", "kw", "zqs"}))
        return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
    std::lock_guard lock(state.mutex);
    state.liked.erase({*request.formValue("zqs"), *request.formValue("fid")});
    return Response::json(R"({"error_code": "0", "error_msg": ""})");
}

} // namespace

void ForumCommits::install(Server& server, std::string signSuffix) {
    auto state = std::make_shared<CommitState>();
    server.route("/c/c/forum/like", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return likeReply(*state, request);
                 }));
    server.route("/c/c/forum/sign", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return signReply(*state, request);
                 }));
    server.route("/c/c/forum/unfavolike", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return unlikeReply(*state, request);
                 }));
}

} // namespace peer
