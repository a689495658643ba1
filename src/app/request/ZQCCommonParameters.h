#pragma once

#include "app/utils/ZQCAppVersion.h"
#include "app/request/ZQCRequestFacts.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZQCServerAPINetworkProfiler;

// The parameters every forum-API request carries, and its signature.
namespace ZQCCommonParameters {

inline constexpr const char* kSignKey = "sign";
// A caller's ticket for a request made while logging out; sent as "NXUSS".
inline constexpr const char* kLogoutTicketKey = "NXUSS_LOGOUT";

// The common parameters in their fixed order; entries whose source gives
// nothing are left out. The profiler's last measures go in as the "m_"
// entries and are cleared, so each is reported once.
std::shared_ptr<base::Dictionary> build(const ZQCRequestFacts& facts,
                                        const std::shared_ptr<base::Dictionary>& callerParams,
                                        ZQCServerAPINetworkProfiler& profiler);

// Upper-case hex MD5 of "key=value" for every entry, keys sorted by code
// unit, followed by the secret suffix. Values are written as the request
// writes them (numbers in decimal).
std::string sign(const base::Dictionary& params, std::string_view suffix);
// Upper-case hex MD5 of `text` followed by the configured suffix, as the
// verification-code signature asks; nothing when no suffix is configured.
std::optional<std::string> signText(std::string_view text);

} // namespace ZQCCommonParameters
