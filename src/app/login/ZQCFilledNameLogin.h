#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct PAQILoginModel;

// The passport's answer to a user-name fill, as the login pages read it. The
// answer becomes the current account only when it names the login that was
// filled (its "uid" is that login's) and holds the user name, the session
// ticket and the pass token; anything less stores nothing and announces
// nothing.
namespace ZQCFilledNameLogin {

// The passport's "errno" of a name that was set.
inline constexpr int64_t kFilled = 110000;

// The login the answer completes, or nothing as above.
std::optional<PAQILoginModel> filledLogin(const std::shared_ptr<base::Dictionary>& answer,
                                          const std::optional<std::string>& filledUid);

// Stores the filled login as the current account, fetches its
// anti-forgery token and posts
// "kZQCUserLoginFinishNotification". False, with nothing
// stored or posted, for an answer filledLogin() refuses or a login that
// could not be stored.
bool adopt(const std::shared_ptr<base::Dictionary>& answer, const std::optional<std::string>& filledUid);

} // namespace ZQCFilledNameLogin
