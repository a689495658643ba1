/*
 * Works out which side of a private message is not the logged-in account, then picks that side's
 * user record.
 */
#include "app/imstore/ZQCIMDBParserUtil.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCIMMsgItem.h"

std::string ZQCIMDBParserUtil::getUserMsgChatCoupleId(const ZQCIMMsgItem* item) {
    const auto account = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!account || !item)
        return {};
    if (item->userId && *item->userId != *account)
        return *item->userId;
    // With account 7, a message from 7 to 9 yields 9, and one from 7 to 7 yields nothing.
    if (item->toUid && *item->toUid != *account)
        return *item->toUid;
    return {};
}

std::shared_ptr<const ZQCIMMsgUserItem> ZQCIMDBParserUtil::getUserMsgChatCoupleInfo(const ZQCIMMsgItem* item) {
    const auto peer = getUserMsgChatCoupleId(item);
    if (peer.empty())
        return nullptr;
    // A non-empty peer proves that item is not null, so it is read here without a second check.
    if (item->userId == peer)
        return item->userInfo;
    if (item->toUid == peer)
        return item->toUserInfo;
    return nullptr;
}
