/*
 * Turns message content into an invitation card in two stages. cardOfMessage parses the text and
 * unwraps a list, then cardOfInvitation fills an item from the dictionary and compares it with the
 * sender.
 */
#include "app/groups/ZQCGroupInviteItem.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "mxp/mvc/MXPExtensionJSON.h"

std::shared_ptr<ZQCGroupInviteItem> ZQCGroupInviteItem::cardOfMessage(const std::optional<std::string>& content,
                                                                      const std::optional<std::string>& senderId) {
    if (!content || !senderId || senderId->empty())
        return nullptr;
    base::Value parsed = MXPExtension::JSONValue(*content);
    // A list carries the card as its first object.
    if (const auto* list = parsed.arrayView(); list && list->count() > 0) {
        // Copied out first: the list goes with the value it replaces.
        base::Value first = (*list)[0];
        parsed = std::move(first);
    }
    return cardOfInvitation(parsed, senderId);
}

std::shared_ptr<ZQCGroupInviteItem> ZQCGroupInviteItem::cardOfInvitation(const base::Value& invitation,
                                                                         const std::optional<std::string>& senderId) {
    // An empty list, or a list whose first entry is no dictionary, ends here.
    if (!senderId || senderId->empty() || !invitation.dictionaryView())
        return nullptr;
    auto item = initWithData<ZQCGroupInviteItem>(invitation);
    // A card naming no inviter is refused too, since an absent value never equals the sender id.
    if (item->fromUId != senderId || !ZQCGroupSafeValues::isGroupId(item->groupId.value_or("")))
        return nullptr;
    return item;
}
