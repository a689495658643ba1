#pragma once

#include <string>

namespace peer {

class Server;

// The forum managers' thread commands as the service answers them: top
// ("/c/c/bawu/committop"), good ("/c/c/bawu/commitgood") and delete
// ("/c/c/bawu/delthread"). Signed calls naming the forum ("word", "fid"),
// the thread ("z") and the anti-forgery token ("zqs") succeed; setting a
// thread good ("ntn" "set") also names its class ("cid"). A call that
// lacks one gets ForumCommits::kMissingParamCode.
class ManagerCommands {
public:
    static constexpr const char* kTopPath = "/c/c/bawu/committop";
    static constexpr const char* kGoodPath = "/c/c/bawu/commitgood";
    static constexpr const char* kDeleteThreadPath = "/c/c/bawu/delthread";

    static void install(Server& server, std::string signSuffix);
};

} // namespace peer
