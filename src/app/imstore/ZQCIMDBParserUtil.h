#pragma once

#include <memory>
#include <string>

class ZQCIMMsgItem;
class ZQCIMMsgUserItem;

// The other party of a private message, seen from the logged-in account.
class ZQCIMDBParserUtil {
public:
    // The sender when that is someone else, else the receiver when that is
    // someone else; empty without an account or an item.
    static std::string getUserMsgChatCoupleId(const ZQCIMMsgItem* item);
    // That party's user record: the sender's for a received message, the
    // receiver's for the account's own one (so an own message sent from
    // another device finds its conversation); nullptr without one.
    static std::shared_ptr<const ZQCIMMsgUserItem> getUserMsgChatCoupleInfo(const ZQCIMMsgItem* item);
};
