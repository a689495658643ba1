#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The signature and form encoding every signed passport request shares.
//
// "sig" is the lower-case MD5 of "name=value&" for each parameter in
// ascending byte order of the names, values written raw, followed by
// "sign_key=" and the application key. The form writes each pair URL-encoded
// (texts; numbers as their decimal text) in the dictionary's own order.
namespace PAQISignedForm {

// The signing text without the key part.
std::string genSig(const base::Dictionary& params);
// A copy of `params` with "sig" set (one already there is signed over like
// any parameter, then replaced); nothing without an application key.
std::shared_ptr<base::Dictionary> sign(const base::Dictionary& params, const std::optional<std::string>& appKey);
// The signature of `params` under `appKey`.
std::string signature(const base::Dictionary& params, const std::string& appKey);
std::string formText(const base::Dictionary& params);
// A parameter's text as it enters the signature and a multipart part.
std::string plainText(const base::Value& value);

} // namespace PAQISignedForm
