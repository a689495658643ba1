#pragma once

#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/Error.h"

#include <cstdint>
#include <optional>
#include <string>

// Errors of the chunked uploads: failures found on the device, and a
// server's refusal of a chunk rewrapped in the uploader's own domain.
namespace ZQCUploadErrors {

inline constexpr const char* kClientDomain = "zequaClientCustomError";
inline constexpr const char* kImageDomain = "ZQCImageUploadErrorDomain";
inline constexpr const char* kVoiceDomain = "ZQCVoiceUploadErrorDomain";
inline constexpr const char* kErrmsgKey = "errmsg";

// Domain kClientDomain, the user's text under "errmsg".
base::Error clientError(int64_t code, const std::string& message);

// What a chunk model keeps of a call whose answer carried an error number
// above 0: the call's error, rewrapped into `domain` with the server's number
// as code and only "errmsg" when it holds a message and was not cancelled.
std::optional<base::Error> chunkError(const MXPServerAPI& api, const char* domain);

// The answer's "error_code" read as an integer; 0 without one.
int64_t answerErrorCode(const MXPServerAPI& api);

} // namespace ZQCUploadErrors
