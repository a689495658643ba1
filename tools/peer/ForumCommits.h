#pragma once

#include <string>

namespace peer {

class Server;

// The forum page's like and sign-in calls ("/c/c/forum/like",
// "/c/c/forum/sign") as the service answers them: signed calls with every
// parameter, one like and one sign-in a day per account and forum (a second
// like gets 22, a second sign-in 160002), sign-in ranks counted per forum.
class ForumCommits {
public:
    static constexpr const char* kAlreadyLikedCode = "22";
    static constexpr const char* kAlreadySignedCode = "160002";
    static constexpr const char* kMissingParamCode = "110001";

    static void install(Server& server, std::string signSuffix);
};

} // namespace peer
