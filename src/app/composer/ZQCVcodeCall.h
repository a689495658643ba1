#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class MXPServerAPI;

// What the verification screens do with a refused call: they send it again
// with every parameter of the first call and the code fields put in
// (replacing any of the same name; a field without a value is left out), or
// end it as cancelled.
namespace ZQCVcodeCall {

inline constexpr const char* kCodeKey = "vcode";
inline constexpr const char* kCodeIdKey = "vcode_md5";
inline constexpr const char* kSignKey = "vcode_sign";

// Lower-case hex MD5 of the code id followed by the request signature's
// suffix; nothing without an id or without a configured suffix.
std::optional<std::string> signOf(const std::optional<std::string>& codeId);

// "vcode" and "vcode_md5", and "vcode_sign" when `signed_` is set.
std::shared_ptr<base::Dictionary> withCode(const std::shared_ptr<base::Dictionary>& params,
                                           const std::optional<std::string>& code,
                                           const std::optional<std::string>& codeId, bool signed_);

// Ends the call as cancelled (state 5) with exactly one outcome: a call on
// the wire is cancelled, which runs its block once; a finished one is marked
// and its current block, when it has one, is called with it.
void cancel(MXPServerAPI& api);

} // namespace ZQCVcodeCall
