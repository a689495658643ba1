#pragma once

#include <set>
#include <string>

namespace peer {

class Server;

// The forum page's like, sign-in and unfollow calls ("/c/c/forum/like",
// "/c/c/forum/sign", "/c/c/forum/unfavolike") as the service answers them:
// signed calls with every parameter (else 110001), one like and one sign-in
// a day per account and forum (a second like gets 22, a second sign-in
// 160002), sign-in ranks counted per forum; an unfollow ends the like. An
// account the service has blocked signs in without experience: 199901 with
// the sign-in's record.
class ForumCommits {
public:
    static constexpr const char* kAlreadyLikedCode = "22";
    static constexpr const char* kAlreadySignedCode = "160002";
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr const char* kSignedWhileBlockedCode = "199901";

    // `blockedAccounts`: user ids whose sign-ins count without experience.
    static void install(Server& server, std::string signSuffix, std::set<std::string> blockedAccounts = {});
};

} // namespace peer
