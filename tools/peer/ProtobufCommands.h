#pragma once

#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/RouteTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace peer {

// The forum API's protobuf form as the service reads it: a multipart post
// whose part "data" holds the request message of the command named by
// "?cmd=", signed inside its "common" block; the answer is the command's
// reply message. The peer reads and writes the messages with its own copy of
// the wire schema, by field name.
class ProtobufCommands {
public:
    // The content type of a command's reply.
    static constexpr const char* kReplyType = "application/octet-stream";

    // A request as the peer decoded it.
    struct Decoded {
        int64_t cmd = 0;
        // The request message in protobuf's JSON form, with the schema's
        // field names ({"data": {"kw": "...", "common": {...}}}).
        std::string json;
        // The values the request is signed over: the payload's fields and
        // its common block's, as text, without "sign".
        NameValueList signedParams;
        // The common block's "sign", when there is one.
        std::optional<std::string> sign;
    };

    // Nothing when the call names no known command, has no part "data" or
    // its bytes are not the command's request message.
    static std::optional<Decoded> decode(const Request& request);
    // The request message of `cmd` in `bytes`, in protobuf's JSON form (int64
    // values as texts, bytes as Base64); nothing when it does not parse.
    static std::optional<std::string> requestJson(int64_t cmd, std::string_view bytes);
    static bool isSignedCorrectly(const Decoded& decoded, std::string_view signSuffix);

    // The command's reply message filled from its JSON form (the envelope:
    // {"error": {...}, "data": {...}}, fields by name, unknown ones ignored).
    // Nothing for an unknown command or JSON that does not fit.
    static std::optional<std::string> replyBytes(int64_t cmd, std::string_view json);
    // {"error": {"errorno": code, "usermsg": message}} as the command's reply.
    static Response errorReply(int64_t cmd, int32_t code, std::string_view message);

    // A handler for protobuf calls: undecodable ones get 400, wrongly signed
    // ones the service's sign error (a call from the long connection needs
    // none); `answer` gives the JSON form of the reply of the others.
    static Handler serve(std::string signSuffix, std::function<std::string(const Decoded&)> answer);
    // A handler for the IM commands the peer knows (package "protobuf"),
    // carried in the same multipart form. They have no common block: the
    // long connection authenticates its session instead, so nothing here
    // checks a sign.
    static Handler serveIm(std::function<std::string(const Decoded&)> answer);
    // A forum command an online session sent over the long connection (its
    // request message in `bytes`) as the HTTP call the forum API's routes
    // answer: on the command's API path, the message's common block holding
    // the session's ticket alone (none for a visitor), marked as the long
    // connection's. Nothing for a command without an API path or bytes that
    // are not its request message.
    static std::optional<Request> sessionCall(int64_t cmd, std::string_view bytes, std::string_view ticket);
    // The reply message a route answered a command with; nothing for any
    // other response (a refusal, a missing route, a JSON form).
    static std::optional<std::string> replyOf(const Response& response);
    // The reply for a call whose JSON fixture is `fixtureJson`.
    static Response answerFromFixture(const Request& request, std::string_view signSuffix,
                                      std::string_view fixtureJson);
};

} // namespace peer
