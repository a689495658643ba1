#include "app/composer/ZQCVcodeCall.h"

#include "app/request/ZQCCommonParameters.h"

#include "mxp/core/network/MXPRequestResponder.h"
#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/StringUtils.h"

namespace ZQCVcodeCall {

namespace {

void put(base::Dictionary& params, const char* key, const std::optional<std::string>& value) {
    if (value)
        params.set(key, base::Value(*value));
    else
        params.remove(key);
}

} // namespace

std::optional<std::string> signOf(const std::optional<std::string>& codeId) {
    if (!codeId)
        return std::nullopt;
    // The same signer as the request signature, written in lower case here.
    const auto signature = ZQCCommonParameters::signText(*codeId);
    if (!signature)
        return std::nullopt;
    return base::lowercase(*signature);
}

std::shared_ptr<base::Dictionary> withCode(const std::shared_ptr<base::Dictionary>& params,
                                           const std::optional<std::string>& code,
                                           const std::optional<std::string>& codeId, bool signed_) {
    auto result = params ? params->copy() : base::Dictionary::create();
    put(*result, kCodeKey, code);
    put(*result, kCodeIdKey, codeId);
    if (signed_)
        put(*result, kSignKey, signOf(codeId));
    return result;
}

void cancel(MXPServerAPI& api) {
    if (api.state() == MXPServerAPI::kSent) {
        // Whether still waiting for its start or on the wire: its own end,
        // told once, is the requester's outcome.
        api.cancel();
        api.responder().cancelRequests();
        if (api.state() != MXPServerAPI::kSent)
            return;
    }
    api.setState(MXPServerAPI::kCancelled);
    if (auto block = api.userBlock())
        block(api);
}

} // namespace ZQCVcodeCall
