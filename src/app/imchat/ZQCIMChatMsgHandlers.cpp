/*
 * Turns a message's raw content into display fields, with one handler per kind of message.
 * Handlers set the media type, and where the sender matters they also set the style from the own
 * user id; parsed content goes into typed fields of the item. Several handlers clear content that
 * lacks the expected shape, and convertMsgConent2Tolerant can then give the item replacement text
 * unless it is a system event. Items are changed in place, and a null item is ignored.
 */
#include "app/imchat/ZQCIMChatMsgSupport.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

// The per-type display handlers of ZQCIMChatMsgUtility besides the normal one.

namespace imchat = ZQCIMChatMsgSupport;

namespace {

void chatStyleBySender(ZQCIMMsgItem& item, bool syncCalcHeight) {
    imchat::setStyleBySender(item, imchat::myUserId(syncCalcHeight));
}

} // namespace

void ZQCIMChatMsgUtility::setItemBigEmojiData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (!item)
        return;
    item->mediaType = ZQCIMMsgItem::kMediaBigEmoticon;
    chatStyleBySender(*item, syncCalcHeight);
}

void ZQCIMChatMsgUtility::setItemGroupInviteData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (!item)
        return;
    // Parsing only tests the shape here; content stays as text. A failure returns before the media
    // type and style are set, so the item keeps its earlier ones.
    if (!base::Json::parse(item->content.value_or("")).isDictionary()) {
        item->content.reset();
        return;
    }
    item->mediaType = ZQCIMMsgItem::kMediaGroupInvitation;
    chatStyleBySender(*item, syncCalcHeight);
}

void ZQCIMChatMsgUtility::setItemGroupActivitiesData(const std::shared_ptr<ZQCIMMsgItem>& item, bool) {
    if (!item)
        return;
    // Unlike the invitation, unreadable content leaves the whole item as it was, content included.
    const auto content = convertContent2Dic(item->content);
    if (!content)
        return;
    item->style = 0;
    item->mediaType = ZQCIMMsgItem::kMediaGroupActivity;
    // Attached even when eventParam is missing, so readers must expect an activity whose fields
    // were not filled in here.
    auto activity = std::make_shared<ZQCCreateActivitiesItem>();
    if (const auto* param = content->lookup("eventParam").dictionaryView()) {
        activity->groupId = imchat::textOf(param->lookup("groupId"));
        activity->createrPortrait = imchat::textOf(param->lookup("activityImage"));
        activity->activityId = imchat::textOf(param->lookup("activityId"));
        activity->gActivityTitle = imchat::textOf(param->lookup("activityTitle"));
        activity->gActivityTime = imchat::textOf(param->lookup("activityTime"));
        activity->gActivityArea = imchat::textOf(param->lookup("activityArea"));
    }
    item->createGroupActivitiesItem = activity;
}

namespace {

// Forum abstracts and robot cards: a list of card dictionaries.
bool chatReadCards(ZQCIMMsgItem& item) {
    // For a list, convertContent2Dic gives the first element: [{"a":1},{"b":2}] puts {"a":1} into
    // contentDic and both cards into contentArr.
    if (auto dictionary = ZQCIMChatMsgUtility::convertContent2Dic(item.content))
        item.contentDic = dictionary;
    auto cards = ZQCIMChatMsgUtility::convertContent2Arr(item.content);
    // Content that is no list keeps a contentArr set earlier, which is then checked below. Having
    // no list at all counts as success.
    if (cards)
        item.contentArr = cards;
    if (!item.contentArr)
        return true;
    // One entry that is not a dictionary rejects the message: content is cleared and chatCardItem
    // skips the type field, while contentArr, the media type and the style stay set.
    for (const auto& card : *item.contentArr) {
        if (!card.isDictionary()) {
            item.content.reset();
            return false;
        }
    }
    return true;
}

// Forum abstracts and robot cards differ in their display kind and in the
// field that keeps their message type.
void chatCardItem(ZQCIMMsgItem& item, bool syncCalcHeight, int32_t mediaType, int32_t ZQCIMMsgItem::*typeField) {
    item.mediaType = mediaType;
    chatStyleBySender(item, syncCalcHeight);
    if (chatReadCards(item))
        item.*typeField = static_cast<int32_t>(base::longLongValue(item.msgType.value_or("")));
}

} // namespace

void ZQCIMChatMsgUtility::setItemForumAbstractData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (item)
        chatCardItem(*item, syncCalcHeight, ZQCIMMsgItem::kMediaOfficialForumCard, &ZQCIMMsgItem::officialForumMsgType);
}

void ZQCIMChatMsgUtility::setItemRobotData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (item)
        chatCardItem(*item, syncCalcHeight, ZQCIMMsgItem::kMediaRobotCard, &ZQCIMMsgItem::robotMsgType);
}

void ZQCIMChatMsgUtility::setItemDataExtra(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (!item)
        return;
    chatStyleBySender(*item, syncCalcHeight);
    auto parts = convertContent2Arr(item->content);
    // At least three parts are needed. ["hi",2] has two and is cleared; ["hi",2,{}] goes on and
    // becomes a share, its sub-type being 2.
    if (!parts || parts->count() <= 2) {
        item->content.reset();
        return;
    }
    item->contentArr = parts;
    // Sub-types 1 to 3 are shares; another number, or a part that gives no number, goes to the
    // normal handler.
    const auto subType = imchat::integerOf((*parts)[1]);
    if (subType && *subType >= 1 && *subType <= 3)
        item->mediaType = ZQCIMMsgItem::kMediaShare;
    else
        setItemNormalData(item, syncCalcHeight);
}

void ZQCIMChatMsgUtility::setItemSystemData(const std::shared_ptr<ZQCIMMsgItem>& item, bool syncCalcHeight) {
    if (!item)
        return;
    item->mediaType = ZQCIMMsgItem::kMediaSystem;
    const auto content = convertContent2Dic(item->content);
    const base::Value eventValue = content ? content->lookup("eventId") : base::Value();
    // An event without a number ends here with its text cleared. The lookups below rely on this
    // return, since content may be null before it.
    const auto eventId = imchat::integerOf(eventValue);
    if (!eventId) {
        item->content.reset();
        return;
    }
    const auto* param = content->lookup("eventParam").dictionaryView();
    auto paramText = [&](std::string_view key) {
        return param ? imchat::textOf(param->lookup(key)) : std::nullopt;
    };
    const auto userMsg = imchat::textOf(content->lookup("userMsg"));
    // Fetches the own user id, so only the events that need it call it. The text test comes first
    // because two missing ids would compare equal.
    auto aboutMe = [&] {
        const auto userId = paramText("userId");
        return imchat::hasText(userId) && userId == imchat::myUserId(syncCalcHeight);
    };
    switch (*eventId) {
    case 2:
        // Leaves the item without text. A missing groupId also clears the group id the item had.
        item->content.reset();
        item->groupId = paramText("groupId");
        break;
    case 3:
        item->content = "你已被管理员移出本群";
        item->groupId = paramText("groupId");
        break;
    case 105:
        // With own id "5", a userId of "5" gives the fixed text and "6" gives userMsg, which may
        // be missing.
        item->content = aboutMe() ? std::optional<std::string>("你已加入本群") : userMsg;
        break;
    case 106:
        item->content = aboutMe() ? std::optional<std::string>("你已退出本群") : userMsg;
        break;
    case 202: {
        item->content = userMsg;
        // An event item from an earlier pass is reset before reuse, so the fields must be set
        // after this step.
        if (item->interestEventItem)
            item->interestEventItem->reset();
        else
            item->interestEventItem = std::make_shared<ZQCIMMsgInterestEventItem>();
        item->interestEventItem->isInterestEvent = true;
        item->interestEventItem->interestEventId = 202;
        item->interestEventItem->interestUserId = paramText("userId");
        break;
    }
    case 406:
        item->content = userMsg;
        item->msgAddFriendButtonType = paramText("button_type");
        break;
    default:
        item->content = userMsg;
        break;
    }
}

void ZQCIMChatMsgUtility::setItemTopicData(const std::shared_ptr<ZQCIMMsgItem>& item, bool) {
    if (!item)
        return;
    item->mediaType = ZQCIMMsgItem::kMediaRoomTopic;
    // Unreadable content keeps the new media type and leaves the title and text as they were.
    if (const auto content = convertContent2Dic(item->content)) {
        item->chatTopicTitle = imchat::textOf(content->lookup("topic_title"));
        item->chatTopicContent = imchat::textOf(content->lookup("topic_content"));
    }
}

void ZQCIMChatMsgUtility::setItemDataDigest(const std::shared_ptr<ZQCIMMsgItem>& item, bool) {
    if (item)
        item->mediaType = ZQCIMMsgItem::kMediaChatTipCard;
}
