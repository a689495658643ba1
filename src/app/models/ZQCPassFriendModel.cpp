/*
 * Sends the acceptance of a friend request when both arguments have text, and keeps the parsed
 * reply for the caller.
 */
#include "app/models/ZQCPassFriendModel.h"

namespace {
constexpr int64_t kPassFriendCommand = 304101;
} // namespace

std::shared_ptr<ZQCPassFriendModel> ZQCPassFriendModel::create() {
    return std::shared_ptr<ZQCPassFriendModel>(new ZQCPassFriendModel());
}

void ZQCPassFriendModel::passFriendWithFriendId(const std::optional<std::string>& friendID,
                                                const std::optional<std::string>& stType) {
    if (!friendID || friendID->empty() || !stType || stType->empty())
        return;
    setAddress("/c/r/friend/passFriend");
    setRequestCMD(kPassFriendCommand);
    setParams(base::Dictionary::create({{"friend_id", *friendID}, {"st_type", *stType}}));
    // This has to be the class that handleParsedData casts to, or the reply would not be kept.
    setParseDataClassType(&ZQCNewFriendPassIDL::staticClassInfo());
    loadWithConnectionShortAfterLong();
}

void ZQCPassFriendModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item of another type leaves the previously accepted friend in place.
    if (auto passed = std::dynamic_pointer_cast<ZQCNewFriendPassIDL>(item))
        passedFriendIDL_ = passed;
}
