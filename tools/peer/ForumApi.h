#pragma once

#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/RouteTable.h"

#include <string>
#include <string_view>

namespace peer {

class Server;

// The forum API as the service checks it. Every call carries "sign": the
// upper-case hex MD5 of its parameters as "key=value" pairs in key order,
// followed by the service's secret suffix. A call with a missing or wrong
// sign gets the service's error reply, as does every call while no suffix
// is set. Protobuf command calls carry the sign inside their message
// (ProtobufCommands).
class ForumApi {
public:
    // The service's code and text for a request whose signature fails.
    static constexpr const char* kSignErrorCode = "110003";
    static constexpr const char* kSignErrorMessage = "签名错误";
    static constexpr const char* kSignKey = "sign";
    // Replies are fixtures named "forum" + path + ".json".
    static constexpr const char* kFixturePrefix = "forum";
    // Written in a fixture where an address must reach this peer: served
    // replies carry the peer's own origin ("http://127.0.0.1:<port>") there,
    // so the running client can load what the address names.
    static constexpr std::string_view kOriginMarker = "{peer}";

    // Serves every path under "/c/" that has no route of its own: signed
    // calls get the path's fixture (a protobuf call as its command's reply
    // message), other paths 404.
    static void install(Server& server, std::string signSuffix);
    // `handler`, reached only by correctly signed calls.
    static Handler requireSign(std::string signSuffix, Handler handler);

    // What the service expects in "sign" for these parameters ("sign"
    // itself left out; of a repeated key the last counts).
    static std::string signatureOf(const NameValueList& params, std::string_view signSuffix);
    // The parameters a call is signed over: its form values, the plain
    // parts of a multipart body, or the query of a GET.
    static NameValueList signedParams(const Request& request);
    static bool isSignedCorrectly(const Request& request, std::string_view signSuffix);
    static bool isProtobufCall(const Request& request);
    // {"error_code": code, "error_msg": message}, status 200 as the service
    // answers.
    static Response errorReply(std::string_view code, std::string_view message);

    // `fixture` with every origin marker replaced by `origin`.
    static std::string withOrigin(std::string fixture, std::string_view origin);

    // The sample replies kept with the peer's sources.
    static std::string bundledFixtureFolder();
};

} // namespace peer
