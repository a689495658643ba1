#pragma once

#include "RawHttpConnection.h"

#include "peer/ForumApi.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace peertest {

// The parsed reply to a form post signed as the client signs it (unsigned
// when `sign` is off); nothing when the peer does not answer.
inline base::Value postSignedForm(uint16_t port, const std::string& path, const peer::NameValueList& params,
                                  std::string_view signSuffix, bool sign = true) {
    std::string body;
    for (const auto& [name, value] : params)
        body += name + "=" + base::Url::percentEncode(value) + "&";
    if (sign)
        body += "sign=" + peer::ForumApi::signatureOf(params, signSuffix);
    RawHttpConnection connection(port);
    if (!connection.send(
            RawHttpConnection::request("POST", path, {{"Content-Type", "application/x-www-form-urlencoded"}}, body)))
        return {};
    auto reply = connection.readReply();
    return reply ? base::Json::parse(reply->body) : base::Value();
}

} // namespace peertest
