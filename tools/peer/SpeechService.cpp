/*
 * Grants numbered tokens for one configured key and secret, and answers recognition with a fixed
 * text for callers that present such a token. The token route adds to a set that the recognition
 * route looks in, so a client has to fetch a token first. One mutex guards the set and the
 * counter, and emptying the set sends clients back to the token route.
 */
#include "peer/SpeechService.h"

#include "peer/Server.h"

#include "platform/base/Value.h"

namespace peer {

namespace {

Response refused() {
    return Response::jsonValue(
        base::Value(base::Dictionary::create({{"error", "invalid_client"}, {"error_description", "unknown"}})), 401);
}

} // namespace

std::shared_ptr<SpeechService> SpeechService::install(Server& server, std::string apiKey, std::string secret) {
    auto service = std::make_shared<SpeechService>();
    service->apiKey_ = std::move(apiKey);
    service->secret_ = std::move(secret);
    // The handlers hold the service weakly, so the caller has to keep the returned pointer; once
    // it is dropped, both routes answer 401.
    std::weak_ptr<SpeechService> weak = service;
    server.route(kTokenPath, [weak](const Request& request) {
        auto self = weak.lock();
        if (!self || request.queryValue("grant_type") != "client_credentials" ||
            request.queryValue("client_id") != self->apiKey_ || request.queryValue("client_secret") != self->secret_)
            return refused();
        std::string token;
        {
            std::lock_guard lock(self->mutex_);
            // The counter gives "speech-token-1", then "speech-token-2". Revoking does not reset
            // it, so a revoked token's text is not granted again.
            token = "speech-token-" + std::to_string(++self->granted_);
            self->tokens_.insert(token);
        }
        return Response::jsonValue(base::Value(base::Dictionary::create(
            {{"access_token", token}, {"expires_in", int64_t{kAnnouncedLifetime}}, {"scope", "audio_voice"}})));
    });
    server.route(kRecognitionPath, [weak](const Request& request) {
        auto self = weak.lock();
        const auto token = request.queryValue("token");
        bool known = false;
        if (self && token) {
            std::lock_guard lock(self->mutex_);
            known = self->tokens_.contains(*token);
        }
        if (!known)
            return refused();
        const auto type = request.headers.get("Content-type").value_or("");
        // Checked after the token, so a bad clip sent with an unknown token still gets the 401 and
        // not err_no 3300.
        if (request.method != "POST" || !type.starts_with("audio/amr") || request.body.empty() ||
            request.queryValue("lan") != "zh" || !request.queryValue("cuid"))
            return Response::jsonValue(base::Value(base::Dictionary::create({{"err_no", int64_t{3300}}})));
        return Response::jsonValue(base::Value(base::Dictionary::create(
            {{"err_no", int64_t{0}},
             {"result", base::Value(base::Array::create({base::Value(std::string(kRecognisedText))}))}})));
    });
    return service;
}

void SpeechService::revokeTokens() {
    std::lock_guard lock(mutex_);
    tokens_.clear();
}

int SpeechService::tokensGranted() const {
    std::lock_guard lock(mutex_);
    return granted_;
}

} // namespace peer
