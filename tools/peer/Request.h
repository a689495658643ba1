#pragma once

#include "peer/Headers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace peer {

using NameValueList = std::vector<std::pair<std::string, std::string>>;

// What a record keeps of bytes too large to keep: their length and digest.
struct ElidedBytes {
    size_t size = 0;
    // SHA-256, lowercase hexadecimal.
    std::string sha256;

    static ElidedBytes of(std::string_view bytes);
    bool operator==(const ElidedBytes&) const = default;
};

// One part of a multipart/form-data body.
struct MultipartPart {
    std::string name;
    // Present when the part carries a file ("filename" in its disposition).
    std::optional<std::string> fileName;
    std::string contentType;
    Headers headers;
    // The part's bytes exactly as sent (binary-safe).
    std::string bytes;
};

// An HTTP request as it arrived, parsed the way a real server reads it.
struct Request {
    // Requests on one kept-alive connection share the id.
    int64_t connectionId = 0;
    std::string method;
    // The request target as written ("/path?query").
    std::string target;
    // The target before "?", as written (not percent-decoded).
    std::string path;
    // The text after "?", empty when there is none.
    std::string query;
    // Query items decoded as a form decodes them ("+" is a blank).
    NameValueList queryItems;
    Headers headers;
    // From every Cookie header, in order; values as sent.
    NameValueList cookies;
    // The decoded values of an application/x-www-form-urlencoded body.
    NameValueList formValues;
    // The parts of a multipart/form-data body; empty when it did not parse.
    std::vector<MultipartPart> parts;
    // The body after any chunked transfer coding was removed.
    std::string body;
    // Set in the server's record of a request whose body was above the
    // record limit; its body, form values and parts are then empty there.
    std::optional<ElidedBytes> elidedBody;
    // Set only on a call the IM service makes of the forum API for a command
    // an online session sent over the long connection, never from the wire:
    // the session vouches for it, so it carries no sign.
    bool fromLongConnection = false;

    std::optional<std::string> queryValue(std::string_view name) const;
    std::optional<std::string> formValue(std::string_view name) const;
    std::optional<std::string> cookie(std::string_view name) const;
    const MultipartPart* part(std::string_view name) const;
    // The protobuf command number: the "cmd" query item read as an integer.
    std::optional<int64_t> cmd() const;
};

} // namespace peer
