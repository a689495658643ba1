#pragma once

#include <string>

namespace peer {

class Server;

// The forum page's like, sign-in and unfollow calls ("/c/c/forum/like",
// "/c/c/forum/sign", "/c/c/forum/unfavolike") as the service answers them:
// signed calls with every parameter (else 110001), one like and one sign-in
// a day per account and forum (a second like gets 22, a second sign-in
// 160002), sign-in ranks counted per forum; an unfollow ends the like.
class ForumCommits {
public:
    static constexpr const char* kAlreadyLikedCode = "22";
    static constexpr const char* kAlreadySignedCode = "160002";
    static constexpr const char* kMissingParamCode = "110001";

    static void install(Server& server, std::string signSuffix);
};

} // namespace peer
