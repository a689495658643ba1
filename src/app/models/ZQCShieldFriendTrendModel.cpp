/*
 * Sends a request to hide or show one friend's feed. The path, command and parameters must all be
 * set before loadWithConnectionShortAfterLong(), which takes no arguments and works from what the
 * model holds.
 */
#include "app/models/ZQCShieldFriendTrendModel.h"

namespace {
constexpr int64_t kHideFeedCommand = 304105;
} // namespace

std::shared_ptr<ZQCShieldFriendTrendModel> ZQCShieldFriendTrendModel::create() {
    return std::shared_ptr<ZQCShieldFriendTrendModel>(new ZQCShieldFriendTrendModel());
}

void ZQCShieldFriendTrendModel::shieldFriendTrendWithId(const std::optional<std::string>& userID,
                                                        const std::optional<std::string>& type) {
    if (!userID || !type)
        return;
    setAddress("/c/r/feed/hideOrOpenUserFeed");
    setRequestCMD(kHideFeedCommand);
    setParams(base::Dictionary::create({{"user_id", *userID}, {"type", *type}}));
    setParseDataClassType(nullptr);
    loadWithConnectionShortAfterLong();
}
