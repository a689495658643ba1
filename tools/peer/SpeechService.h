#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace peer {

class Server;

// A stand-in for the outside speech service: a client-credentials token
// ("/oauth/2.0/token" with "grant_type" "client_credentials" and the
// configured "client_id" and "client_secret"), and recognition
// ("/server_api" POST with "lan", "cuid" and a granted "token", the clip as
// an "audio/amr" body). Recognition answers {"err_no": 0, "result":
// [kRecognisedText]}; an unknown or revoked token gets HTTP 401, wrong
// credentials HTTP 401 on the token call.
class SpeechService {
public:
    static constexpr const char* kTokenPath = "/oauth/2.0/token";
    static constexpr const char* kRecognitionPath = "/server_api";
    static constexpr const char* kRecognisedText = "今天天气不错";
    static constexpr int kAnnouncedLifetime = 2592000;

    static std::shared_ptr<SpeechService> install(Server& server, std::string apiKey, std::string secret);

    // Tokens granted so far stop being accepted.
    void revokeTokens();
    int tokensGranted() const;

private:
    std::string apiKey_;
    std::string secret_;
    mutable std::mutex mutex_;
    std::set<std::string> tokens_;
    int granted_ = 0;
};

} // namespace peer
