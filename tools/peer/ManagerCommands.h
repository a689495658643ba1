#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace peer {

class ForumRights;
class Server;

// The forum managers' commands as the service answers them: top
// ("/c/c/bawu/committop"), good ("/c/c/bawu/commitgood"), delete a thread
// ("/c/c/bawu/delthread"), delete a post ("/c/c/bawu/delpost") and ban a
// user ("/c/c/bawu/commitprison"). Signed calls naming the forum ("word",
// "fid"), the thread ("z") and the anti-forgery token ("zqs") go on;
// setting a thread good ("ntn" "set") also names its class ("cid"), a post
// deletion its post ("pid"), a ban its user ("un") and days ("day"). A call
// that lacks one gets ForumCommits::kMissingParamCode.
//
// Each call is then checked against the rights of the account its session
// ticket names: top and good are the forum owner's, deleting and banning
// any manager's; a post's author may also delete the post. Any other call
// gets kNoRightCode and changes nothing.
//
// The ban page's reason list ("/c/u/bawu/listreason", a signed call naming
// "forum_id") answers the forum's own ban reasons under "reason": an empty
// list for a forum that has set none.
class ManagerCommands {
public:
    static constexpr const char* kTopPath = "/c/c/bawu/committop";
    static constexpr const char* kGoodPath = "/c/c/bawu/commitgood";
    static constexpr const char* kDeleteThreadPath = "/c/c/bawu/delthread";
    static constexpr const char* kDeletePostPath = "/c/c/bawu/delpost";
    static constexpr const char* kBanPath = "/c/c/bawu/commitprison";
    static constexpr const char* kBanReasonsPath = "/c/u/bawu/listreason";
    static constexpr const char* kNoRightCode = "3250003";
    static constexpr const char* kNoRightMessage = "您没有权限进行此操作";

    // Ban reasons by forum id.
    using BanReasons = std::map<int64_t, std::vector<std::string>>;

    static void install(Server& server, std::string signSuffix, std::shared_ptr<const ForumRights> rights,
                        BanReasons banReasons = {});
};

} // namespace peer
