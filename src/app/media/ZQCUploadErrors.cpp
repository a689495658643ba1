/*
 * Builds upload errors that carry the message under one key, kErrmsgKey, and reads server error
 * numbers from an answer.
 */
#include "app/media/ZQCUploadErrors.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"

namespace ZQCUploadErrors {

base::Error clientError(int64_t code, const std::string& message) {
    return base::Error(kClientDomain, code, base::Dictionary::create({{kErrmsgKey, message}}));
}

int64_t answerErrorCode(const MXPServerAPI& api) {
    const auto code = MXPExtension::stringAtPath(api.parsedData().dictionary(), "error_code");
    return code ? base::longLongValue(*code) : 0;
}

std::optional<base::Error> chunkError(const MXPServerAPI& api, const char* domain) {
    auto error = api.error();
    // A cancelled call keeps its own error, so callers can still tell it from a refusal.
    if (!error || api.state() == MXPServerAPI::kCancelled)
        return error;
    const auto message = error->userInfoValue(kErrmsgKey);
    if (!message.hasValue())
        return error;
    const auto number = error->userInfoValue("errno");
    // The number may arrive as text or as an integer: "12" and 12 both give code 12.
    const int64_t code = number.string() ? base::longLongValue(*number.string()) : number.int64Value();
    return base::Error(domain, code, base::Dictionary::create({{kErrmsgKey, message}}));
}

} // namespace ZQCUploadErrors
