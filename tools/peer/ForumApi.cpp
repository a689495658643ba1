#include "peer/ForumApi.h"

#include "peer/ForumCommits.h"
#include "peer/ShellCommands.h"
#include "peer/ProtobufCommands.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"

#include <map>

#ifndef ZQ_PEER_FIXTURE_FOLDER
#error "the build names the peer's fixture folder"
#endif

namespace peer {

namespace {

constexpr const char* kForumPrefix = "/c/";

} // namespace

std::string ForumApi::signatureOf(const NameValueList& params, std::string_view signSuffix) {
    // Keys are ASCII, so byte order is the service's order.
    std::map<std::string, std::string> sorted;
    for (const auto& [name, value] : params) {
        if (name != kSignKey)
            sorted[name] = value;
    }
    std::string text;
    for (const auto& [name, value] : sorted)
        text += name + "=" + value;
    text += signSuffix;
    return base::md5HexUpper(text);
}

NameValueList ForumApi::signedParams(const Request& request) {
    if (!request.parts.empty()) {
        NameValueList plain;
        for (const auto& part : request.parts) {
            if (!part.fileName)
                plain.emplace_back(part.name, part.bytes);
        }
        return plain;
    }
    return request.method == "GET" ? request.queryItems : request.formValues;
}

bool ForumApi::isSignedCorrectly(const Request& request, std::string_view signSuffix) {
    if (signSuffix.empty())
        return false;
    const auto params = signedParams(request);
    std::optional<std::string> sign;
    for (const auto& [name, value] : params) {
        if (name == kSignKey)
            sign = value;
    }
    return sign && *sign == signatureOf(params, signSuffix);
}

bool ForumApi::isProtobufCall(const Request& request) {
    return request.headers.get("x_nx_data_type") == "protobuf";
}

Response ForumApi::errorReply(std::string_view code, std::string_view message) {
    return Response::jsonValue(
        base::Dictionary::create({{"error_code", std::string(code)}, {"error_msg", std::string(message)}}));
}

Handler ForumApi::requireSign(std::string signSuffix, Handler handler) {
    return [signSuffix = std::move(signSuffix), handler = std::move(handler)](const Request& request) {
        if (!isSignedCorrectly(request, signSuffix))
            return errorReply(kSignErrorCode, kSignErrorMessage);
        return handler(request);
    };
}

void ForumApi::install(Server& server, std::string signSuffix) {
    auto fromFixture = [&server, signSuffix](const Request& request) {
        auto reply = server.fixture(kFixturePrefix + request.path + ".json");
        if (!reply.ok())
            return Response::notFound();
        auto text = withOrigin(std::move(reply).value(), server.baseUrl());
        // Commands carry their sign inside the message and get the fixture
        // as their reply message.
        if (isProtobufCall(request))
            return ProtobufCommands::answerFromFixture(request, signSuffix, text);
        return Response::json(std::move(text));
    };
    server.routePrefix(kForumPrefix, [signSuffix, fromFixture](const Request& request) {
        if (!isProtobufCall(request) && !isSignedCorrectly(request, signSuffix))
            return errorReply(kSignErrorCode, kSignErrorMessage);
        return fromFixture(request);
    });
    ForumCommits::install(server, signSuffix);
    ShellCommands::install(server, signSuffix);
}

std::string ForumApi::withOrigin(std::string fixture, std::string_view origin) {
    for (size_t at = fixture.find(kOriginMarker); at != std::string::npos;
         at = fixture.find(kOriginMarker, at + origin.size()))
        fixture.replace(at, kOriginMarker.size(), origin);
    return fixture;
}

std::string ForumApi::bundledFixtureFolder() {
    return ZQ_PEER_FIXTURE_FOLDER;
}

} // namespace peer
