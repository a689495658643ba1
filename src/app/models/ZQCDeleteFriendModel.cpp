/*
 * Sends the request that removes one friend.
 */
#include "app/models/ZQCDeleteFriendModel.h"

std::shared_ptr<ZQCDeleteFriendModel> ZQCDeleteFriendModel::create() {
    // The protected constructor is out of make_shared's reach, hence the plain new.
    return std::shared_ptr<ZQCDeleteFriendModel>(new ZQCDeleteFriendModel());
}

void ZQCDeleteFriendModel::deleteFriendWithId(const std::string& friendID) {
    if (friendID.empty())
        return;
    // Address, command and parameters are set before the load that uses them.
    setAddress("/c/r/friend/deleteFriend");
    setRequestCMD(kDeleteFriendCommand);
    setParseDataClassType(nullptr);
    setParams(base::Dictionary::create({{"friend_id", friendID}}));
    loadWithConnectionShortAfterLong();
}
